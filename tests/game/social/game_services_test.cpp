#include "platform/game_services/game_services.h"
#include "engine/async/workers.h"
#include "engine/base/files.h"
#include "game/social/services/achievements_popup.h"
#include "game/social/services/gpgs_plugin.h"
#include "game/social/services/social_manager.h"
#include "platform/device/device.h"
#include "platform/game_services/achievements.h"
#include "support/logged_errors.h"
#include "support/screen_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using Response = QTXSNS::Response;

class GameServicesTest : public ScreenTest {
 protected:
  GameServicesTest() { StartServices(); }

  void StartServices() {
    SocialManager::Instance();
    StepFrames();
  }
  static QTXSNS& services() { return SocialManager::Instance().Item(SNS::GooglePlayGameServices); }

  // As the next run of the game, signed in, with the achievements on show.
  void RestartAndShowAchievements() {
    RestartGame();
    OpenMainScene();
    StartServices();
    services().Login(Note());
    ASSERT_EQ(NextAnswer().result, QTXSNS::RESULT_SUCCESS);
    services().ShowAchievements(Note());
    UntilPopup(AchievementsPopup::kAddress);
  }

  QTXSNS::Handler Note() {
    return [this](const Response& response, const std::any&) { mAnswers.push_back(response); };
  }
  Response NextAnswer() {
    if (!StepUntil([this] { return !mAnswers.empty(); })) throw std::runtime_error("No answer came");
    const Response first = mAnswers.front();
    mAnswers.pop_front();
    return first;
  }

  std::deque<Response> mAnswers;
};

TEST_F(GameServicesTest, ServesQueuedRequestsInOrderEachWithItsOwnAnswer) {
  services().GetUserInfo("", Note());
  EXPECT_EQ(NextAnswer().ToString(), "#0 Result:[1] Google Play Game Services must logged in");

  services().Login([this](const Response&, const std::any&) {
    services().GetUserInfo("somebody else", Note());
    services().GetUserInfo("", Note());
  });
  EXPECT_EQ(NextAnswer().result, QTXSNS::RESULT_ERORR);
  const Response own = NextAnswer();
  EXPECT_EQ(own.reqseq, 3);
  EXPECT_FALSE(std::get<QTXSNSUser>(own.detail).ID.empty());
  StepSeconds(1);
  EXPECT_TRUE(mAnswers.empty());
  EXPECT_FALSE(SocialManager::Instance().IsNetworking());
}

// The bridge's answers carry no number: a sign-in begun outside any request, as `setup` begins one, answers while a
// request for the achievements or a profile waits, and must not pass for its answer.
TEST_F(GameServicesTest, ARequestTakesOnlyTheAnswerOfItsOwnKind) {
  services().Login(Note());
  ASSERT_EQ(NextAnswer().result, QTXSNS::RESULT_SUCCESS);
  GooglePlayGameServiceIF& bridge = GPGSPlugin::PluginIF();

  services().ShowAchievements(Note());
  UntilPopup(AchievementsPopup::kAddress);
  bridge.authenticate();
  StepFrames(3);
  EXPECT_TRUE(mAnswers.empty());
  PressBack();
  EXPECT_FALSE(std::get<QTXSNSLogout>(NextAnswer().detail).Logout);

  // Signed out as it begins, the profile's request fails half a second later.
  services().GetUserInfo("", Note());
  bridge.signOut();
  StepFrames();
  bridge.authenticate();
  EXPECT_EQ(NextAnswer().message, "Google+ load person failed: ");
}

TEST_F(GameServicesTest, AnswersWhatItCannotDo) {
  SocialManager::Instance().Item(SNS::Twitter).Login(Note());
  EXPECT_EQ(NextAnswer().message, "Login not immplemented");
  services().UnlockAchievement(Achievement::kStageWon, Note());
  EXPECT_EQ(NextAnswer().message, "Google+ failed unlock achievement: stage_won");

  GPGSPlugin::PluginIF().setup("id", true);
  services().GetUserInfo("", Note());
  services().ShowAchievements(Note());
  services().Logout();
  EXPECT_EQ(NextAnswer().message, "Google+ load person failed: ");
  EXPECT_EQ(NextAnswer().message, "Google Play Game Services failed to invoke achievements.");

  SocialManager::Instance().Stop();
  services().Login(Note());
  EXPECT_EQ(NextAnswer().message, "Google Play Game Services not requested");
}

TEST_F(GameServicesTest, KeepsAchievementsAcrossARestartAndShowsThem) {
  GPGSPlugin::PluginIF().setup("id", true);
  services().UnlockAchievement(Achievement::kStageWon);
  services().IncrementAchievement(Achievement::kGiftSent, 1);
  RestartAndShowAchievements();
  EXPECT_TRUE(IsShown("stage_won/Unlocked"));
  EXPECT_TRUE(IsShown("gift_sent/Unlocked"));
  EXPECT_FALSE(IsShown("city_cleared/Unlocked"));
  Shot("achievements_en");
  UseLanguage(LANGUAGE::JAPANESE);
  Shot("achievements_ja");
  EXPECT_TRUE(mAnswers.empty());
  PressBack();
  EXPECT_FALSE(std::get<QTXSNSLogout>(NextAnswer().detail).Logout);
}

// A slow disk would hold the frame of a first launch, where the profile is made, and that of a win, where an
// achievement is unlocked. Both are written behind the frame, and what changes while a write is under way is written
// once after it; a sign-in whose profile the disk refuses fails, and the log says why.
TEST_F(GameServicesTest, TheProfileAndTheAchievementsAreWrittenBehindTheFrame) {
  Device::Current().GetId(Device::Id::Installation);
  StepFrames();
  const auto expectBehindTheFrame = [this](const std::function<void()>& change) {
    const FlushCount flushes;
    change();
    StepFrames(3);
    EXPECT_EQ(flushes.onThisThread(), 0);
    return flushes.elsewhere();
  };
  EXPECT_GT(expectBehindTheFrame([&] {
              services().Login(Note());
              EXPECT_EQ(NextAnswer().result, QTXSNS::RESULT_SUCCESS);
            }),
            0);
  const int oneWrite = expectBehindTheFrame([] { services().UnlockAchievement(Achievement::kStageWon); });
  EXPECT_GT(oneWrite, 0);
  EXPECT_EQ(expectBehindTheFrame([] {
              services().IncrementAchievement(Achievement::kGiftSent, 1);
              services().UnlockAchievement(Achievement::kToDoClaimed);
              services().UnlockAchievement(Achievement::kStarChestOpened);
            }),
            2 * oneWrite);
  RestartAndShowAchievements();
  EXPECT_TRUE(IsShown("gift_sent/Unlocked"));
  EXPECT_TRUE(IsShown("todo_claimed/Unlocked"));
  EXPECT_TRUE(IsShown("star_chest_opened/Unlocked"));
  PressBack();
  NextAnswer();

  std::filesystem::remove(Device::Current().DataPath() / "Device/game_services.txt");
  RestartGame();
  OpenMainScene();
  StartServices();
  ExpectLoggedWarning("Cannot write");
  SimulateFullDisk(true);
  services().Login(Note());
  const QTXSNS::Response refused = NextAnswer();
  SimulateFullDisk(false);
  EXPECT_EQ(refused.result, QTXSNS::RESULT_ERORR);
  EXPECT_FALSE(GPGSPlugin::PluginIF().isSignedIn());
}

// The disk refuses the profile's first write, and an achievement unlocked meanwhile goes in the next write, with the
// profile: when that one succeeds, the profile is on the disk, and the sign-in holds, as the next run will find it.
// When it is refused too, the sign-in fails and nothing is stored. A sign-in that comes meanwhile has the same answer.
TEST_F(GameServicesTest, AFirstSignInHoldsOnceAnyWriteOfItsProfileSucceeds) {
  ExpectLoggedWarning("Cannot write");
  Device::Current().GetId(Device::Id::Installation);
  StepFrames();
  const std::filesystem::path file = Device::Current().DataPath() / "Device" / "first_sign_in.txt";
  for (const bool bothRefused : {false, true}) {
    SCOPED_TRACE(bothRefused ? "both writes refused" : "the first write refused");
    std::filesystem::remove(file);
    GameServices services(file);
    SimulateFullDisk(true);
    auto signedIn = AsTask(services.SignIn());
    // On the serial lane, between the profile's write and the next.
    if (!bothRefused) (void)RunOnWorker([] { SimulateFullDisk(false); }, Lane::Serial);
    EXPECT_TRUE(services.Unlock(Achievement::kStageWon));
    // A second sign-in meanwhile waits for the first one's answer.
    auto again = AsTask(services.SignIn());
    EXPECT_FALSE(again.Ready());
    ASSERT_TRUE(StepUntil([&] { return signedIn.Ready() && again.Ready(); }));
    SimulateFullDisk(false);
    EXPECT_EQ(signedIn.Result(), !bothRefused);
    EXPECT_EQ(again.Result(), !bothRefused);
    EXPECT_EQ(services.IsSignedIn(), !bothRefused);
    const GameServices nextRun(file);
    EXPECT_EQ(nextRun.PlayerId(), services.PlayerId());
    EXPECT_EQ(nextRun.PlayerId().empty(), bothRefused);
  }
}

// The player signs in again while the first sign-in's profile is on its way to a full disk: the second is not told
// "signed in" at once, but has the refusal too.
TEST_F(GameServicesTest, ASignInDuringTheFirstHasItsAnswer) {
  ExpectLoggedWarning("Cannot write");
  Device::Current().GetId(Device::Id::Installation);
  StepFrames();
  SimulateFullDisk(true);
  services().Login(Note());
  ASSERT_TRUE(StepUntil([] { return GPGSPlugin::PluginIF().isSignedIn(); }));
  services().Login(Note());
  EXPECT_TRUE(mAnswers.empty());
  const QTXSNS::Response first = NextAnswer();
  const QTXSNS::Response second = NextAnswer();
  SimulateFullDisk(false);
  EXPECT_EQ(first.result, QTXSNS::RESULT_ERORR);
  EXPECT_EQ(second.result, QTXSNS::RESULT_ERORR);
  EXPECT_FALSE(GPGSPlugin::PluginIF().isSignedIn());
}

TEST(SnsDump, WritesNestedValues) {
  EXPECT_EQ(QTXSNSDataExtensions::ToDump(Value::Map{{"a", Value::Array{1, true}}, {"b", Value::Array()}, {"c", {}}}),
            "{a=[1,true],b=[],c=null}");
}

}  // namespace
}  // namespace jorvel
