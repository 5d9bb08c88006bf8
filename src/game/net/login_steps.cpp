#include "game/net/login_steps.h"

#include "game/ads/apps_flyer_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/net/api_request.h"
#include "game/net/return_to_title.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"

namespace jorvel::Jorvel_App_API {

void NoteComeback(const LoginDevicesResponse& answer, int64_t previousLogin) {
  if (!answer.IsComeback) return;
  Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  player.LastBeforeWelcomeBackLoginTime = previousLogin;
  player.LatestWelcomeBackTime = DateTimeUtil::NowSeconds();
}

void StartAsNewPlayer(const LoginDevicesResponse& answer) {
  Data::UserData& save = Data::UserData::Instance();
  save.ClearAllSave(false);
  save.Load(true);
  save.mPlayer->FriendCode = answer.FriendID;
  save.mPlayer->SupportID = answer.SupportID;
  AppsFlyerManager::ReportRegistration();
  save.mPlayer->UserName = "PL" + answer.FriendID;
  GameMain::Statics().mLastLoginBonusConnectionTime = {};
}

void ForgetSchedules() {
  ScheduleManager::Instance().ClearResponce();
  GameMain::Instance().mBoostRushSchedule = nullptr;
}

void LogInAfterTransfer(std::function<void()> known) {
  const int64_t previousLogin = Data::UserData::Instance().mPlayer->LatestLoginTime;
  const auto loggedIn = [previousLogin, known = std::move(known)](const LoginDevicesResponse& answer) {
    NoteComeback(answer, previousLogin);
    if (!answer.IsNew) return known();
    StartAsNewPlayer(answer);
    ForgetSchedules();
    ApiRequest::PutLoginAck([](const ResponseBase&) { AbandonStateForTitle(); });
  };
  ApiRequest::PostLogin(loggedIn, nullptr, true);
}

}  // namespace jorvel::Jorvel_App_API
