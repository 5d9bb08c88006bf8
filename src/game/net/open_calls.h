// Inside `ApiRequest`: the calls that have no outcome yet, and the one template by which each is started.
#pragma once

#include <deque>

#include "game/net/api_request.h"
#include "game/net/app_server.h"
#include "platform/device/device.h"

namespace jorvel::Jorvel_App_API {

struct CallOptions {
  bool mute = false;
  bool showConnect = true;
  // Waits for an open call of the same name, instead of being refused.
  bool queued = false;
  // Empty for the endpoint's own.
  std::string_view name;
};

struct Call {
  // How far the recovery from the last failure has come. A call that was merely aborted has none of its own.
  enum class Recovery { None, Waiting, Dialog, Acting };

  std::string_view name() const { return options.name.empty() ? wire::EndpointOf(api).name : options.name; }

  AppServer::API api{};
  AppServer::Arguments arguments;
  AppServer::RecordReader read = nullptr;
  CallOptions options;
  Callback<const AppServer::RequestHandle&> succeeded;
  ApiRequest::Failure failed;

  AppServer::Handle handle;
  // False once it has had its outcome, or was forgotten.
  bool open = false;
  Recovery recovery = Recovery::None;
  // The recovery that runs for it.
  Routine routine;
  // The logins that were made for its sake since the player was last asked.
  int silentLogins = 0;
};
using CallPtr = std::shared_ptr<Call>;

class OpenCalls {
 public:
  static OpenCalls& Get();

  // False when it is refused.
  bool Start(const CallPtr& call);
  // Ends the call, without a callback, and makes way for the next of its name.
  void Close(const CallPtr& call);
  void AbortAll();
  void RemoveAll();

  bool IsOpen(std::string_view name) const;
  // In the order of their start, but with a login first.
  const std::vector<CallPtr>& calls() const { return requestList; }

  bool Rebooting = false;
  // The failures since the last success.
  int failedComboCount = 0;

 private:
  void connectionStart(const CallPtr& call);
  void onFinishProc(const CallPtr& call);

  std::vector<CallPtr> requestList;
  std::deque<CallPtr> mQueued;
};

template <class Record>
ApiCall<Record> Refused() {
  ApiResult<Record> result;
  result.error.Code = static_cast<int32_t>(AppServer::State::NOWSENDING);
  ApiCall<Record> outcome;
  outcome.Set(std::move(result));
  return outcome;
}

template <class Record>
Task<> SendOnceStored(Completion<> stored, ApiCall<Record> call, std::function<ApiCall<Record>()> send) {
  co_await stored;
  call.Set(co_await send());
}

// The server hears of the device's ids only once they are on the disk, so that no crash can leave it knowing an id that
// the next run has not. Empty when they are; otherwise `send`, which makes the call again, is made once they are, and
// the call returned gets its outcome.
template <class Record>
std::optional<ApiCall<Record>> OnceIdsAreStored(std::function<ApiCall<Record>()> send) {
  const Completion<> stored = Device::Current().IdsStored();
  if (stored.Ready()) return std::nullopt;
  const ApiCall<Record> call{{}, true};
  Detach(SendOnceStored(stored, call, std::move(send)));
  return call;
}

// `first` sees the handle of a success before the caller hears of it.
template <class Record>
ApiCall<Record> StartCall(AppServer::API api, AppServer::Arguments arguments, ApiRequest::Success<Record> success,
                          ApiRequest::Failure failure, CallOptions options = {},
                          void (*first)(const AppServer::RequestHandle&) = nullptr) {
  ApiCall<Record> outcome;
  const auto succeeded = [=](const AppServer::RequestHandle& handle) {
    const auto record = std::static_pointer_cast<Record>(handle.ResponseObject);
    if (first) first(handle);
    Guarded(success.owner(), [&] { success(*record); });
    outcome.Set({.record = record});
  };
  const auto failed = [=](const ErrorResponse& error) {
    Guarded(failure.owner(), [&] { failure(error); });
    outcome.Set({.error = error});
  };
  outcome.started = OpenCalls::Get().Start(std::make_shared<Call>(Call{.api = api,
                                                                       .arguments = std::move(arguments),
                                                                       .read = AppServer::ReadRecord<Record>,
                                                                       .options = options,
                                                                       .succeeded = succeeded,
                                                                       .failed = failed}));
  return outcome.started ? outcome : Refused<Record>();
}

}  // namespace jorvel::Jorvel_App_API
