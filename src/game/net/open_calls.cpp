/*
 * Keeps the list of open calls and decides what the end of one does to the others. Start lets one
 * call of a name be open at a time, and its handle reports back to onFinishProc. Success closes
 * the call and runs its callback; a failure may abort the rest and goes to showFailedPopup with
 * the call still open. Close frees the name and starts a call waiting for it.
 */
#include "game/net/open_calls.h"

#include "engine/codec/json.h"
#include "game/core/lifetime/game_static.h"
#include "game/net/connecting_panel.h"
#include "game/net/failure_flow.h"

namespace jorvel::Jorvel_App_API {
namespace {

using AppServer::State;

bool IsLogin(const Call& call) { return call.name() == ApiRequest::POSTLOGIN_METHODNAME; }

// Calls that run in the background must not disturb those that the player waits for.
bool AbortsOthers(const Call& call, bool wasSent) {
  if (call.name() == ApiRequest::POSTACTIONLOG_METHODNAME) return false;
  // The exception needs the call to have been sent: the same mute call failing within Start still
  // aborts the rest.
  return !(wasSent && call.options.mute && call.name() == ApiRequest::PUTMEIDFA_METHODNAME);
}

// After a broken or garbled answer, the resend asks for its connection not to be kept.
void AskToCloseConnection(HttpHeaders& headers) {
  std::erase_if(headers, [](const auto& header) { return header.first == "Connection"; });
  headers.emplace_back("Connection", "Close, TE");
}

}  // namespace

OpenCalls& OpenCalls::Get() { return GameStatic<OpenCalls>(); }

bool OpenCalls::IsOpen(std::string_view name) const {
  return std::ranges::any_of(requestList, [&](const CallPtr& call) { return call->name() == name; });
}

bool OpenCalls::Start(const CallPtr& call) {
  if (Rebooting) return false;
  if (IsOpen(call->name())) {
    if (call->options.queued) mQueued.push_back(call);
    return call->options.queued;
  }

  call->handle = AppServer::Send(call->api, std::exchange(call->arguments, {}), call->read);
  call->handle->CallMethodName = call->name();
  if (call->options.mute) call->handle->CallOption = ApiRequest::MUTE_STRING;
  // A weak pointer, because the call holds the handle and the handle holds this callback: a shared
  // one would keep them alive in a circle. The open check drops a finish that arrives after Close.
  call->handle->OnFinished = [this, weak = std::weak_ptr(call)](AppServer::RequestHandle&) {
    if (const CallPtr finished = weak.lock(); finished && finished->open) onFinishProc(finished);
  };
  connectionStart(call);

  if (call->handle->IsDone()) {
    if (AbortsOthers(*call, false)) AbortAll();
    waitAndShowFailedPopup(call);
  }
  return true;
}

void OpenCalls::connectionStart(const CallPtr& call) {
  call->open = true;
  requestList.insert(IsLogin(*call) ? requestList.begin() : requestList.end(), call);
  if (!call->options.showConnect) return;
  if (const auto panel = ApiRequest::ConnectingPanel()) panel->Show(ConnectingPanel::ConnectType::ApiRequest);
}

void OpenCalls::onFinishProc(const CallPtr& call) {
  AppServer::RequestHandle& handle = *call->handle;
  if (handle.IsSuccess()) {
    failedComboCount = 0;
    // Closed first, so that the callback may make the same call again.
    Close(call);
    return call->succeeded(handle);
  }
  // The recovery from the failure that aborted it sends it again.
  if (handle.Is(State::ABORTED)) return;

  if (AbortsOthers(*call, true)) AbortAll();
  if (handle.Is(State::ERROR) || handle.Is(State::JSONERROR)) AskToCloseConnection(handle.Request.headers);
  showFailedPopup(call);
}

void OpenCalls::Close(const CallPtr& call) {
  call->open = false;
  std::erase(requestList, call);

  const auto next = std::ranges::find(mQueued, call->name(), &Call::name);
  if (next == mQueued.end()) return;
  // Taken out of the queue before Start, which may add to it. Others of that name wait until this
  // one closes. After a success, this runs before the finished call's own callback.
  const CallPtr waiting = std::move(*next);
  mQueued.erase(next);
  Start(waiting);
}

void OpenCalls::AbortAll() {
  for (const CallPtr& call : requestList) {
    if (!IsLogin(*call)) AppServer::Abort(*call->handle);
  }
}

void OpenCalls::RemoveAll() {
  AbortAll();
  // Emptied before the loop, or Close would start the waiting calls.
  mQueued.clear();
  // Goes over a copy, since Close erases from requestList. A login still in flight stays open, as
  // AbortAll passed over it too.
  for (const CallPtr& call : std::vector(requestList)) {
    if (IsLogin(*call) && !call->handle->IsDone()) continue;
    call->routine.Stop();
    Close(call);
  }
}

bool ApiRequest::Rebooting() { return OpenCalls::Get().Rebooting; }

void ApiRequest::SetRebooting(bool rebooting) { OpenCalls::Get().Rebooting = rebooting; }

int ApiRequest::ConnectionCount() {
  // Failed and aborted calls stay listed until they are closed, so they count here.
  const auto unsettled = [](const CallPtr& call) { return !call->handle->IsSuccess(); };
  return static_cast<int>(std::ranges::count_if(OpenCalls::Get().calls(), unsettled));
}

void ApiRequest::AbortAllConnection() { OpenCalls::Get().AbortAll(); }

void ApiRequest::RemoveAllConnection() { OpenCalls::Get().RemoveAll(); }

Ref<jorvel::ConnectingPanel> ApiRequest::ConnectingPanel() {
  struct Cache {
    Ref<jorvel::ConnectingPanel> connectingPanel;
  };
  Ref<jorvel::ConnectingPanel>& panel = GameStatic<Cache>().connectingPanel;
  // A panel that was not found is looked for again on the next call, and the caller has to expect
  // an empty result.
  if (panel) return panel;
  if (const auto object = SceneObject::Find("UI Root/FrontCanvas/ConnectingPanel")) {
    panel = object->GetComponent<jorvel::ConnectingPanel>();
  }
  return panel;
}

std::string ApiRequest::makeJsonString(std::span<const std::string> pairs) {
  Value::Map members;
  // Names and values alternate. A last name without a value is left out: five strings give two
  // members.
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) members.push_back({pairs[i], pairs[i + 1]});
  return WriteJson(members);
}

}  // namespace jorvel::Jorvel_App_API
