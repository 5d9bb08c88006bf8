/*
 * Serves a service's requests one at a time, as a step machine driven by `Update`. `PushReq`
 * queues a request; an `IDLE` update takes the oldest, registers its event callback and begins it;
 * `ReplyEvent` stores the answer during `COMM_WAIT`; the next update unregisters, calls the
 * handler and returns to `IDLE`. In `NONE` nothing is begun and `PushReq` refuses.
 */
#include "game/social/services/qtx_sns.h"

#include "engine/scene/component.h"
#include "engine/scene/updates.h"
#include "game/core/lifetime/game_static.h"
#include "game/core/time/date_time_util.h"

namespace jorvel {
namespace {

struct RequestNumbers {
  uint32_t mFireSeqNo = 0;
};

}  // namespace

// A null detail is left out: number 3 with result 0 and message "ok" gives "#3 Result:[0] ok". Any
// other detail follows on a line of its own.
std::string QTXSNSResponse::ToString() const {
  std::string text = fmt::format("#{} Result:[{}] {}", reqseq, result, message);
  if (const Value* value = std::get_if<Value>(&detail); value && value->IsNull()) return text;
  return text + "\r\n" + std::visit([](const auto& data) { return QTXSNSDataExtensions::ToDump(data); }, detail);
}

int QTXSNS::FireSeqNo() {
  uint32_t& last = GameStatic<RequestNumbers>().mFireSeqNo;
  // After 4294967295 the unsigned count wraps to 0, which is `SEQ_INVALID`, so it steps on to 1.
  if (++last == SEQ_INVALID) ++last;
  return static_cast<int>(last);
}

void QTXSNS::Init(Ref<Component> surrogate) {
  mSurrogateComponent = surrogate;
  ChangeStep(STEP::NONE);
}

int QTXSNS::PushReq(OP_TYPE type, Handler handler, std::any userdata, Callback<> begin) {
  if (mStep == STEP::NONE) return SEQ_INVALID;
  const int seqno = FireSeqNo();
  mRequestQueue.push_back(std::make_shared<Request>(Request{
      .seqno = seqno,
      .type = type,
      .timestamp = DateTimeUtil::realtimeSinceStartup(),
      .handler = std::move(handler),
      .userdata = std::move(userdata),
      .eventcb = CreateEventCallback(seqno, type),
      .begin = std::move(begin),
  }));
  // The request is begun by an update, so the surrogate is woken to have one.
  if (mSurrogateComponent) WakeUpdates(*mSurrogateComponent);
  return seqno;
}

std::shared_ptr<QTXSNS::Request> QTXSNS::PopReq() {
  if (mRequestQueue.empty()) return nullptr;
  std::shared_ptr<Request> first = std::move(mRequestQueue.front());
  mRequestQueue.pop_front();
  return first;
}

void QTXSNS::Update() {
  switch (mStep) {
    case STEP::NONE: return;
    case STEP::IDLE: return BeginNextRequest();
    case STEP::COMM_WAIT: return OnWait(DateTimeUtil::realtimeSinceStartup() - _onwaittime);
    case STEP::COMM_RESULT: return FinishRequest();
  }
}

void QTXSNS::BeginNextRequest() {
  mCurrentReq = PopReq();
  if (!mCurrentReq) return;
  // The order matters: `begin` may answer before it returns, and `ReplyEvent` accepts that answer
  // only with the step already at `COMM_WAIT`.
  mCurrentReq->eventcb->Register();
  ChangeStep(STEP::COMM_WAIT);
  _onwaittime = DateTimeUtil::realtimeSinceStartup();
  mCurrentReq->begin();
}

// Runs in an update after the reply, so the handler is not called from inside the event that
// brought the answer. A request that the handler pushes is queued and begins in a later update.
void QTXSNS::FinishRequest() {
  const std::shared_ptr<Request> request = mCurrentReq;
  request->eventcb->Unregister();
  CallCallback(request->handler, request->response.value(), request->userdata);
  ChangeStep(STEP::IDLE);
}

bool QTXSNS::IsTargetCallback(int seqno) const { return mCurrentReq && mCurrentReq->eventcb->EqualsSeqNo(seqno); }

bool QTXSNS::ReplyEvent(int seqno, Response response) {
  // A second answer must not call the handler again.
  if (mStep != STEP::COMM_WAIT || !IsTargetCallback(seqno)) return false;
  response.reqseq = seqno;
  mCurrentReq->response = std::move(response);
  ChangeStep(STEP::COMM_RESULT);
  return true;
}

void QTXSNS::CallCallback(const Handler& handler, const Response& response, const std::any& userdata) {
  Guarded(handler.owner(), [&] { handler(response, userdata); });
}

}  // namespace jorvel
