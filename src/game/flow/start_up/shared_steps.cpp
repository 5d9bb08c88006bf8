/*
 * Carries out the steps that several ways into the game have in common: logging a new player's
 * progress, fetching login bonuses, refreshing the catalog and settling what to download. The
 * download functions hang together through the player's `DLResMode`: `ChooseDownloadMode` writes
 * it, `WantedLabels` turns it into labels, and `DownloadSizeOf` measures such labels. The network
 * steps let their callers go on after a failure: missing bonuses change nothing, and a catalog
 * that cannot be fetched is only logged.
 */
#include "game/flow/start_up/shared_steps.h"

#include "engine/text/format.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/res_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/events/login_bonus.h"
#include "game/flow/download/download_screen.h"
#include "game/flow/game_main.h"
#include "game/net/api_request.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/connection_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Define::Jorvel::DownloadResourceMode;

constexpr int kFirstStage = 1001001;

}  // namespace

void LogInstallStep(InstallStep step, bool sendNow) {
  // The install record always passes false, while `sendNow` reaches only the funnel's record.
  // `CountryChosen`, for example, sends step 1001 in both.
  ActionLogManager::Send_installs({.step = static_cast<int>(step)}, false);
  LogFunnelStep(step, sendNow);
}

void LogFunnelStep(InstallStep step, bool sendNow) {
  ActionLogManager::Send_step_new(
      {.step = static_cast<int>(step), .place = ActionLog::FunnelPlace::Title, .stage = {.stage_type = 1}}, sendNow);
}

Task<> FetchLoginBonuses() {
  const auto first = Data::UserData::Instance().mStages->GetPuzzleStageSave(kFirstStage, Define::City::TimeZone::Day);
  // A stage without a save counts as not cleared, and the server is not asked.
  if (!first || !first->IsClear()) co_return;
  const auto bonuses = co_await ApiRequest::GetLoginBonuses();
  // On failure the last response, its time and the save all stay as they were.
  if (!bonuses) co_return;
  GameMain::Statics().mGetLoginBonusResponse = bonuses.record;
  GameMain::Statics().mLastLoginBonusConnectionTime = DateTimeUtil::Now();
  LoginBonuses::AppendDisplayRequests(*bonuses.record);
  Data::UserData::Instance().mConnectionSaves->HearLoginBonuses(*bonuses.record);
  // Comes after `HearLoginBonuses`, so that what the connection saves took from the answer is
  // written too.
  UserDataManager::Instance().Save();
  LoginBonuses::LoginBonusActionLog(*bonuses.record);
}

Task<> RefreshCatalog() {
  AddressablePseudo& assets = AddressablePseudo::Instance();
  co_await WaitWhile([&assets] { return assets.IsBusy(); });
  // One that the server has not confirmed, because it did not answer or answered with a damaged catalog, is asked for
  // again at each call: a call is how the player tries again.
  if (!assets.HasUpdatableCatalog() && assets.HasCurrentCatalog()) co_return;
  try {
    co_await assets.LoadRemoteCatalog();
  } catch (const Cancelled&) {
    // Cancellation must reach the caller; swallowed here, the caller would carry on as after a
    // failed fetch.
    throw;
  } catch (const std::exception& error) {
    // The download asks for it again, and tells the player if that fails too.
    Log::Warning("The catalog could not be fetched: {}", error.what());
  }
}

std::vector<std::string> WantedLabels() {
  const AddressablePseudo& assets = AddressablePseudo::Instance();
  // Every mode but `Full` gets the first download's labels, also `Yet`, when the player has not
  // chosen.
  const bool wantsAll = Data::UserData::Instance().mPlayer->DLResMode == DownloadResourceMode::Full;
  return wantsAll ? assets.GetAllLabels() : assets.FirstDownloadLabels();
}

Completion<int64_t> DownloadSizeOf(std::vector<std::string> labels) {
  const Completion<int64_t> size;
  // The request is handed the same completion that the caller gets back, so the caller waits for
  // the request's own answer.
  ResManager::Instance().GetDownloadSizeAsync(std::move(labels), size);
  return size;
}

std::string DownloadSizeText(int64_t bytes) {
  // Divides by 1024 twice: 5242880 bytes give 5. A negative size is shown as 0.
  return Format(LocalizeManager::GetWording("RESOURCEDL_FIRST_07"),
                static_cast<float>(std::max<int64_t>(bytes, 0)) / 1024 / 1024);
}

void ChooseDownloadMode(DownloadResourceMode mode) {
  using Kind = Data::User::ActiionLogSaves::ResourceDLType;
  Data::UserData& save = Data::UserData::Instance();
  // The mode must be set before `WantedLabels` is called below, which reads it to pick the labels.
  save.mPlayer->DLResMode = mode;
  save.SavePlayerData();
  save.mActionLogSaves->mResourceDLType = mode == DownloadResourceMode::Full ? Kind::Full : Kind::Compact;
  DownloadScreen::SetDownloadInfo(WantedLabels(), GameStateManager::GameStateType::Transition);
}

}  // namespace jorvel
