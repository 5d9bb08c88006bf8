/*
 * Prepares the game at start, passes pause and focus on to observers, and sees the game out. Each
 * GameMain that runs the game goes through PrepareProcess, but the steps behind InitStepsFinished
 * are skipped once done, because that flag is kept in Statics and not in the component. The ads
 * and the quit are detached for the same reason: they have to outlast the GameMain that began
 * them. IsLoaded is cleared in LateAwake and set at the very end of the preparation. With
 * mRunsGame off, the component neither prepares anything nor reacts to a pause or a quit.
 */
#include "game/flow/game_main.h"

#include "engine/input/input.h"
#include "engine/prefab/fields.h"
#include "engine/scene/random.h"
#include "game/actionlog/action_log_manager.h"
#include "game/ads/notification_manager.h"
#include "game/ads/video_ads_manager.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/flow/game_state_manager.h"
#include "game/native/qtx_native.h"
#include "game/net/app_server.h"
#include "game/puzzle/puzzle_util.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/social/services/social_manager.h"
#include "game/ui/sound/sound_manager.h"
#include "platform/device/device.h"

namespace jorvel {
namespace {

constexpr double kSecondsForLastLog = 0.5;
// The ads keep out of the way of start-up.
constexpr double kSecondsBeforeAds = 6;
constexpr float kSecondsBeforeAdRequests = 5;
constexpr double kSecondsBetweenLooks = 0.5;

void ScheduleReminders() {
  GameMain::LifeRecoveryTimeNotify();
  GameMain::BoosterLimitTimeNotify();
  GameMain::SouvenirBoxOpenTimeNotify();
  GameMain::DailyNotify();
}

Task<> StartVideoAds() {
  co_await WaitRealSeconds(kSecondsBeforeAds);
  // Start-up may still be asking the player something. Looking now and then, not every frame, lets the game sleep.
  while (!GameStateManager::HasInstance() || !GameStateManager::Instance().IsInitilized) {
    co_await WaitRealSeconds(kSecondsBetweenLooks);
  }
  VideoAdsManager::Instance().Initialize();
  co_await WaitSeconds(kSecondsBeforeAdRequests);
  VideoAdsManager::Instance().AdRequestAll();
}

// Nothing here belongs to the `GameMain` of the moment, since a soft reboot does not come by again.
void RunInitSteps() {
  NotificationManager::SetIsNotificationEnabled(true);
  // Kept in Statics, so that Quit can dispose of it whichever GameMain is there by then.
  GameMain::Statics().mReminders = NotificationManager::OnStatusSchedule().Add(ScheduleReminders);
  Detach(StartVideoAds());
}

void EndPlaySession() {
  ActionLogManager::Instance().SetPlaySessionsTime(true);
  ActionLogManager::Instance().PlaySessionLog();
}

Task<> Quit(std::string openURL) {
  GameMain::StaticData& statics = GameMain::Statics();
  statics.IsWaitForQuit = true;
  EndPlaySession();
  // Leaves the session log time to go out before the engine stops. It is waited in real seconds,
  // so a stopped game clock cannot hold up the quit.
  co_await WaitRealSeconds(kSecondsForLastLog);
  statics.IsTerminated = true;
  if (!openURL.empty()) {
    QTXNative::OpenURL(openURL);
    co_await NextFrame();
  }
  // Disposed of only after the waits, so a schedule event that comes during them still sets the
  // reminders.
  statics.mReminders.Dispose();
  Engine::Current().RequestQuit();
}

}  // namespace

REGISTER_COMPONENT(GameMain);

GameMain::StaticData& GameMain::Statics() { return GameStatic<StaticData>(); }

void GameMain::Describe(ComponentFields<GameMain>& f) {
  f("mRunsGame", &GameMain::mRunsGame);
  f.Handler("QTXNative_callback", &GameMain::QTXNative_callback);
  f.Handler("TookScreenShotCallback", &GameMain::TookScreenShotCallback);
}

void GameMain::LateAwake() {
  Statics().InitGameFinished = false;
  if (mRunsGame) Statics().IsLoaded = false;
}

void GameMain::Start() {
  WakeOnInput(*this);
  if (mRunsGame) StartRoutine(PrepareProcess());
}

void GameMain::OnDestroy() {
  // Observers are told that both streams have ended before the base class tears the singleton
  // down.
  m_OnAppFocus.OnCompleted();
  m_OnAppPause.OnCompleted();
  SingletonComponent::OnDestroy();
}

Task<> GameMain::PrepareProcess() {
  AddressablePseudo::Instance().SetFirstDownloadLabels({"dl_city1"});
  co_await AddressablePseudo::Instance().Init();
  PuzzleUtil::SetRandomSeed(static_cast<int32_t>(EngineRandom::Next()));
  co_await WaitUntil(NotificationManager::IsInitFCM);
  // These names must match the handlers registered in Describe, since the native side is given
  // only text to call back by.
  QTXNative::setup(name(), "QTXNative_callback");
  QTXNative::SetScreenShotCallBack(sceneObject(), "TookScreenShotCallback");
  mInputEnable = true;
  // The engine's own seed stays in the mix, so that driven runs on one clock can still differ.
  EngineRandom::Seed(EngineRandom::Next() ^ static_cast<uint32_t>(DateTimeUtil::Now().ticks()));
  // Japanese leaves the setting as it is; any other code, an empty one included, gives en-US.
  if (QTXNative::getLanguageCode() != "ja") Statics().UseCultureInfo = "en-US";

  // Skipped when an earlier GameMain has finished these steps, so that the reminders are not
  // subscribed and the ads not started a second time.
  if (!Statics().InitStepsFinished) {
    RunInitSteps();
    const Completion<> answered;
    StartGetAdInfoWait(answered);
    co_await answered;
    Statics().InitStepsFinished = true;
  }
  mConnectState.Change(CONNECT_STATE::Finish, true);
  Statics().IsLoaded = true;
}

void GameMain::StartGetAdInfoWait(Callback<bool> finished) {
  // A wait that is replaced never calls its callback; only the latest caller gets an answer.
  mGetAdInfoWait.Stop();
  mGetAdInfoWait = StartRoutine([finished]() -> Task<> {
    co_await NextFrame();
    const std::string id = Device::Current().GetId(Device::Id::Advertising);
    // No id means that advertising ids are off. The callback gets true either way, so start-up
    // goes on without one.
    Statics().AdInfo = {.Enabled = !id.empty(), .Id = id};
    finished(true);
  });
}

void GameMain::QTXNative_callback() {
  if (SocialManager::HasInstance()) SocialManager::Instance().OnSetup();
}

void GameMain::OnApplicationPause(bool paused) {
  if (!mRunsGame) return;
  m_OnAppFocus.OnNext(!paused);
  if (paused) {
    SoundManager::Instance().PauseBGM();
    EndPlaySession();
  } else {
    SoundManager::Instance().UnPauseBGM();
    if (AppServer::Statics().JorvelSessionId.empty()) return;
    ActionLogManager::Instance().SetPlaySessionsTime(false);
  }
  m_OnAppPause.OnNext(paused);
}

void GameMain::OnApplicationQuit() {
  if (mRunsGame) ApplicationQuit();
}

// Only the first request counts, and its URL is the one opened. Later ones do nothing, including
// one that comes through OnApplicationQuit while Quit is already at work.
void GameMain::ApplicationQuit(const std::string& openURL) {
  // Detached, since a soft reboot must not call it off.
  if (!std::exchange(Statics().IsQuitting, true)) Detach(Quit(openURL));
}

void GameMain::ApplicationSetting() { QTXNative::OpenApplicationDetailsSettings(); }

void GameMain::ApplicationNotificationSetting() { QTXNative::QTXNative_OpenApplicationNotificationSettings(); }

GameStateManager& GameMain::StateManager() { return GameStateManager::Instance(); }

void GameMain::SetPuzzleObjectDatas(std::shared_ptr<PuzzleObjectDatas> pieces) {
  // Cleared first, because the old pointers lead into the data that the last line lets go of. Null
  // pieces leave the table empty.
  auto& byKind = Statics().mPuzzleObjectDataArray = {};
  if (pieces) {
    for (const auto& row : pieces->mDatas) {
      // A negative kind turns into a huge index and fails the same test as one that is too large.
      // If two rows share a kind, the later one wins. The pointers hold only while mDatas keeps
      // its elements where they are, so it must not grow afterwards.
      if (const auto kind = static_cast<size_t>(row.Kind); kind < byKind.size()) byKind[kind] = &row;
    }
  }
  Statics().mPuzzleObjectDatas = std::move(pieces);
}

bool GameMain::PuzzleJorvelMode() const {
  // Tested first, so that the player is not read before the user data is ready.
  return UserDataManager::Instance().IsInitilized &&
         Data::UserData::Instance().mPlayer->mCurrentCityID == StageIDHelper::kSpecialCityID;
}

}  // namespace jorvel
