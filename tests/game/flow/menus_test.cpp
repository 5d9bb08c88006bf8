/*
 * Opens the menu, its options and the age question as a player would, taps through them, and
 * checks what the callbacks receive and what the save then holds. The clearing of downloads is
 * tested apart, on a temporary folder and without a screen.
 */
#include "engine/base/files.h"
#include "game/flow/menus/age_verification_popup.h"
#include "game/flow/menus/menu_clear_cache_popup.h"
#include "game/flow/menus/menu_popup.h"
#include "game/save/player/option.h"
#include "game/save/user_data.h"
#include "game/ui/sound/sound_manager.h"
#include "support/screen_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using testing::ElementsAre;

using MenusTest = ScreenTest;

// A downloaded file that refuses deletion stays, and is named; the clear goes on past it to every other file and
// folder.
TEST(ClearCacheTest, WhatRefusesDeletionStaysAndTheRestGoes) {
  namespace fs = std::filesystem;
  const TempDir downloads;
  for (const char* folder : {"a/b", "c"}) fs::create_directories(downloads / folder);
  for (const char* file : {"1", "a/2", "a/b/3", "a/b/4", "c/5", "z"})
    ASSERT_FALSE(ReplaceFile(downloads / file, AsBytes("x")));
  if (!SetImmutable(downloads / "a/b/3", true)) GTEST_SKIP() << "no file can be made undeletable here";
  const auto stayed = MenuClearCachePopup::DeleteDLFile(downloads.path());
  // The file must be deletable again before the second clear below, which is to empty the folder.
  SetImmutable(downloads / "a/b/3", false);

  EXPECT_THAT(stayed, ElementsAre(downloads / "a/b/3"));
  std::vector<fs::path> left;
  for (const auto& entry : fs::recursive_directory_iterator(downloads.path())) left.push_back(entry.path());
  std::ranges::sort(left);
  // The folders `a` and `a/b` stay only because they still hold the file; `c`, emptied, is gone
  // with the rest.
  EXPECT_THAT(left, ElementsAre(downloads / "a", downloads / "a/b", downloads / "a/b/3"));

  EXPECT_THAT(MenuClearCachePopup::DeleteDLFile(downloads.path()), testing::IsEmpty());
  EXPECT_TRUE(fs::is_empty(downloads.path()));
  // A folder that does not exist counts as already clear.
  EXPECT_THAT(MenuClearCachePopup::DeleteDLFile(downloads / "missing"), testing::IsEmpty());
}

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
  // Back closes the confirmation alone: the age is still the one from before, and the buttons
  // beneath can be tapped again.
  PressBack();
  EXPECT_EQ(save().mShop->GetAge(), AGE::AGE_UNDER15);
  Tap("BtnUnder19");
  Tap("BtnOK");
  StepSeconds(1);
  EXPECT_EQ(save().mShop->GetAge(), AGE::AGE_UNDER19);

  ask();
  Shot("age");
  // With 16 to 19 stored, the lower choice brings up no confirmation and the popup just stays.
  // Closing it answers false, the second entry in `answers`.
  Tap("BtnUnder15");
  EXPECT_THAT(OpenPopups(), ElementsAre("AgeVerificationPopup"));
  Tap("BtnClose");
  StepFrames();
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
  // The first press closes the offline warning, the second the menu. The notice button gave no
  // choice while offline, so this showing hands back `NONE`.
  PressBack();
  PressBack();
  StepFrames();
  EXPECT_THAT(chosen, ElementsAre(Item::FRIEND, Item::NONE));
}

TEST_F(MenusTest, TheMusicSwitchActsAtOnceAndIsSaved) {
  UseLanguage(LANGUAGE::JAPANESE);
  MenuPopup::Show({});
  Tap("BtnOption");
  Tap("Music/BtnSwitch");
  Shot("options");
  // Read while the options are still open: the mixer follows the switch without waiting for the
  // popup to close.
  EXPECT_EQ(SoundManager::Instance().GetMixerGroupVolume(Define::Jorvel::MixerGroups::BGM), -80);
  Tap("BtnCacheClear");
  PressBack();
  EXPECT_THAT(OpenPopups(), ElementsAre("MenuPopup", "MenuOptionPopup"));
  // The flags are read after a restart, so they come from what was saved. The sound effects' flag
  // shows that the switch changed the music alone.
  RestartGame();
  EXPECT_FALSE(save().mOption->SettingFlag.IsOn(Define::LocalSettingFlag::Id::UseBGM));
  EXPECT_TRUE(save().mOption->SettingFlag.IsOn(Define::LocalSettingFlag::Id::UseSE));
}

}  // namespace
}  // namespace jorvel
