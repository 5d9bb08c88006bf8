/*
 * Answers each operation of the empty provider with an error, and completes requests that sent the
 * player into another program. For the second, SetSpawn notes the request's number, OnResume
 * raises a flag, and the next Update replies with OnBackToGameResult. The reply goes out only
 * while the noted request is still the current one.
 */
#include "game/social/services/qtx_sns_none.h"

namespace jorvel {

std::shared_ptr<QTXSNSEventCallback> QTXSNSNone::CreateEventCallback(int seqno, OP_TYPE /*type*/) {
  return std::make_shared<QTXSNSEventCallback>(*this, seqno);
}

// The operation's name starts the message, so a declined Login answers RESULT_ERORR with "Login
// not immplemented".
void QTXSNSNone::Decline(std::string_view operation, const Handler& handler, const std::any& userdata) {
  CallCallback(handler, {RESULT_ERORR, std::string(operation) + " not immplemented"}, userdata);
}

void QTXSNSNone::ClearData(Handler handler, std::any userdata) { Decline("ClearData", handler, userdata); }

void QTXSNSNone::Login(Handler handler, std::any userdata) { Decline("Login", handler, userdata); }

void QTXSNSNone::Logout(Handler handler, std::any userdata) { Decline("Logout", handler, userdata); }

void QTXSNSNone::GetUserInfo(const std::string&, Handler handler, std::any userdata) {
  Decline("GetUserInfo", handler, userdata);
}

void QTXSNSNone::GetFriends(const std::string&, int, Handler handler, std::any userdata) {
  Decline("GetFriends", handler, userdata);
}

void QTXSNSNone::FetchUserImage(const std::string&, Handler handler, std::any userdata) {
  Decline("FetchUserImage", handler, userdata);
}

void QTXSNSNone::PostMessage(const QTXSNSPostData&, Handler handler, std::any userdata) {
  Decline("PostMessage", handler, userdata);
}

void QTXSNSNone::Invite(const QTXSNSPostData&, Handler handler, std::any userdata) {
  Decline("Invite", handler, userdata);
}

void QTXSNSNone::UploadImage(const QTXSNSPostData&, Handler handler, std::any userdata) {
  Decline("UploadImage", handler, userdata);
}

void QTXSNSNone::UnlockAchievement(const std::string&, Handler handler, std::any userdata) {
  Decline("UnlockAchievement", handler, userdata);
}

void QTXSNSNone::IncrementAchievement(const std::string&, int, Handler handler, std::any userdata) {
  Decline("IncrementAchievement", handler, userdata);
}

void QTXSNSNone::ShowAchievements(Handler handler, std::any userdata) {
  Decline("ShowAchievements", handler, userdata);
}

void QTXSNSAppSwitcher::SetSpawn(int seqno) {
  // A return from before this request must not complete it, so the flag starts again from false.
  backtogame = false;
  spawnSeqNo = seqno;
}

void QTXSNSAppSwitcher::Update() {
  QTXSNSNone::Update();
  if (!IsEnableSwitching() || spawnSeqNo == SEQ_INVALID || !backtogame) return;
  // The number is taken out before the reply, so one return answers at most once, even if the
  // handler starts another request.
  const int seqno = std::exchange(spawnSeqNo, SEQ_INVALID);
  // Another number means that the noted request is no longer current; the return then completes
  // nothing.
  if (seqno == CurrentSeqNo()) ReplyEvent(seqno, OnBackToGameResult(*CurrentReq()));
}

}  // namespace jorvel
