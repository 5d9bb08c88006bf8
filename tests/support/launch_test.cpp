/*
 * Closes and reopens the whole application within one process and plays it through the driver, so
 * that a test can watch start-up on whatever the data folder holds by then. Each step builds on
 * the one before: `Register` needs `LaunchIdle`, which needs `Launch`, and what `Register` saves
 * is there for the next launch to find.
 */
#include "support/launch_test.h"

#include "game/assets/bundles/addressable_pseudo.h"
#include "game/core/define/flags.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/master/manifests.h"
#include "game/net/api_request.h"
#include "game/net/login_steps.h"
#include "game/save/user_data_manager.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

// Each launch begins at this same time, however long the one before it ran.
constexpr double kLaunchTime = 1'900'000'000;

}  // namespace

void LaunchTest::Launch(const std::function<void()>& whileClosed) {
  mApplication.reset();
  if (whileClosed) whileClosed();
  // Cleared at each launch, so that an address set earlier, even by `whileClosed`, does not carry
  // over into the new application.
  Settings::Current().serverUrl.clear();
  mApplication.emplace(EngineOptions{.deterministic = true, .wallClock = kLaunchTime});
  mApplication->StartGame();
}

LaunchTest::StateType LaunchTest::FirstState() {
  Until([] { return static_cast<bool>(states().GameState); });
  return states().CurrentState;
}

void LaunchTest::LaunchIdle() {
  Launch();
  // Set after `Launch` but before the first frame, so that start-up finds it when it chooses a
  // state.
  GameStateManager::Statics().hookState = StateType::Debug;
  Play("until state Debug");
}

void LaunchTest::Register() {
  LaunchIdle();
  GameMain::Instance().OfflineMode = false;
  // Kept across `StartAsNewPlayer` and put back below, whatever that call does to the save.
  const int country = player().Country;
  Jorvel_App_API::StartAsNewPlayer(*Finish(ApiRequest::PostLogin()).record);
  Finish(ApiRequest::PutLoginAck());

  const Completion<> fetched;
  // One completion serves as both callbacks, so the wait ends whichever of them is called.
  ScheduleManager::Instance().StartGetScheduleConnection(false, fetched, fetched);
  Finish(fetched);
  ScheduleManager::Instance().UpdateActiveSchedules();
  Finish(AddressablePseudo::Instance().LoadRemoteCatalog());

  player().Country = country;
  player().OtherFlag.On(Define::OtherFlag::Id::FirstLogined);
  player().mTermsOfServiceVersion = GameMain::Statics().mSettingManifest->terms_of_service_version;
  player().mGDPRAdVersion = GameMain::Statics().mSettingManifest->gdpr_ad_version;
  player().DLResMode = Define::Jorvel::DownloadResourceMode::Compact;
  UserDataManager::Instance().Save();
}

void LaunchTest::DownloadEverythingNeeded() {
  AddressablePseudo& assets = AddressablePseudo::Instance();
  // Copies share one state: the copy given to the subscription ends the wait on this one.
  const Completion<> downloaded;
  assets.DownloadDependenciesAsObservable(assets.FirstDownloadLabels()).Subscribe({.completed = downloaded});
  Finish(downloaded);
}

void LaunchTest::Play(const std::string& script) {
  std::istringstream lines(script);
  // Emptied first, so that the exception carries only the answers to this script.
  mAnswers.str("");
  if (!mDriver.RunScript(lines)) throw std::runtime_error(mAnswers.str());
}

}  // namespace jorvel
