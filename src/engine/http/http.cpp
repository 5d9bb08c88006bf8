#include "engine/http/http.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/http/transfer.h"
#include "engine/scene/agenda.h"
#include "engine/scene/time.h"

namespace jorvel {

std::string_view HttpResponse::Header(std::string_view name) const {
  const auto lower = [](unsigned char c) { return std::tolower(c); };
  for (const auto& [candidate, value] : headers) {
    if (std::ranges::equal(candidate, name, {}, lower, lower)) return value;
  }
  return {};
}

namespace Http {
namespace {

struct Call {
  HttpRequest request;
  Callback<HttpResponse> finished;
  Callback<int64_t, int64_t> progress;
  // Nothing happens to the call in this frame, in which it was sent or aborted.
  int64_t idleFrame = Time::frameCount();
  // It goes to the server at this time, if at all.
  std::optional<double> sendTime = Time::realTime();
  // Set when it is to end without the server's answer, at `failTime`.
  std::optional<HttpOutcome> failure;
  double failTime = 0;
  std::function<void(HttpResponse&)> spoil;
  std::unique_ptr<Transfer> transfer;
  int64_t reportedBytes = 0;

  void Suffer(const HttpFault& fault) {
    const double now = Time::realTime();
    failure = fault.outcome;
    spoil = fault.spoil;
    if (!failure && fault.delay >= request.timeout) failure = HttpOutcome::TimedOut;
    failTime = now + fault.delay;
    if (failure == HttpOutcome::TimedOut) failTime = now + request.timeout;
    if (failure == HttpOutcome::ConnectTimedOut) failTime = now + std::min(request.connectTimeout, request.timeout);

    sendTime = std::min(now + fault.delay, failTime);
    if (failure && !fault.reachesServer) sendTime.reset();
  }

  void Abort() {
    if (failure == HttpOutcome::Aborted) return;
    transfer.reset();
    sendTime.reset();
    failure = HttpOutcome::Aborted;
    failTime = Time::realTime();
    idleFrame = Time::frameCount();
  }

  bool HasEnded() const { return failure ? Time::realTime() >= failTime : transfer && transfer->done(); }

  HttpResponse TakeResponse() const {
    if (!failure) {
      HttpResponse response = transfer->TakeResponse();
      if (spoil && response.outcome == HttpOutcome::Finished) spoil(response);
      return response;
    }
    return {.outcome = *failure, .error = failure == HttpOutcome::Aborted ? "Aborted" : "An injected fault"};
  }
};

class Client : public System {
 public:
  // A transfer moves on only as the frames poll it.
  Client() {
    Agenda::Get().Add("web requests", [this] { return mCalls.empty() ? Agenda::kNothing : 0; });
  }

  std::filesystem::path caFile;
  std::function<HttpFault(const HttpRequest&)> faultInjector;

  RequestId Open(Call call) {
    if (faultInjector) call.Suffer(faultInjector(call.request));
    mCalls.emplace(++mLastId, std::move(call));
    return mLastId;
  }

  void Abort(RequestId id) {
    if (const auto call = mCalls.find(id); call != mCalls.end()) call->second.Abort();
  }

  size_t openCount() const { return mCalls.size(); }

  void Run(Phase phase) override {
    if (phase != Phase::Completions || mCalls.empty()) return;
    // Handlers may send and abort, but only this loop removes a call.
    for (auto entry = mCalls.begin(); entry != mCalls.end();) {
      if (!Advance(entry->second)) {
        ++entry;
        continue;
      }
      const Call call = std::move(entry->second);
      entry = mCalls.erase(entry);
      Guarded(call.finished.owner(), [&call] { call.finished(call.TakeResponse()); });
    }
  }

 private:
  // Whether the call has ended.
  bool Advance(Call& call) {
    if (call.idleFrame == Time::frameCount()) return false;
    if (!call.transfer && call.sendTime && Time::realTime() >= *call.sendTime) {
      call.transfer = std::make_unique<Transfer>(mPool, call.request, caFile);
    }
    if (call.transfer) {
      Pump(*call.transfer);
      if (!call.failure) ReportProgress(call);
    }
    return call.idleFrame != Time::frameCount() && call.HasEnded();
  }

  // A deterministic engine sees each transfer through before the next starts, so the server too gets them in order.
  void Pump(const Transfer& transfer) {
    mPool.Advance();
    while (!transfer.done() && Engine::Current().deterministic()) {
      mPool.Wait();
      mPool.Advance();
    }
  }

  static void ReportProgress(Call& call) {
    const int64_t received = call.transfer->received();
    if (std::exchange(call.reportedBytes, received) == received) return;
    const int64_t total = call.transfer->total();
    Guarded(call.progress.owner(), [&] { call.progress(received, total); });
  }

  ConnectionPool mPool;
  // In the order in which they began.
  std::map<RequestId, Call> mCalls;
  RequestId mLastId = 0;
};

}  // namespace

RequestId Send(HttpRequest request, Callback<HttpResponse> finished, Callback<int64_t, int64_t> progress) {
  return Engine::Get<Client>().Open(
      {.request = std::move(request), .finished = std::move(finished), .progress = std::move(progress)});
}

Task<HttpResponse> Fetch(HttpRequest request, Callback<int64_t, int64_t> progress) {
  // Kept apart from the completion, which would give each waiter a copy of it.
  const auto answer = std::make_shared<HttpResponse>();
  const Completion<> answered;
  Send(
      std::move(request),
      [answer, answered](HttpResponse response) {
        *answer = std::move(response);
        answered.Set();
      },
      std::move(progress));
  co_await answered;
  co_return std::move(*answer);
}

void Abort(RequestId id) {
  if (Client* client = Engine::Find<Client>()) client->Abort(id);
}

size_t OpenRequestCount() {
  const Client* client = Engine::Find<Client>();
  return client ? client->openCount() : 0;
}

void SetCaFile(const std::filesystem::path& file) { Engine::Get<Client>().caFile = file; }

void SetFaultInjector(std::function<HttpFault(const HttpRequest&)> injector) {
  Engine::Get<Client>().faultInjector = std::move(injector);
}

}  // namespace Http
}  // namespace jorvel
