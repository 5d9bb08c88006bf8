// The version check and the login.
#include "game/actionlog/action_log_manager.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/ads/notification_manager.h"
#include "game/core/define/jorvel.h"
#include "game/flow/game_main.h"
#include "game/native/qtx_native.h"
#include "game/net/login_steps.h"
#include "game/net/open_calls.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/connection_saves.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"

namespace jorvel::Jorvel_App_API {
namespace {

using Flag = Define::OtherFlag::Id;
using CheckResult = ApiRequest::VERSIONCHECKRESULT;

// Counted in characters, not bytes, by `Shortened`.
constexpr size_t kLongestOSVersion = 45;

// The first characters of UTF-8 text.
std::string Shortened(std::string text, size_t characters) {
  // A continuation byte (10xxxxxx) stops at the first test, so the countdown moves only on a byte
  // that begins a character. With "aéb" and 2, 'a' leaves 1 and the lead byte of 'é' leaves 0; its
  // second byte is skipped, and 'b' is found, which gives "aé". The cut thus never splits a
  // character, and a shorter text is left whole.
  const auto beginsOneTooMany = [&](char byte) { return (byte & 0xC0) != 0x80 && characters-- == 0; };
  text.erase(std::ranges::find_if(text, beginsOneTooMany), text.end());
  return text;
}

std::vector<HeardLoginBonus> HeardLoginBonuses() {
  std::vector<HeardLoginBonus> heard;
  for (const auto& bonus : TheSave().mConnectionSaves->mHeardLoginBonuses) {
    heard.push_back({bonus.GroupID, bonus.ValidAt, bonus.GrantedIdx, bonus.HeardAt});
  }
  return heard;
}

// The body is settled here. `AppServer::Retry` sends the same text again with only the session
// header renewed, so a change in the save or the settings reaches the server with the next
// `PostLogin`. The advertising id goes out as an empty string unless GDPR_Advertisement is on.
LoginDevicesRequest MakeLoginRequest() {
  std::string commonMembers = ActionLogManager::MakeJson_BaseSet_full();
  const Data::User::Player& player = ThePlayer();
  return {.Uuid = QTXNative::getInstallationUUID(),
          .DeviceName = QTXNative::getDeviceModel(),
          .OS = std::string(ApiRequest::osName),
          .OSVersion = Shortened(QTXNative::getOSVersion(), kLongestOSVersion),
          .ApplicationVersion = Define::Jorvel::SrvVersion,
          .NotificationToken = NotificationManager::NotificationToken(),
          .CountryID = player.Country,
          .Cc = player.CountryCode(),
          .DeviceCc = QTXNative::getCountryCode(),
          .AppName = ActionLogManager::AppName(),
          .StoreName = std::string(ActionLogManager::storename),
          .DeviceLanguage = QTXNative::getLanguageCode(),
          .StoreCurrencyCode = Data::UserData::Instance().mActionLogSaves->m_Store_CurrencyCode_Google,
          .DauFlagBody = std::move(commonMembers),
          .IDFA = player.OtherFlag.IsOn(Flag::GDPR_Advertisement) ? GameMain::Statics().AdInfo.Id : "",
          .AppsFlyerID = AppsFlyerManager::Instance().GetAppsFlyerID(),
          .HeardLoginBonuses = HeardLoginBonuses()};
}

void OnLoggedIn(const AppServer::RequestHandle& handle) {
  // The cast is unchecked, so this may only run for an answer that was read as the login's own
  // record, never for an `ErrorResponse`.
  const auto& answer = static_cast<const LoginDevicesResponse&>(*handle.ResponseObject);
  ActionLogManager::Instance().NeedLoginRequest = false;
  // Without the header IsReview keeps its value; with it, anything but "review" turns it off.
  if (const std::string_view environment = handle.Response.Header(wire::kEnvironmentHeader); !environment.empty()) {
    GameMain::Statics().IsReview = environment == "review";
  }
  // Requests built or resent from here on carry this session, including calls that failed under
  // the old one.
  AppServer::Statics().JorvelSessionId = answer.SessionID;

  Data::User::Player& player = ThePlayer();
  // `LogInSilently` reads the previous time before it calls `PostLogin`, because it is overwritten
  // here.
  player.LatestLoginTime = answer.ServerTime;
  // Until this is on, a failure shows the player the first-time network dialog.
  player.OtherFlag.On(Flag::FirstLogined);
  // A suspension that has been lifted is over, and the title must not stop the player for it.
  player.OtherFlag.Off(Flag::BAN);
  // This only ever turns the flag off. The next login request then has an empty IDFA.
  if (answer.IsPrivacyDelete) player.OtherFlag.Off(Flag::GDPR_Advertisement);
  HearWhoseAccount(answer);
  CompareWithWhatTheServerShows(answer);
}

CheckResult NoteServerState(const ApiResult<VersionCheckResponse>& answer) {
  GameMain& game = GameMain::Instance();
  // Only this error stands for maintenance. Its message is stored along with the request for the
  // popup that shows it.
  if (!answer && answer.error.Code == ApiRequest::MAINTENANCE_CODE) {
    game.MaintenanceMessage = answer.error.Message;
    game.RequestMaintenancePopup = true;
    return CheckResult::MAINTENANCE;
  }
  // Any other failure, such as a timeout, counts as a current version: it clears both popup
  // requests below and gives NONE.
  const int32_t status = answer ? answer->Status : VersionCheckResponse::kCurrent;
  if (status == VersionCheckResponse::kUpdateOffered || status == VersionCheckResponse::kUpdateRequired) {
    game.RequestAppUpdatePopup = true;
    // Both statuses ask for the popup, but only an offered update leaves the running version
    // supported.
    game.IsSupportVersion = status == VersionCheckResponse::kUpdateOffered;
    return CheckResult::NEED_VERSIONUP;
  }
  game.RequestMaintenancePopup = game.RequestAppUpdatePopup = false;
  return CheckResult::NONE;
}

}  // namespace

Task<CheckResult> ApiRequest::VersionCheck(Callback<CheckResult> finished) {
  const auto call = GetVersionCheck(nullptr, nullptr, true);
  // A check that was refused has learnt nothing, and leaves the flags alone.
  const CheckResult result = call ? NoteServerState(co_await call) : CheckResult::NONE;
  // The flags are already set when the callback runs, and it runs for a refused check too.
  finished(result);
  co_return result;
}

ApiCall<LoginDevicesResponse> ApiRequest::PostLogin(Success<LoginDevicesResponse> success, Failure failure, bool mute) {
  if (Rebooting()) return Refused<LoginDevicesResponse>();
  // A new id is made here, and written behind the frame.
  QTXNative::getInstallationUUID();
  // When this gives a call, that call is returned and nothing is sent here. The lambda holds
  // copies of the callbacks, so it can start the login over after this method has returned.
  if (const auto waiting = OnceIdsAreStored<LoginDevicesResponse>([=] { return PostLogin(success, failure, mute); })) {
    return *waiting;
  }
  const LoginDevicesRequest request = MakeLoginRequest();
  // The save takes the id and app name from the request itself, so that both hold the same values.
  ThePlayer().Uuid = request.Uuid;
  ThePlayer().AppName = request.AppName;

  const auto failed = [failure](const ErrorResponse& error) {
    // The flag follows the latest failure: on for BAN_CODE, off for every other code. It is set
    // before the caller's callback, which can then read it.
    ThePlayer().OtherFlag.Set(Flag::BAN, error.Code == BAN_CODE);
    failure(error);
  };
  return StartCall(AppServer::API::POSTLOGIN, {.body = AppServer::ReflectionJsonPerser(request)}, success, failed,
                   {.mute = mute}, OnLoggedIn);
}

}  // namespace jorvel::Jorvel_App_API
