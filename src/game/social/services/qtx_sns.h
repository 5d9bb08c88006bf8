// One interface to outside social services: sign-in, profiles, posts and achievements. Get a service from
// `SocialManager`, ask `IsEnabled` and `IsOpEnabled`, and call the operation. Its handler, which may be empty, is
// called exactly once: inside the call, or, when the outside party must answer, from a later `Update`. Such requests
// are served one at a time. Main thread only.
#pragma once

#include <any>
#include <deque>
#include <optional>

#include "engine/async/callback.h"
#include "game/social/services/qtx_sns_data.h"
#include "game/social/sns.h"

namespace jorvel {

class Component;
class QTXSNSEventCallback;

// What a service answers a request with. Outside this header's class, so that a header can name a handler with only
// a declaration of it.
struct QTXSNSResponse {
  // One of `QTXSNS::RESULT_SUCCESS`, `RESULT_ERORR` and `RESULT_CANCELED`.
  int result = 0;
  std::string message;
  QTXSNSData detail{};
  // `QTXSNS::SEQ_INVALID` for none.
  int reqseq = 0;

  std::string ToString() const;
};

class QTXSNS {
 public:
  static constexpr int RESULT_SUCCESS = 0;
  static constexpr int RESULT_ERORR = 1;
  static constexpr int RESULT_CANCELED = 2;
  static constexpr int SEQ_INVALID = 0;

  enum class OP_TYPE : int32_t {
    NONE,
    CLEARDATA,
    LOGIN,
    LOGOUT,
    GETUSERINFO,
    GETFRIENDS,
    FETCHUSERIMAGE,
    POSTMESSAGE,
    INVITE,
    UPLOADIMAGE,
    UNLOCKACHIEVEMENT,
    INCREMENTACHIEVEMENT,
    SHOWACHIEVEMENTS,
  };

  // Stopped; ready for the next request; waiting for the answer; about to call the handler.
  enum class STEP { NONE, IDLE, COMM_WAIT, COMM_RESULT };

  using Response = QTXSNSResponse;

  // Gets back the `userdata` of the call.
  using Handler = Callback<const Response&, const std::any&>;

  struct Request {
    int seqno = SEQ_INVALID;
    OP_TYPE type = OP_TYPE::NONE;
    // Real seconds since start-up.
    float timestamp = 0;
    Handler handler;
    std::any userdata;
    std::optional<Response> response;
    std::shared_ptr<QTXSNSEventCallback> eventcb;
    // Asks the outside party. Not before `eventcb` listens, or a quick answer would be missed.
    Callback<> begin;
  };

  QTXSNS() = default;
  QTXSNS(const QTXSNS&) = delete;
  QTXSNS& operator=(const QTXSNS&) = delete;
  virtual ~QTXSNS() = default;

  // For `SocialManager`. The service runs its timed routines on `surrogate`.
  void Init(Ref<Component> surrogate);
  void Start() { ChangeStep(STEP::IDLE); }
  // Queued requests stay, and new ones are refused.
  void Stop() { ChangeStep(STEP::NONE); }
  void Term() { Stop(); }
  virtual void OnResume() {}
  virtual void OnSuspned() {}
  virtual void Update();

  virtual SNS Kind() const = 0;
  virtual bool IsEnabled() const { return false; }
  virtual bool IsOpEnabled(OP_TYPE /*type*/) const { return false; }
  virtual bool IsLogined() const { return false; }
  bool IsNetworking() const { return mStep == STEP::COMM_WAIT; }
  // The next Update has a request to begin, follow or finish.
  bool HasWork() const {
    return mStep == STEP::COMM_WAIT || mStep == STEP::COMM_RESULT || (mStep == STEP::IDLE && !mRequestQueue.empty());
  }

  virtual void ClearData(Handler handler = {}, std::any userdata = {}) = 0;
  virtual void Login(Handler handler = {}, std::any userdata = {}) = 0;
  virtual void Logout(Handler handler = {}, std::any userdata = {}) = 0;
  // An empty id is the player's own. The detail is a `QTXSNSUser`.
  virtual void GetUserInfo(const std::string& userId, Handler handler, std::any userdata = {}) = 0;
  virtual void GetFriends(const std::string& userId, int limit, Handler handler, std::any userdata = {}) = 0;
  virtual void FetchUserImage(const std::string& userId, Handler handler, std::any userdata = {}) = 0;
  virtual void PostMessage(const QTXSNSPostData& data, Handler handler = {}, std::any userdata = {}) = 0;
  virtual void Invite(const QTXSNSPostData& data, Handler handler = {}, std::any userdata = {}) = 0;
  virtual void UploadImage(const QTXSNSPostData& data, Handler handler = {}, std::any userdata = {}) = 0;
  virtual void UnlockAchievement(const std::string& id, Handler handler = {}, std::any userdata = {}) = 0;
  virtual void IncrementAchievement(const std::string& id, int step, Handler handler = {}, std::any userdata = {}) = 0;
  // Answers when the screen has closed. The detail is a `QTXSNSLogout`.
  virtual void ShowAchievements(Handler handler = {}, std::any userdata = {}) = 0;

  // Completes the request that is waiting. False when that is not the one of this number.
  bool ReplyEvent(int seqno, Response response);

  STEP CurrentStep() const { return mStep; }
  // The request being served, or the one just served; else null.
  const Request* CurrentReq() const { return mCurrentReq.get(); }
  int CurrentSeqNo() const { return mCurrentReq ? mCurrentReq->seqno : SEQ_INVALID; }
  OP_TYPE GetOpType() const { return mCurrentReq ? mCurrentReq->type : OP_TYPE::NONE; }

  // One count for all services; never SEQ_INVALID.
  static int FireSeqNo();

 protected:
  virtual std::shared_ptr<QTXSNSEventCallback> CreateEventCallback(int seqno, OP_TYPE type) = 0;
  // Each frame of a wait. There is no time-out: a provider completes every request that it queues.
  virtual void OnWait(float /*waitTime*/) {}

  // The request's number, or SEQ_INVALID while the service is stopped.
  int PushReq(OP_TYPE type, Handler handler, std::any userdata, Callback<> begin);
  // What the handler throws is logged, and goes no further.
  static void CallCallback(const Handler& handler, const Response& response, const std::any& userdata);
  Ref<Component> surrogateComponent() const { return mSurrogateComponent; }

 private:
  void ChangeStep(STEP step) { mStep = step; }
  bool IsTargetCallback(int seqno) const;
  std::shared_ptr<Request> PopReq();
  void BeginNextRequest();
  void FinishRequest();

  std::deque<std::shared_ptr<Request>> mRequestQueue;
  Ref<Component> mSurrogateComponent;
  std::shared_ptr<Request> mCurrentReq;
  STEP mStep = STEP::NONE;
  float _onwaittime = 0;
};

// Listens for the outside party's answer to one request, for as long as that request waits.
class QTXSNSEventCallback {
 public:
  QTXSNSEventCallback(QTXSNS& parent, int seqno) : mParent(parent), mSeqNo(seqno) {}
  virtual ~QTXSNSEventCallback() = default;

  bool EqualsSeqNo(int seqno) const { return seqno == mSeqNo; }
  virtual void Register() {}
  virtual void Unregister() {}

 protected:
  void Reply(QTXSNS::Response response) { mParent.ReplyEvent(mSeqNo, std::move(response)); }

 private:
  QTXSNS& mParent;
  int mSeqNo;
};

}  // namespace jorvel
