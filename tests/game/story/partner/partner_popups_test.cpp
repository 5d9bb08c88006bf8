#include "game/story/partner/partner_popups.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/master/collection/collection_datas.h"
#include "game/save/commerce/act_record.h"
#include "game/story/partner/partner.h"
#include "game/story/partner/partner_card.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using Selected = GetPartnerPopup::SelectedItem;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kPartner = 20002;
// The partner card's sky.
constexpr Color32 kSky{0x8F, 0xD3, 0xFF, 0xFF};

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

// The new partner is shared as a picture of it alone, drawn whole for the purpose: square, the card's own sky in its
// corners where a crop of the screen would cut the popup's window, its share button and its texts. A picture that
// cannot be read back shares nothing, and the player is told so.
TEST_F(PartnerPopupsTest, TheNewPartnerIsSharedAsAPictureOfItAlone) {
  Welcome();
  const Bitmap picture = ShareACard("BtnShare", "Meet Zephlin, my new travel partner in Jorvel!");
  ASSERT_EQ(picture.width(), ShareCard::kPixels);
  for (const auto& [x, y] : {std::pair{0, 0},
                             {ShareCard::kPixels - 1, 0},
                             {0, ShareCard::kPixels - 1},
                             {ShareCard::kPixels - 1, ShareCard::kPixels - 1}}) {
    EXPECT_EQ(picture.Pixel(x, y), kSky) << x << ", " << y;
  }
  PressBack();
  EXPECT_EQ(Find<GetPartnerPopup>("GetPartnerPopup")->CurrentState(), GetPartnerPopup::State::IDLE);

  ExpectACardThatCannotBeReadBackSharesNothing("partner", "BtnShare");
  PressBack();
  EXPECT_EQ(Find<GetPartnerPopup>("GetPartnerPopup")->CurrentState(), GetPartnerPopup::State::IDLE);
  EXPECT_TRUE(IsShown("BtnShare"));
}

// The card shows the partner that its viewer draws, and its name, each part whole within the picture: only the rays
// behind the partner reach beyond its edges.
TEST_F(PartnerPopupsTest, ThePartnerCardShowsThePartnerWithEveryPartWhole) {
  Welcome();
  const auto partner = Find<RawImage>("Stage/Screen")->texture();
  ASSERT_TRUE(partner);
  const Ref<PartnerCard> card = Instantiate<PartnerCard>(Key::PartnerCard);
  card->Show("Zephlin", partner);
  const auto picture = Finish(card->Render());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), ShareCard::kPixels);
  EXPECT_EQ(picture->ReadPixels().Pixel(0, 0), kSky);
  Transform& root = card->transform();
  EXPECT_EQ(root.Find("Canvas/Plate/Name")->sceneObject().GetComponent<Text>()->text(), "Zephlin");
  EXPECT_EQ(root.Find("Canvas/Stage/Partner")->sceneObject().GetComponent<RawImage>()->texture(), partner);
  ExpectEveryPartWithin(*root.Find("Canvas"), {"Rays"});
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
