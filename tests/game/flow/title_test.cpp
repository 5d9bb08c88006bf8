#include "engine/base/files.h"
#include "engine/http/http.h"
#include "game/save/backup/backup_upload.h"
#include "game/save/files/kept_copy.h"
#include "game/save/save_files.h"
#include "game/save/user_data_manager.h"
#include "game/social/profile/profile_popups.h"
#include "platform/device/local_device.h"
#include "support/launch_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

class TitleTest : public LaunchTest {
 protected:
  // Answers the wizard's page about ads, plays on to the first stage, and tells whether a request held the id.
  bool SendsAdvertisingId(const std::string& answer) {
    Launch();
    const auto bodies = std::make_shared<std::string>();
    Http::SetFaultInjector([bodies](const HttpRequest& request) {
      *bodies += request.body;
      return HttpFault();
    });
    Play("tap StorySkip\ninclude " + (SourceDir() / "tests/playthroughs/steps/accept_terms.drive").string());
    Play(answer + "\ntap BtnDownload\nuntil state Puzzle");
    return bodies->find(GameMain::Statics().AdInfo.Id) != std::string::npos;
  }
};

TEST_F(TitleTest, AgreeingToAdsSendsTheAdvertisingId) {
  EXPECT_TRUE(SendsAdvertisingId("tap Ads/Content/Check\ntap Ads/Buttons/BtnAgree"));
}

TEST_F(TitleTest, DecliningAdsKeepsTheAdvertisingIdOffTheWire) {
  EXPECT_FALSE(SendsAdvertisingId("tap Ads/Buttons/BtnCancel\ntap BtnOK"));
}

TEST_F(TitleTest, TheOpeningStoryPlaysOnceAndTheBackKeyOnlySkipsIt) {
  Launch();
  Play("until node Balloon/Marker\nback\ntap BtnPlay");
  Launch();
  Play("until state Title");
  EXPECT_FALSE(SceneObject::Find("StorySkip"));
}

TEST_F(TitleTest, ADamagedSaveComesBackFromTheServer) {
  Register();
  player().UserName = "Traveller";
  UserDataManager::Instance().Save();
  ASSERT_TRUE(Finish(UploadBackup({})));
  Launch();
  ASSERT_FALSE(ReplaceFile(Data::SaveFile::Of(Data::UserData::IMPORTANTSAVES::PLAYER).Path(), Bytes(64, 7)));

  Play("until popup BackupSelectPopup\nuntil text Traveller\ntap BtnBackup\nuntil gone TitleScreen\nuntil state Title");
  EXPECT_FALSE(UserDataManager::Instance().IsCrush());
  EXPECT_EQ(player().UserName, "Traveller");
}

TEST_F(TitleTest, ADamagedSaveWithoutABackupIsKeptAsideAndTheGameStartsAfresh) {
  Register();
  player().UserName = "Traveller";
  UserDataManager::Instance().Save();
  Launch();
  const std::filesystem::path damaged = Data::SaveFile::Of(Data::UserData::IMPORTANTSAVES::PLAYER).Path();
  ASSERT_FALSE(ReplaceFile(damaged, Bytes(64, 7)));

  Until([] { return KeptCopy::Exists(); });
  Play("until state Title");
  EXPECT_TRUE(ReadFile(KeptCopy::Folder() / damaged.filename()) == Bytes(64, 7));
  EXPECT_FALSE(UserDataManager::Instance().IsCrush());
  EXPECT_NE(player().UserName, "Traveller");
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
