/*
 * Connects the `QTXSNS` request queue to the Google Play Games bridge. Sign-in, profile and
 * achievements-screen requests are queued; when one begins, its callback object already listens to
 * the bridge's events and turns the first matching one into a `Reply`. Sign-out, clearing,
 * unlocking and incrementing have their result at once, so they call the handler inside the call
 * and bypass the queue.
 */
#include "game/social/services/qtx_sns_game_services.h"

#include "game/social/services/gpgs_plugin.h"

namespace jorvel {
namespace {

using Response = QTXSNS::Response;

constexpr const char* kNotRequested = "Google Play Game Services not requested";

GooglePlayGameServiceIF& Bridge() { return GPGSPlugin::PluginIF(); }

// A null value becomes empty text instead of the "null" that `ToDump` would write, so an absent id
// can be told by `empty()`. A number is accepted too: 12 becomes "12".
std::string TextAt(const Value& answer, std::string_view key) {
  const Value& value = answer[key];
  return value.IsNull() ? "" : QTXSNSDataExtensions::ToDump(value);
}

// On success the detail carries the id; on failure the id ends the message and the detail stays
// null.
Response AchievementResponse(bool done, const std::string& id, const std::string& failure) {
  return done ? Response{QTXSNS::RESULT_SUCCESS, "", Value(id)} : Response{QTXSNS::RESULT_ERORR, failure + id};
}

// The bridge's answers carry no request's number, so a request takes only the answers of its own kind: the late answer
// of a sign-in that `setup` began, say, completes no request for a profile or for the achievements.
class QTXSNSGooglePlayGameServicesCallback : public QTXSNSEventCallback {
 public:
  using OP_TYPE = QTXSNS::OP_TYPE;

  QTXSNSGooglePlayGameServicesCallback(QTXSNS& parent, int seqno, OP_TYPE type)
      : QTXSNSEventCallback(parent, seqno), mType(type) {}

  // Operations outside these three are not queued by this service and listen to nothing.
  void Register() override {
    GooglePlayGameServiceIF::Events& events = GooglePlayGameServiceIF::events();
    switch (mType) {
      case OP_TYPE::LOGIN:
        return Listen(events.authenticationSucceededEvent, &Self::OnLoginSucceed, events.authenticationFailedEvent);
      case OP_TYPE::GETUSERINFO:
        return Listen(events.loadPlayerSucceededEvent, &Self::OnLoadPlayerSucceed, events.loadPlayerFailedEvent);
      case OP_TYPE::SHOWACHIEVEMENTS:
        return Listen(events.showAchievementsSucceededEvent, &Self::OnShowAchievementsSucceeded,
                      events.showAchievementsFailedEvent);
      default: return;
    }
  }

  void Unregister() override { mSubscriptions.Clear(); }

 private:
  using Self = QTXSNSGooglePlayGameServicesCallback;

  // The listeners hold a bare `this`, so they are kept in `mSubscriptions`, which `Unregister`
  // clears once the request is answered. A failure's text travels in the detail, and the message
  // stays empty.
  template <class Answer>
  void Listen(Event<const Answer&>& succeeded, void (Self::*onSuccess)(const Answer&),
              Event<const std::string&>& failed) {
    mSubscriptions += succeeded.Add([this, onSuccess](const Answer& answer) { (this->*onSuccess)(answer); });
    mSubscriptions += failed.Add([this](const std::string& error) { Reply({QTXSNS::RESULT_ERORR, "", Value(error)}); });
  }

  void OnLoginSucceed(const std::string& result) { Reply({QTXSNS::RESULT_SUCCESS, "", Value(result)}); }

  // A profile without an id counts as an error even though the bridge reported success; the raw
  // answer then goes along as the detail.
  void OnLoadPlayerSucceed(const Value& player) {
    const QTXSNSUser user{TextAt(player, "id"), TextAt(player, "name"), TextAt(player, "gender")};
    if (user.ID.empty()) {
      return Reply({QTXSNS::RESULT_ERORR, "Google Play Game Services get user info response error: no id", player});
    }
    Reply({QTXSNS::RESULT_SUCCESS, "", user});
  }

  void OnShowAchievementsSucceeded(const Value& result) {
    // Compares without regard to case, so a JSON `true` and the string "True" both count, and an
    // empty text does not. The letter is taken as `unsigned char` because `std::tolower` is
    // undefined for negative values.
    const bool logout = std::ranges::equal(TextAt(result, "logout"), std::string_view("true"), {},
                                           [](unsigned char letter) { return std::tolower(letter); });
    Reply({QTXSNS::RESULT_SUCCESS, "", QTXSNSLogout{logout}});
  }

  const OP_TYPE mType;
  Subscriptions mSubscriptions;
};

}  // namespace

std::shared_ptr<QTXSNSEventCallback> QTXSNSGooglePlayGameServices::CreateEventCallback(int seqno, OP_TYPE type) {
  return std::make_shared<QTXSNSGooglePlayGameServicesCallback>(*this, seqno, type);
}

// For a sign-in, coming back without being signed in is an error; for other requests it is a
// success.
Response QTXSNSGooglePlayGameServices::OnBackToGameResult(const Request& request) const {
  return {request.type == OP_TYPE::LOGIN && !IsLogined() ? RESULT_ERORR : RESULT_SUCCESS, "Back to game"};
}

// Relies on the order of `OP_TYPE`: the first range covers `CLEARDATA`, `LOGIN`, `LOGOUT` and
// `GETUSERINFO`, the second the three achievement operations. A value inserted inside either range
// would become enabled as well.
bool QTXSNSGPGSMobile::IsOpEnabled(OP_TYPE type) const {
  return (type >= OP_TYPE::CLEARDATA && type <= OP_TYPE::GETUSERINFO) ||
         (type >= OP_TYPE::UNLOCKACHIEVEMENT && type <= OP_TYPE::SHOWACHIEVEMENTS);
}

bool QTXSNSGPGSMobile::IsLogined() const { return Bridge().isSignedIn(); }

// True means that the handler has already been called with the error, so the caller must return
// without queueing.
bool QTXSNSGPGSMobile::CheckNoLogined(const Handler& handler, const std::any& userdata) const {
  if (IsLogined()) return false;
  CallCallback(handler, {RESULT_ERORR, "Google Play Game Services must logged in"}, userdata);
  return true;
}

// `PushReq` gets copies of the handler and `userdata`, so the originals are still there to report
// the refusal when the service is stopped.
void QTXSNSGPGSMobile::Queue(OP_TYPE type, const Handler& handler, const std::any& userdata, std::string refusal,
                             Callback<> begin) {
  if (PushReq(type, handler, userdata, std::move(begin)) == SEQ_INVALID) {
    CallCallback(handler, {RESULT_ERORR, std::move(refusal)}, userdata);
  }
}

// A sign-in that comes while the first one still waits for its answer is queued, and has that answer.
void QTXSNSGPGSMobile::Login(Handler handler, std::any userdata) {
  if (IsLogined() && !Bridge().isSigningIn())
    return CallCallback(handler, {RESULT_SUCCESS, "Google Play Game Services already logged in"}, userdata);
  // This runs when the request begins, not when it is queued, so `CurrentSeqNo` is then this
  // request's own number.
  Queue(OP_TYPE::LOGIN, handler, userdata, kNotRequested, [this] {
    if (IsEnableSwitching()) SetSpawn(CurrentSeqNo());
    Bridge().authenticate();
  });
}

void QTXSNSGPGSMobile::Logout(Handler handler, std::any userdata) {
  // Read before signing out, as the message depends on the earlier state. Being signed out already
  // is still a success.
  const bool signedIn = IsLogined();
  if (signedIn) Bridge().signOut();
  CallCallback(handler, {RESULT_SUCCESS, signedIn ? "" : "Google Play Game Services already logged out"}, userdata);
}

void QTXSNSGPGSMobile::ClearData(Handler handler, std::any userdata) {
  const bool cleared = Bridge().resetAchievementAll();
  // A default `Response` has result 0, which is `RESULT_SUCCESS`.
  CallCallback(handler, cleared ? Response() : Response{RESULT_ERORR, "Google Play Game Services failed to clear data"},
               userdata);
}

void QTXSNSGPGSMobile::GetUserInfo(const std::string& userId, Handler handler, std::any userdata) {
  if (CheckNoLogined(handler, userdata)) return;
  Queue(OP_TYPE::GETUSERINFO, handler, userdata, "Google+ not requested", [this, userId] { LoadPlayer(userId); });
}

// The bridge refuses when the player has signed out between the call and the request's turn. No
// event follows then, so the request is completed here after half a second; otherwise it would
// wait for good and hold up those behind it.
void QTXSNSGPGSMobile::LoadPlayer(const std::string& userId) {
  constexpr float kFailureDelaySeconds = 0.5f;
  if (Bridge().loadPlayer(userId)) return;
  // The number is taken before the wait, so that a late reply cannot complete a different request:
  // `ReplyEvent` ignores a number that is not being served.
  surrogateComponent()->StartRoutine([this, userId, seqno = CurrentSeqNo()]() -> Task<> {
    co_await WaitRealSeconds(kFailureDelaySeconds);
    ReplyEvent(seqno, {RESULT_ERORR, "Google+ load person failed: " + userId});
  });
}

// There is no sign-in check here; the bridge's return value alone decides between success and
// error.
void QTXSNSGPGSMobile::UnlockAchievement(const std::string& id, Handler handler, std::any userdata) {
  const bool done = Bridge().unlockAchievement(id);
  CallCallback(handler, AchievementResponse(done, id, "Google+ failed unlock achievement: "), userdata);
}

void QTXSNSGPGSMobile::IncrementAchievement(const std::string& id, int step, Handler handler, std::any userdata) {
  const bool done = Bridge().incrementAchievement(id, step);
  CallCallback(handler, AchievementResponse(done, id, "Google Play Game Services failed increment achievement: "),
               userdata);
}

void QTXSNSGPGSMobile::ShowAchievements(Handler handler, std::any userdata) {
  if (CheckNoLogined(handler, userdata)) return;
  Queue(OP_TYPE::SHOWACHIEVEMENTS, handler, userdata, kNotRequested, [this] {
    if (IsEnableSwitching()) SetSpawn(CurrentSeqNo());
    // As with a profile, false means that no event will come. Replying from within `begin` works
    // because the step is already `COMM_WAIT`; the handler is called by the next update.
    if (Bridge().showAchievements()) return;
    // No error, and no detail: the caller just carries on.
    ReplyEvent(CurrentSeqNo(), {RESULT_SUCCESS, "Google Play Game Services failed to invoke achievements."});
  });
}

}  // namespace jorvel
