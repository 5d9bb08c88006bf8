#include "app/local_server.h"
#include "engine/base/files.h"
#include "engine/http/http.h"
#include "engine/ui/rect_utility.h"
#include "game/actionlog/action_log_manager.h"
#include "game/collection/collection_screen.h"
#include "game/flow/title/game_state_title.h"
#include "game/master/manifests.h"
#include "game/net/api_request.h"
#include "game/save/backup/backup_upload.h"
#include "game/save/files/kept_copy.h"
#include "game/save/save_files.h"
#include "game/save/user_data_manager.h"
#include "game/social/profile/profile_popups.h"
#include "game/ui/wording/player_name.h"
#include "platform/device/local_device.h"
#include "platform/settings.h"
#include "support/awake.h"
#include "support/launch_test.h"
#include "support/queued_logs.h"
#include "support/test_files.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

using KIND = Define::ActionLog::KIND;

class TitleTest : public LaunchTest {
 protected:
  static Ref<SceneObject> Spinner() { return SceneObject::Find("FrontCanvas/ConnectingPanel/Connecting"); }

  // Opens the name field, plays `script` on it, and says whether the popup reported a changed name.
  bool AnswerTheNameField(const std::string& script) {
    std::optional<bool> changed;
    NickNamePopup::Show([&](bool answer) { changed = answer; });
    Play(script);
    Until([&] { return changed.has_value(); });
    return changed.value_or(false);
  }

  // Steps a tenth of a second at a time, failing at each step where the spinner stands over one of `paths` that is
  // still there, and counts the steps that showed the spinner.
  int StepsShowingTheSpinnerClearOf(std::initializer_list<std::string_view> paths, int steps) {
    const Ref<SceneObject> spinner = Spinner();
    EXPECT_TRUE(spinner);
    int shown = 0;
    for (int step = 0; spinner && step < steps; ++step) {
      Play("wait 0.1");
      if (!spinner->activeInHierarchy()) continue;
      ++shown;
      const Rect place = RectUtility::ScreenRect(spinner->transform());
      for (const std::string_view path : paths) {
        const Ref<SceneObject> other = SceneObject::Find(path);
        if (!other || !other->activeInHierarchy()) continue;
        EXPECT_FALSE(place.Overlaps(RectUtility::ScreenRect(other->transform()))) << path << " at step " << step;
      }
    }
    return shown;
  }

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

// The first acceptance of the terms is a step of the install; that one and every later acceptance, of new terms, are
// steps of the first-run funnel.
TEST_F(TitleTest, EveryAcceptanceOfTheTermsIsAFunnelStepAndOnlyTheFirstAnInstallStep) {
  Register();
  DownloadEverythingNeeded();
  const auto accept = [this](int saved, int required) {
    player().mTermsOfServiceVersion = saved;
    player().OtherFlag.On(Define::OtherFlag::Id::FirstStartUp);
    UserDataManager::Instance().Save();
    Launch();
    // The server asks for that version of the terms; the records stay in the queue, where the test reads them.
    Http::SetFaultInjector([required](const HttpRequest& request) {
      if (request.body.find("\"Logs\"") != std::string::npos) return HttpFault{.outcome = HttpOutcome::Error};
      return HttpFault{.spoil = [required](HttpResponse& response) {
        std::string body(response.text());
        for (size_t at = body.find("terms_of_service_version"); at != std::string::npos;
             at = body.find("terms_of_service_version", at + 1)) {
          const size_t digits = body.find_first_of("0123456789", at);
          const size_t end = body.find_first_not_of("0123456789", digits);
          if (digits != std::string::npos) body.replace(digits, end - digits, std::to_string(required));
        }
        response.body = ToBytes(body);
      }};
    });
    Play("tap BtnPlay\ntap Terms/Content/Check\ntap Terms/Buttons/BtnAgree\nwait 2");
    EXPECT_EQ(player().mTermsOfServiceVersion, required);
  };
  const auto count = [](KIND kind) {
    return std::ranges::count_if(QueuedLogs(kind), [](const Value& record) { return record["step"] == 1040; });
  };
  accept(0, 1);
  EXPECT_EQ(count(KIND::installs), 1);
  EXPECT_EQ(count(KIND::step_new), 1);
  accept(1, 2);
  EXPECT_EQ(count(KIND::installs), 1);
  EXPECT_EQ(count(KIND::step_new), 2);
}

TEST_F(TitleTest, TheOpeningStoryPlaysOnceAndTheBackKeyOnlySkipsIt) {
  Launch();
  Play("until node Balloon/Marker");
  // Meanwhile the title, and the managers that need the server's data, wait for it without looking in each frame.
  for (const char* polled : {"BeginTitle", "MissionManager::StartUp", "OrvoEngineManager::Start"}) {
    EXPECT_THAT(AwakeWork(), testing::Not(testing::HasSubstr(polled)));
  }
  Play("back\ntap BtnPlay");
  Launch();
  Play("until state Title");
  EXPECT_FALSE(SceneObject::Find("StorySkip"));
}

// While the title still logs in, the play button takes no tap, so that a tap on it is not swallowed by a title that is
// not yet waiting for one; once it has logged in, the tap leads on.
TEST_F(TitleTest, ThePlayButtonTakesATapOnceTheTitleHasSettledItsStart) {
  Launch();
  Play("server delay 6\ntap StorySkip\nwait 2");
  const Ref<GameStateTitle> title = states().GameState.As<GameStateTitle>();
  const Ref<SceneObject> play = SceneObject::Find("DefaultCanvas/TitleScreen/BtnPlay");
  ASSERT_TRUE(title && play);
  ASSERT_FALSE(title->IsWaitingForTap());
  EXPECT_FALSE(ScreenReader::FindTapPoint(*play));
  // While its start is under way the state has nothing to look at, and is woken to take the tap.
  EXPECT_THAT(AwakeComponents(), testing::Not(testing::HasSubstr("GameStateTitle")));
  Play("tap BtnPlay\nuntil node Terms/Content/Check");
}

// While the title waits for the server, the spinner that says so stands clear of the logo at every height of its bob,
// and of the lines at the top.
TEST_F(TitleTest, TheConnectingSpinnerCoversNeitherTheLogoNorTheTopLines) {
  Launch();
  Play("server delay 6\ntap StorySkip\nuntil node ConnectingPanel/Connecting/Label");
  constexpr int kSteps = 18;
  EXPECT_EQ(StepsShowingTheSpinnerClearOf({"TitleScreen/Logo", "TitleScreen/SupportID", "TitleScreen/Version"}, kSteps),
            kSteps);
  // Where the title's spot is gone, the spinner stands at its own place again.
  const Ref<SceneObject> spinner = Spinner();
  const Vector3 atTheSpot = spinner->transform().localPosition();
  SceneObject::Find("TitleScreen/ConnectingSpot")->SetActive(false);
  EXPECT_EQ(spinner->transform().localPosition().y, 490);
  EXPECT_NE(atTheSpot.y, 490);
}

// The line at the top names the support id once the login gives it, with the country after it; until then it is empty,
// never the country alone. It follows the id from then on, as a login that gives the save other ids changes it.
TEST_F(TitleTest, TheSupportLineWaitsForTheIdAndNeverShowsTheCountryAlone) {
  Launch();
  Play("server delay 6\ntap StorySkip\nwait 2");
  const Ref<Text> line = SceneObject::Find("TitleScreen/SupportID")->GetComponent<Text>();
  ASSERT_TRUE(player().SupportID.empty());
  EXPECT_EQ(line->plainText(), "");
  Until([] { return !player().SupportID.empty(); });
  Play("wait 0.1");
  EXPECT_EQ(line->plainText(), "Support ID：" + player().SupportID + " : " + player().CountryCode());
  player().SupportID = "K7Q2M9X4TP";
  Play("wait 0.1");
  EXPECT_EQ(line->plainText(), "Support ID：K7Q2M9X4TP : " + player().CountryCode());
}

// After the first win the city shows its name on a ribbon while its first requests are made: the spinner that says so
// waits below the ribbon, clear of both names, for as long as the ribbon shows.
TEST_F(TitleTest, TheConnectingSpinnerCoversNeitherOfTheCitysNamesOnItsRibbon) {
  Launch();
  Play("include " + (SourceDir() / "tests/playthroughs/steps/first_launch.drive").string() +
       "\nsolve\nuntil popup PuzzleWinPopup\nserver delay 2\ntap PuzzleWinPopup/Main/BtnClose"
       "\nuntil node CityNameCurtain/Banner/City");
  EXPECT_GT(StepsShowingTheSpinnerClearOf({"CityNameCurtain/Banner/City", "CityNameCurtain/Banner/Country"}, 40), 0);
}

// Waiting for a tap the title rests between the player's moves, and the back key still asks whether to quit.
TEST_F(TitleTest, TheTitleWaitingForATapRestsAndStillHearsTheBackKey) {
  Launch();
  Play("tap StorySkip");
  const Ref<GameStateTitle> title = states().GameState.As<GameStateTitle>();
  ASSERT_TRUE(title);
  Until([&] { return title->IsWaitingForTap(); });
  Play("wait 0.1");
  EXPECT_THAT(AwakeComponents(), testing::Not(testing::HasSubstr("GameStateTitle")));
  Play("back\nuntil popup ApplicationQuitConfirmPopup");
}

// The logo's bob and the prompt's pulse move well under a pixel a frame: they show a new pose only as often as the eye
// could tell one from the last, and still move all the while. Tolby's walk is shown in every frame.
TEST_F(TitleTest, TheTitlesGentleMotionsShowTwentyPosesASecondAndTolbyWalksInEveryFrame) {
  Launch();
  Play("tap StorySkip\nuntil gone StorySkip\nwait 1");
  const struct {
    const char* path;
    float (*pose)(const Transform&);
    int most;
    int least;
  } cases[] = {
      {"DefaultCanvas/TitleScreen/Logo", [](const Transform& t) { return t.localPosition().y; }, 41, 30},
      {"DefaultCanvas/TitleScreen/Prompt", [](const Transform& t) { return t.localScale().x; }, 41, 30},
      {"DefaultCanvas/TitleScreen/Tolby/Hips/LegL", [](const Transform& t) { return t.localEulerAngles().z; }, 120,
       110},
  };
  for (const auto& [path, pose, most, least] : cases) {
    SCOPED_TRACE(path);
    const Ref<SceneObject> object = SceneObject::Find(path);
    ASSERT_TRUE(object);
    // Two seconds of frames.
    const int changes = NewPoses(120, [&] { return pose(object->transform()); }, [this](auto holds) { Until(holds); });
    EXPECT_LE(changes, most);
    EXPECT_GE(changes, least);
  }
}

// The world turns by 4.8 degrees a second and shows it in every frame; the clouds, by 1.5, and the airships, by 2.7 the
// other way, are farther out and slower, and show thirty poses a second.
TEST_F(TitleTest, TheWorldTurnsInEveryFrameAndTheCloudsAndAirshipsAtThirtyPosesASecond) {
  Launch();
  Play("tap StorySkip\nuntil gone StorySkip\nwait 1");
  const struct {
    const char* path;
    float degreesASecond;
    int most;
    int least;
  } cases[] = {
      {"DefaultCanvas/TitleScreen/World", 4.8f, 120, 119},
      {"DefaultCanvas/TitleScreen/Clouds", 1.5f, 61, 59},
      {"DefaultCanvas/TitleScreen/Flight", -2.7f, 61, 59},
  };
  for (const auto& [path, degreesASecond, most, least] : cases) {
    SCOPED_TRACE(path);
    const Ref<SceneObject> object = SceneObject::Find(path);
    ASSERT_TRUE(object);
    const auto turn = [&] { return object->transform().localEulerAngles().z; };
    const float from = turn();
    // Two seconds of frames.
    const int changes = NewPoses(120, turn, [this](auto holds) { Until(holds); });
    EXPECT_LE(changes, most);
    EXPECT_GE(changes, least);
    const float turned = std::remainder(turn() - from, 360.0f);
    EXPECT_NEAR(turned, 2 * degreesASecond, std::abs(degreesASecond) / 15);
  }
}

// The opening's meadow hides the title beneath it, whose world, Tolby and words stand still and keep no frame busy
// while the story waits for a tap; once the story is skipped they go on.
TEST_F(TitleTest, UnderTheOpeningsMeadowTheTitleStandsStill) {
  Launch();
  Play("until node Balloon/Marker\nwait 1");
  const Ref<SceneObject> world = SceneObject::Find("DefaultCanvas/TitleScreen/World");
  ASSERT_TRUE(world);
  const float from = world->transform().localEulerAngles().z;
  EXPECT_THAT(AwakeWork(), testing::Not(testing::HasSubstr("DefaultCanvas/TitleScreen")));
  EXPECT_FALSE(IsAwake("TitleScreen")) << AwakeComponents();
  Play("wait 1");
  EXPECT_EQ(world->transform().localEulerAngles().z, from);
  Play("tap StorySkip\nuntil gone StorySkip\nwait 1");
  EXPECT_NE(world->transform().localEulerAngles().z, from);
  EXPECT_THAT(AwakeWork(), testing::HasSubstr("DefaultCanvas/TitleScreen/Tolby"));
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

// The backup that a win uploads holds the records that are still on their way to the server. Taking it at the
// damaged-save popup posts none of them again.
TEST_F(TitleTest, ATakenBackupPostsNoRecordTwice) {
  Register();
  // As the next launch does; the new player's save has no installation id until then.
  Finish(ApiRequest::PostLogin());
  ActionLogManager::Send_sns_posts({}, false);
  ASSERT_TRUE(Finish(UploadBackup({})));
  ActionLogManager::SendStack();
  Until([] { return QueuedLogs(KIND::sns_posts).empty(); });
  Launch();
  ASSERT_FALSE(ReplaceFile(Data::SaveFile::Of(Data::UserData::IMPORTANTSAVES::PLAYER).Path(), Bytes(64, 7)));

  Play("until popup BackupSelectPopup\ntap BtnBackup\nuntil gone TitleScreen\nuntil state Title");
  EXPECT_THAT(QueuedLogs(KIND::sns_posts), testing::IsEmpty()) << "the backup held it";
  ActionLogManager::SendStack();
  Until([] { return QueuedLogs(KIND::backup_select).empty(); });
  const auto logged = Engine::Find<LocalServer>()->server().LoggedActions();
  EXPECT_EQ(std::ranges::count(logged, "sns_posts", &server::LoggedAction::name), 1);
  EXPECT_EQ(std::ranges::count(logged, "backup_select", &server::LoggedAction::name), 1);
}

// A built-in server that has lost its database makes the account anew from the save, and the title, having told the
// player, sends it before play the backup and the profile that the save took for sent: others see the player as they
// are, and a save damaged later is offered that backup. The old database's transfer code is forgotten.
TEST_F(TitleTest, AnAccountMadeAnewGetsItsBackupAndProfileBeforePlay) {
  Register();
  // As the next launch does; the new player's save has no installation id until then.
  Finish(ApiRequest::PostLogin());
  player().UserName = "Traveller";
  player().mUsePlayerIconID = 30004;
  player().MigratePassCode = "Q7K2M9";
  const Completion<bool> uploaded;
  UserDataManager::Instance().UploadSave([uploaded] { uploaded.Set(true); }, [uploaded] { uploaded.Set(false); }, true,
                                         false, true);
  ASSERT_TRUE(Finish(uploaded));
  // What the last login sent, as far as the save knows.
  player().OtherFlag.Off(CollectionScreen::kChangeAll);
  UserDataManager::Instance().Save();
  Launch([] { std::filesystem::remove_all(Settings::Current().DataFolder() / "Server"); });

  Play("tap StorySkip\nuntil popup CommonPopup\nuntil text Server data made anew\ntap BtnOK\nuntil state Title");
  Until([] {
    const Ref<GameStateTitle> title = states().GameState.As<GameStateTitle>();
    return title && title->IsWaitingForTap();
  });
  const auto profile = Engine::Find<LocalServer>()->server().ProfileOf(player().FriendCode);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->name, "Traveller");
  EXPECT_EQ(profile->iconId, 30004);
  EXPECT_EQ(player().MigratePassCode, "") << "the new account never issued it";
  Launch();
  ASSERT_FALSE(ReplaceFile(Data::SaveFile::Of(Data::UserData::IMPORTANTSAVES::PLAYER).Path(), Bytes(64, 7)));
  Play("until popup BackupSelectPopup\nuntil text Traveller\ntap BtnBackup\nuntil gone TitleScreen\nuntil state Title");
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

// A suspended account is told so at the title even when a damaged save needs a login to come back: the save is left
// as it was, and the title takes no tap.
TEST_F(TitleTest, ASuspendedAccountIsToldSoAndGoesNoFurtherThanTheTitle) {
  Register();
  UserDataManager::Instance().Save();
  Play("server ban on");
  Launch();
  ASSERT_FALSE(ReplaceFile(Data::SaveFile::Of(Data::UserData::IMPORTANTSAVES::PLAYER).Path(), Bytes(64, 7)));

  Play("until popup AccountSuspendedPopup\nuntil text This account has been suspended.\nwait 10");
  Play("until popup AccountSuspendedPopup");
  const Ref<GameStateTitle> title = states().GameState.As<GameStateTitle>();
  ASSERT_TRUE(title);
  EXPECT_FALSE(title->IsWaitingForTap());
  EXPECT_TRUE(UserDataManager::Instance().IsCrush());
}

TEST_F(TitleTest, ALocaleWithoutACountryAsksForOne) {
  LocalDevice::Current().info.country = "";
  Launch();
  Play("until popup PlayerCountryPopup\ntap BtnOK\nuntil state Title");
  EXPECT_NE(player().CountryCode(), "");
}

// A player who has not chosen a name is shown everywhere as a traveller: the field opens so, and OK on it as it opened
// keeps the stored name, which reads so, rather than storing the word of one language.
TEST_F(TitleTest, TheNameFieldOpensAsScreensShowTheNameAndLeftSoChangesNothing) {
  Register();
  const std::string stored = player().UserName;
  ASSERT_TRUE(IsDefaultPlayerName(stored)) << stored;
  EXPECT_FALSE(AnswerTheNameField("until popup NickNamePopup\nuntil text Traveller\ntap BtnOK"));
  LaunchIdle();
  EXPECT_EQ(player().UserName, stored);
}

TEST_F(TitleTest, ANewNameIsSavedOnceTheServerLetsItPass) {
  Register();
  EXPECT_TRUE(AnswerTheNameField("tap Content/Name\ntype Mika\ntap BtnOK"));
  LaunchIdle();
  EXPECT_THAT(player().UserName, testing::HasSubstr("Mika"));
}

}  // namespace
}  // namespace jorvel
