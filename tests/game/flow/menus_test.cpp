#include "game/flow/menus/age_verification_popup.h"
#include "game/flow/menus/menu_popup.h"
#include "game/save/player/option.h"
#include "game/save/user_data.h"
#include "game/ui/sound/sound_manager.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;

using MenusTest = ScreenTest;

TEST_F(MenusTest, AYoungAgeIsStoredOnlyOnceConfirmedAndCannotBeLowered) {
  using AGE = Data::User::Shop::AGE;
  std::vector<bool> answers;
  const auto ask = [&] {
    AgeVerificationPopup::Show([&](bool accepted) { answers.push_back(accepted); });
    UntilPopup(Key::AgeVerificationPopup);
  };
  ask();
  Tap("BtnUnder19");
  // The rule as the shop's refusal words it: the month's total stays under the limit.
  EXPECT_EQ(TextAt("CommonPopupS/Window/Content/Body/Viewport/Text"),
            "You chose “16 to 19”.\nPurchases in one month must stay under ¥20,000.\nIs that right?");
  Shot("age_question");
  PressBack();
  EXPECT_EQ(save().mShop->GetAge(), AGE::AGE_UNDER15);
  Tap("BtnUnder19");
  Tap("BtnOK");
  StepSeconds(1);
  EXPECT_EQ(save().mShop->GetAge(), AGE::AGE_UNDER19);

  ask();
  Shot("age");
  Tap("BtnUnder15");
  EXPECT_THAT(OpenPopups(), ElementsAre("AgeVerificationPopup"));
  Tap("BtnClose");
  EXPECT_THAT(answers, ElementsAre(true, false));
}

TEST_F(MenusTest, TheMenuHandsBackOneChoiceAShowing) {
  using Item = MenuPopup::SelectedItem;
  std::vector<Item> chosen;
  const auto open = [&] {
    MenuPopup::Show([&](Item item) { chosen.push_back(item); });
    UntilPopup(Key::MenuPopup);
  };
  open();
  Shot("menu");
  EXPECT_FALSE(IsShown("BtnOther"));
  Tap("BtnFriend");
  open();
  game().OfflineMode = true;
  Tap("BtnNotice");
  EXPECT_THAT(OpenPopups(), ElementsAre("MenuPopup", "OfflineWarningPopup"));
  PressBack();
  PressBack();
  EXPECT_THAT(chosen, ElementsAre(Item::FRIEND, Item::NONE));
}

TEST_F(MenusTest, TheMusicSwitchActsAtOnceAndIsSaved) {
  UseLanguage(LANGUAGE::JAPANESE);
  MenuPopup::Show({});
  Tap("BtnOption");
  Tap("Music/BtnSwitch");
  Shot("options");
  EXPECT_EQ(SoundManager::Instance().GetMixerGroupVolume(Define::Jorvel::MixerGroups::BGM), -80);
  Tap("BtnCacheClear");
  PressBack();
  EXPECT_THAT(OpenPopups(), ElementsAre("MenuPopup", "MenuOptionPopup"));
  RestartGame();
  EXPECT_FALSE(save().mOption->SettingFlag.IsOn(Define::LocalSettingFlag::Id::UseBGM));
  EXPECT_TRUE(save().mOption->SettingFlag.IsOn(Define::LocalSettingFlag::Id::UseSE));
}

}  // namespace
}  // namespace jorvel
