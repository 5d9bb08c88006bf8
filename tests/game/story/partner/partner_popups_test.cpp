#include "game/story/partner/partner_popups.h"

#include "game/master/collection/collection_datas.h"
#include "game/save/commerce/act_record.h"
#include "game/story/partner/partner.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using Selected = GetPartnerPopup::SelectedItem;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kPartner = 20002;

class PartnerPopupsTest : public ScreenTest {
 protected:
  PartnerPopupsTest() {
    auto partners = std::make_shared<PartnerDatas>();
    partners->datas[kPartner] = {.id = kPartner, .areaid = 1};
    Masters().mPartnerDatas = partners;
    // The partner tutorial has its own tests.
    player().TutorialFlag.On(Define::TutorialFlag::Id::MAP_PARTNER);
  }

  Ref<GetPartnerPopup> Welcome() {
    const Ref<GetPartnerPopup> popup = Open<GetPartnerPopup>(Key::GetPartnerPopup, [this](GetPartnerPopup& welcome) {
      welcome.InitPopup(kPartner, [this](Selected item) { mAnswers.push_back(item); }, false);
    });
    EXPECT_TRUE(StepUntil([&] { return popup->CurrentState() == GetPartnerPopup::State::IDLE; }));
    return popup;
  }

  std::vector<Selected> mAnswers;
};

TEST_F(PartnerPopupsTest, TheNewPartnerArrivesAndIsTakenAlong) {
  // With no server to hear it, the new partner waits in the save to be sent.
  game().OfflineMode = true;
  const Ref<GetPartnerPopup> popup = Open<GetPartnerPopup>(Key::GetPartnerPopup, [this](GetPartnerPopup& welcome) {
    welcome.InitPopup(kPartner, [this](Selected item) { mAnswers.push_back(item); }, false);
  });
  // The back key does nothing before the partner has arrived, and no button shows yet; the window keeps the height
  // that it will have with them.
  PressBack();
  EXPECT_THAT(mAnswers, IsEmpty());
  ASSERT_TRUE(StepUntil([&] { return popup->CurrentState() == GetPartnerPopup::State::WAIT; }));
  EXPECT_FALSE(IsShown("BtnShare"));
  EXPECT_FALSE(IsShown("BtnSet"));
  const float entranceHeight = Find("GetPartnerPopup/Window")->transform().sizeDelta().y;
  ASSERT_TRUE(StepUntil([&] { return popup->CurrentState() == GetPartnerPopup::State::IDLE; }));
  StepFrames();
  EXPECT_TRUE(IsShown("BtnShare"));
  EXPECT_EQ(Find("GetPartnerPopup/Window")->transform().sizeDelta().y, entranceHeight);
  EXPECT_TRUE(Find("Viewer/Partner")->GetComponentInChildren<Partner>());
  ASSERT_FALSE(save().mActRecord->mGetPartnerLog.empty());
  EXPECT_EQ(save().mActRecord->mGetPartnerLog.back().mPartnerId, kPartner);

  Shot("get_partner_en");
  Tap("BtnSet");
  EXPECT_EQ(player().mUsePartnerID, kPartner);
  EXPECT_TRUE(player().OtherFlag.IsOn(Define::OtherFlag::Id::CHANGE_PROFILE_GENELAL));
  EXPECT_EQ(TextAt("Content/Desc"), LocalizeManager::GetWording("COMMON_FINISH_SETTING_PARTNER_BODY"));
  PressBack();
  EXPECT_THAT(mAnswers, ElementsAre(Selected::OK));
  EXPECT_THAT(OpenPopups(), IsEmpty());
}

TEST_F(PartnerPopupsTest, DuringAPuzzleThePartnerCanOnlyBeGreeted) {
  GameStateManager::Instance().CurrentState = GameStateManager::GameStateType::Puzzle;
  Welcome();
  EXPECT_FALSE(IsShown("BtnSet"));
  EXPECT_FALSE(IsShown("BtnCancel"));
  EXPECT_FALSE(IsShown("BtnShare"));
  Tap("BtnOK");
  EXPECT_THAT(mAnswers, ElementsAre(Selected::CANCEL));
  EXPECT_NE(player().mUsePartnerID, kPartner);
}

}  // namespace
}  // namespace jorvel
