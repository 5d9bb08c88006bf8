#include "engine/base/files.h"
#include "game/core/define/flags.h"
#include "game/save/backup/backup_upload.h"
#include "game/save/user_data_manager.h"
#include "game/social/profile/profile_popups.h"
#include "platform/device/local_device.h"
#include "support/launch_test.h"

namespace jorvel {
namespace {

using TitleTest = LaunchTest;

TEST_F(TitleTest, ADamagedSaveComesBackFromTheServer) {
  Register();
  player().UserName = "Traveller";
  UserDataManager::Instance().Save();
  ASSERT_TRUE(Finish(UploadBackup({})));
  Launch();
  WriteFile(Data::SaveFile::Of(Data::UserData::IMPORTANTSAVES::PLAYER).Path(), Bytes(64, 7));

  Play("until popup BackupSelectPopup\nuntil text Traveller\ntap BtnBackup\nuntil gone TitleScreen\nuntil state Title");
  EXPECT_FALSE(UserDataManager::Instance().IsCrush());
  EXPECT_EQ(player().UserName, "Traveller");
}

TEST_F(TitleTest, ALocaleWithoutACountryAsksForOne) {
  LocalDevice::Current().info.country = "";
  Launch();
  Play("until popup PlayerCountryPopup\ntap BtnOK\nuntil state Title");
  EXPECT_NE(player().CountryCode(), "");
}

TEST_F(TitleTest, ANewNameIsSavedOnceTheServerLetsItPass) {
  Register();
  std::optional<bool> changed;
  NickNamePopup::Show([&](bool answer) { changed = answer; });
  Play("tap Content/Name\ntype Mika\ntap BtnOK");
  Until([&] { return changed.has_value(); });
  EXPECT_TRUE(*changed);
  LaunchIdle();
  EXPECT_THAT(player().UserName, testing::HasSubstr("Mika"));
}

}  // namespace
}  // namespace jorvel
