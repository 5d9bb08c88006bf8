#include "game/net/failure_flow.h"

#include "engine/async/wait.h"
#include "engine/base/enum_names.h"
#include "game/core/define/flags.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/title/server_account_notice.h"
#include "game/flow/title/server_database_notices.h"
#include "game/master/master_tables.h"
#include "game/master/network_error_datas.h"
#include "game/net/login_steps.h"
#include "game/net/popups/network_error_popup.h"
#include "game/net/popups/server_state_popups.h"
#include "game/net/return_to_title.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/ui/wording/localize_manager.h"
#include "platform/settings.h"

namespace jorvel::Jorvel_App_API {
namespace {

using Kind = ApiRequest::FailedDialogType;
using Recovery = Call::Recovery;
using Key = AddressableKeyEnum;
using Rule = NetworkErrorDatas::NetworkErrorData;

// So many failures in a row are met with a silent login, before the player is asked.
constexpr int kSilentFailures = 10;
// How often one such login is tried.
constexpr int kLoginAttempts = 3;
// In real time, as the game may be paused behind the dialog.
constexpr double kLoginBusyPause = 0.5;
constexpr double kResendPause = 0.1;
// The rule's kind for a full disk of the server's.
constexpr std::string_view kDiskFullKind = "DiskFull";
// The result of a call whose failure goes to its caller. As a success, it is neither counted nor resent.
constexpr int32_t kReported = 299;

struct Verdict {
  Kind kind = Kind::Retry;
  ErrorResponse error;
  // The rule's own words for it, with the code.
  std::string explanation;
};

const std::vector<CallPtr>& Calls() { return OpenCalls::Get().calls(); }

bool Matches(const Rule& rule, const AppServer::RequestHandle& handle, const ErrorResponse& error) {
  const auto text = [](std::string_view wanted, std::string_view actual) { return wanted == "-1" || wanted == actual; };
  const auto number = [](int32_t wanted, int32_t actual) { return wanted == -1 || wanted == actual; };
  return text(rule.ApiName, handle.CallMethodName) && text(rule.CallOption, handle.CallOption) &&
         text(rule.SceneName, EnumName(GameStateManager::Instance().CurrentState)) &&
         number(rule.NetworkErrorCode, handle.Result) && number(rule.ServerErrorCode, error.Code);
}

// A name that is no kind counts as Retry, which leaves the player both ways out.
Kind KindNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, Kind> kKinds[] = {
      {"None", Kind::None},           {"ReLogin", Kind::ReLogin},         {"MuteLogin", Kind::MuteLogin},
      {"VersionUp", Kind::VersionUp}, {"Maintenance", Kind::Maintenance}, {"Reboot", Kind::Reboot}};
  for (const auto& [text, kind] : kKinds) {
    if (text == name) return kind;
  }
  return Kind::Retry;
}

Verdict Judge(const AppServer::RequestHandle& handle) {
  Verdict verdict;
  verdict.error.Code = handle.Result;
  if (const auto* answer = dynamic_cast<const ErrorResponse*>(handle.ResponseObject.get())) verdict.error = *answer;

  const auto table = Masters().mNetworkErrorDatas;
  if (!table) return verdict;
  const auto rule = std::ranges::find_if(table->datas, [&](auto& row) { return Matches(row, handle, verdict.error); });
  if (rule == table->datas.end()) return verdict;

  verdict.kind = KindNamed(rule->DialogType);
  // The save's notice tells of the player's own full disk; any other server's is only a server that cannot answer.
  if (rule->DialogType == kDiskFullKind) {
    verdict.kind = ApiRequest::IsOwnDiskFull(verdict.error) ? Kind::None : Kind::Retry;
  }
  if (const std::string words = rule->LocalizedMessage(); !words.empty()) {
    const std::string code =
        LocalizeManager::GetWording("SYSTEM_ERRORCODE_FORMAT1") + std::to_string(verdict.error.Code);
    verdict.error.Message = verdict.explanation = words + "\n" + code;
  }
  return verdict;
}

Key NetworkErrorDialog(int retries) {
  const bool known = Data::UserData::Instance().mPlayer->OtherFlag.IsOn(Define::OtherFlag::Id::FirstLogined);
  if (!known) return Key::NetworkErrorFirstPopup;
  return retries < ApiRequest::ShowRebootRetryCount ? Key::NetworkErrorPopup : Key::NetworkErrorRebootPopup;
}

// The words of that dialog when the server's own data failed the call, which say nothing of the connection.
const char* ServerDataFaultBody(Key dialog) {
  if (dialog == Key::NetworkErrorFirstPopup) return "NETWORK_SERVER_DATA_FIRST_BODY";
  return dialog == Key::NetworkErrorRebootPopup ? "NETWORK_SERVER_DATA_REBOOT_BODY" : "NETWORK_SERVER_DATA_BODY";
}

// Shows it above every screen and the fade. False when it could not be shown, or was destroyed.
template <class Popup>
Task<bool> ShowInFront(Key key, std::function<void(Popup&)> init) {
  const Ref<PopupManager> popups = PopupManager::Instance();
  const Ref<Transform> parent = popups->transform().parent();
  const int siblingIndex = popups->transform().siblingIndex();

  Task<PopupResult> shown = popups->ShowAndWait<Popup>(key, PopupManager::CloseType::Back, [init](Popup& popup) {
    popup.IsEnableBackFilterButton = false;
    init(popup);
  });
  popups->ChangeCanvas("UI Root/FrontCanvas");
  const PopupResult result = co_await shown;
  if (popups && parent) popups->ChangeCanvas(*parent, siblingIndex);
  co_return result != PopupResult::Failed;
}

Task<Kind> ShowNetworkError(AppServer::Handle handle, Verdict verdict) {
  const auto retry = std::make_shared<bool>(false);
  const Key key = NetworkErrorDialog(handle->RetryCount);
  const bool shown = co_await ShowInFront<NetworkErrorPopup>(key, [=](NetworkErrorPopup& popup) {
    popup.InitPopup(handle->RetryCount, [retry] { *retry = true; }, nullptr);
    // The request went nowhere because the built-in server did not start, whose notice has said why.
    if (ServerDatabaseNotices::IsUnusable()) {
      popup.SetWords(LocalizeManager::GetWording("SYSTEM_SERVER_DATA_UNUSABLE_TITLE"),
                     LocalizeManager::GetWording("SYSTEM_SERVER_DATA_UNUSABLE_NO_SERVER"));
      return;
    }
    // The server's own data failed it, which no connection is to blame for.
    if (verdict.error.Code == Jorvel_App_API::ErrorCode::kServerDataFault) {
      popup.SetWords(LocalizeManager::GetWording("NETWORK_SERVER_DATA_ERROR"),
                     LocalizeManager::GetWording(ServerDataFaultBody(key)));
    }
    popup.SetWarning(verdict.explanation);
  });
  if (!shown) co_return Kind::None;
  if (!*retry) co_return Kind::Reboot;
  ++handle->RetryCount;
  co_return verdict.kind;
}

// Gives what is to be done now that the dialog has gone.
Task<Kind> AskPlayer(CallPtr call, Verdict verdict) {
  co_await WaitWhile(IsFailureDialogShowing);
  call->recovery = Recovery::Dialog;
  call->silentLogins = 0;

  Kind next = Kind::Reboot;
  if (verdict.kind == Kind::VersionUp) {
    co_await ShowInFront<AppUpdatePopup>(Key::AppUpdatePopup, [](auto& popup) { popup.InitPopup(false, nullptr); });
  } else if (verdict.kind == Kind::Maintenance) {
    GameMain::Instance().MaintenanceMessage = verdict.error.Message;
    co_await ShowInFront<MaintenancePopup>(Key::GotoTitleMaintenancePopup,
                                           [](auto& popup) { popup.InitPopup(nullptr); });
  } else {
    next = co_await ShowNetworkError(call->handle, verdict);
  }

  // One answer serves the calls that failed meanwhile, too: they are resent with this one.
  call->recovery = Recovery::Acting;
  for (const CallPtr& other : Calls()) {
    if (other->recovery != Recovery::Waiting) continue;
    other->routine.Stop();
    other->recovery = Recovery::None;
  }
  co_return next;
}

// One after another, in their order. It stops at a failure, whose own recovery takes over the rest.
Task<> ResendFailedCalls() {
  for (const CallPtr& call : std::vector(Calls())) {
    const AppServer::Handle handle = call->handle;
    if (!call->open || call->recovery != Recovery::None || !handle->IsDone()) continue;
    AppServer::Retry(handle);
    co_await WaitRealSeconds(kResendPause);
    co_await WaitUntil([&] { return handle->IsDone(); });
    if (!handle->IsSuccess()) co_return;
  }
}

void Reboot() {
  OpenCalls::Get().Rebooting = true;
  OpenCalls::Get().failedComboCount = 0;
  AbandonStateForTitle();
}

Task<> Report(CallPtr call, ErrorResponse error) {
  co_await NextFrame();
  call->handle->Result = kReported;
  co_await ResendFailedCalls();

  if (error.Code == ApiRequest::MAINTENANCE_CODE) {
    GameMain::Instance().RequestMaintenancePopup = true;
    GameMain::Instance().MaintenanceMessage = error.Message;
  }
  OpenCalls::Get().Close(call);
  call->failed(error);
}

// Such a login is resent first, with the other calls.
bool IsLoginQueued() {
  return std::ranges::any_of(Calls(), [](const CallPtr& call) {
    return call->name() == ApiRequest::POSTLOGIN_METHODNAME && !call->handle->IsSuccess();
  });
}

// Gives Retry once there is a session, Reboot when the server has made a new player or suspended the account, and
// ReLogin when it cannot log in.
Task<Kind> LogInSilently() {
  for (int attempt = 0; attempt < kLoginAttempts;) {
    const int64_t previousLogin = Data::UserData::Instance().mPlayer->LatestLoginTime;
    const bool hasLoggedInBefore =
        Data::UserData::Instance().mPlayer->OtherFlag.IsOn(Define::OtherFlag::Id::FirstLogined);
    const auto login = ApiRequest::PostLogin(nullptr, nullptr, true);
    if (!login) {
      co_await WaitRealSeconds(kLoginBusyPause);
      if (IsLoginQueued()) co_return Kind::Retry;
      continue;
    }
    ++attempt;
    const auto answer = co_await login;
    // The title tells a suspended player so, and goes no further.
    if (!answer && answer.error.Code == ApiRequest::BAN_CODE) co_return Kind::Reboot;
    if (!answer) continue;

    NoteComeback(*answer.record, previousLogin);
    // The title tells of a save kept for the new account, and of an account that went to another device.
    if (answer->IsNew) co_await KeepSaveForNewAccount(*answer.record, hasLoggedInBefore);
    ForgetSchedules();
    // So does the title settle an account that is not the save's, and tell of ids that the save took.
    const bool forTitle = StandingOfTheSave() != AccountStanding::Own || ServerAccountNotice::IsMarked();
    co_return answer->IsNew || forTitle ? Kind::Reboot : Kind::Retry;
  }
  co_return Kind::ReLogin;
}

Task<> closeFailedPopup(CallPtr call, Verdict verdict) {
  Kind kind = verdict.kind;
  while (kind != Kind::Reboot) {
    const bool loginQueued = IsLoginQueued();
    // Those that this failure aborted must have ended before they can be sent again.
    co_await WaitUntil([] { return std::ranges::all_of(Calls(), [](auto& open) { return open->handle->IsDone(); }); });
    if (kind == Kind::None) co_return co_await Report(call, verdict.error);
    if (kind == Kind::Retry || loginQueued) {
      call->recovery = Recovery::None;
      co_return co_await ResendFailedCalls();
    }

    ++call->silentLogins;
    kind = co_await LogInSilently();
    if (kind == Kind::ReLogin) kind = co_await AskPlayer(call, {Kind::ReLogin, verdict.error, verdict.explanation});
  }
  Reboot();
}

Task<> Recover(CallPtr call, bool nextFrame) {
  call->recovery = Recovery::Waiting;
  if (nextFrame) co_await NextFrame();
  co_await WaitWhile(IsFailureDialogShowing);
  OpenCalls& open = OpenCalls::Get();
  if (open.Rebooting) co_return open.Close(call);

  call->recovery = Recovery::Acting;
  Verdict verdict = Judge(*call->handle);
  ++open.failedComboCount;
  if (verdict.kind == Kind::ReLogin && open.failedComboCount <= kSilentFailures) verdict.kind = Kind::MuteLogin;
  // A login that succeeds starts that count again, even if the call is then refused as before.
  if (verdict.kind == Kind::MuteLogin && call->silentLogins >= kSilentFailures) verdict.kind = Kind::ReLogin;

  if (verdict.kind != Kind::None && verdict.kind != Kind::MuteLogin) verdict.kind = co_await AskPlayer(call, verdict);
  co_await closeFailedPopup(call, verdict);
}

}  // namespace

bool ApiRequest::IsOwnDiskFull(const ErrorResponse& error) {
  return error.Code == DISK_FULL_CODE && Settings::Current().HasLocalServer();
}

bool IsFailureDialogShowing() {
  return std::ranges::count(Calls(), Recovery::Dialog, &Call::recovery) > 0 ||
         (PopupManager::HasInstance() && PopupManager::Instance().IsDisplayConnectionErrorPopup());
}

void showFailedPopup(const CallPtr& call) { call->routine = GameMain::Instance().StartRoutine(Recover(call, false)); }

void waitAndShowFailedPopup(const CallPtr& call) {
  call->routine = GameMain::Instance().StartRoutine(Recover(call, true));
}

}  // namespace jorvel::Jorvel_App_API
