/*
 * Carries one API call from its endpoint row to a finished handle. `Send` builds the request and
 * `Attempt` passes it to `Http`; when the answer comes, `Finish` stores the record and the result
 * code in the handle and then calls OnFinished. A retry goes through `Attempt` again with the same
 * handle and request, renewing only the session header. The session, the timeout and the
 * encryption switches are shared through `Statics()`. Busy marks are kept apart from the handles:
 * `Send` only reads them, and `SetConnecting` changes them.
 */
#include "game/net/app_server.h"

#include "engine/async/wait.h"
#include "engine/base/enum_names.h"
#include "game/core/containers/thread_safe.h"
#include "game/core/define/jorvel.h"
#include "game/core/define/jorvel_settings.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/native/qtx_native.h"
#include "game/save/files/crypt_utils.h"

namespace jorvel::AppServer {
namespace {

using Jorvel_App_API::ErrorResponse;
using Jorvel_App_API::ResponseBase;

struct BusyEndpoints {
  ThreadSafeDictionary<API, bool> mConnectFlags;
};

int32_t Code(State state) { return static_cast<int32_t>(state); }

// "a b" becomes "a+b". A percent sign in the text is escaped first, so a literal "%20" has become
// "%2520" and is not mistaken for a space.
std::string EscapeForQuery(std::string_view text) { return ReplaceAll(Http::EscapeUriData(text), "%20", "+"); }

std::string AddressOf(const wire::Endpoint& endpoint, const Arguments& arguments) {
  std::string path(endpoint.path);
  for (size_t i = 0; i < arguments.path.size(); ++i) {
    // Escaping keeps a slash in an argument from opening a new path segment, and braces in it from
    // being taken for the next placeholder.
    path = ReplaceAll(path, "{" + std::to_string(i) + "}", Http::EscapeUriData(arguments.path[i]));
  }
  // An endpoint's path may already hold a query, which the arguments then continue with "&".
  if (!arguments.query.empty()) path += (path.find('?') == std::string::npos ? "?" : "&") + URLEncode(arguments.query);
  return (endpoint.base == wire::Base::Versioned ? BaseURL() : BaseURL_NoVersion()) + path;
}

HttpRequest MakeRequest(const wire::Endpoint& endpoint, const Arguments& arguments) {
  // Dividing by 1000.0 keeps the fraction: 2500 gives 2.5 seconds.
  const double seconds = Statics().Timeout / 1000.0;
  HttpRequest request{.url = AddressOf(endpoint, arguments),
                      .headers = GenerateDefaultHeaders(),
                      .connectTimeout = seconds,
                      .timeout = seconds};
  if (endpoint.method != wire::Method::Get) {
    request.method = endpoint.method == wire::Method::Post ? HttpMethod::Post : HttpMethod::Put;
    // Encrypted once, here, so a resend carries the same bytes.
    request.body = GetRequestText(arguments.body);
  }
  return request;
}

// Null when the endpoint does not answer with this status, or the body is not the record that goes with it.
std::shared_ptr<ResponseBase> ReadAnswer(const RequestHandle& handle) {
  const wire::Endpoint& endpoint = wire::EndpointOf(handle.api);
  const auto among = [&](const std::vector<int>& statuses) {
    return std::ranges::count(statuses, handle.Response.status) > 0;
  };
  const bool isRecord = among(endpoint.recordStatuses);
  // A finished answer with an unlisted status thus ends as JSONERROR, and its status remains only
  // in Response.
  if (!isRecord && !among(endpoint.errorStatuses)) return nullptr;
  try {
    const std::string text = GetResponseText(handle.Response.text());
    // The reader would take a bare null for a record of defaults.
    if (text.find('{') == std::string::npos) return nullptr;
    // A status in both lists is read as the endpoint's record.
    return isRecord ? handle.read(text) : ReadRecord<ErrorResponse>(text);
  } catch (const std::exception&) {
    // Failures to decrypt or to parse end here as well, so they become a result code and do not
    // escape into the HTTP callback.
    return nullptr;
  }
}

int32_t ResultOf(const RequestHandle& handle) {
  switch (handle.Response.outcome) {
    // A 404 with a readable error body gives 404, while a 200 with an unreadable body gives -7.
    case HttpOutcome::Finished: return handle.ResponseObject ? handle.Response.status : Code(State::JSONERROR);
    case HttpOutcome::Aborted: return Code(State::ABORTED);
    case HttpOutcome::ConnectTimedOut: return Code(State::NOTCONNECT);
    case HttpOutcome::TimedOut: return Code(State::TIMEOUT);
    case HttpOutcome::Error: break;
  }
  return Code(State::ERROR);
}

void Finish(RequestHandle& handle, const HttpResponse& response) {
  handle.Response = response;
  // For the other outcomes the record stays null, as `Attempt` left it. `ResultOf` looks at it, so
  // this must come first.
  if (response.outcome == HttpOutcome::Finished) handle.ResponseObject = ReadAnswer(handle);
  handle.Result = ResultOf(handle);
  // A gateway's error body has no time, and must not put the clock back to 1970.
  if (handle.ResponseObject && handle.ResponseObject->ServerTime > 0) {
    DateTimeUtil::SetServerTime(handle.ResponseObject->ServerTime);
  }
  // Last, because the callback may read the whole handle or retry it.
  handle.OnFinished(handle);
}

// False when the device is offline.
bool Attempt(const Handle& handle) {
  // Otherwise an attempt that times out would still show the record of the one before.
  handle->ResponseObject = nullptr;
  handle->Result = IsSendable() ? 0 : Code(State::CONNECTERROR);
  if (handle->IsDone()) return false;
  // The lambda shares ownership of the handle, which therefore lives until the answer even if the
  // caller lets go of it.
  handle->requestId = Http::Send(handle->Request, [handle](const HttpResponse& answer) { Finish(*handle, answer); });
  return true;
}

void Resend(const Handle& handle) {
  HttpHeaders& headers = handle->Request.headers;
  // A login may have replaced the session since the request was built.
  std::erase_if(headers, [](const auto& header) { return header.first == sessionKey; });
  if (!Statics().JorvelSessionId.empty()) headers.emplace(headers.begin(), sessionKey, Statics().JorvelSessionId);
  // No answer will come for an unsent attempt, so it is reported at once. `Send` cannot do this,
  // as its caller has not yet been given the handle to set OnFinished on.
  if (!Attempt(handle)) handle->OnFinished(*handle);
}

// The handle is taken by value to keep it alive during the wait. It still counts as done, with its
// old result, until `Resend` runs.
Task<> ResendLater(Handle handle, float delay) {
  co_await WaitSeconds(delay);
  Resend(handle);
}

}  // namespace

StaticData& Statics() { return GameStatic<StaticData>(); }

Handle Send(API api, const Arguments& arguments, RecordReader read) {
  const auto handle = std::make_shared<RequestHandle>();
  handle->api = api;
  handle->read = read;
  handle->Request = MakeRequest(wire::EndpointOf(api), arguments);
  if (IsConnecting(api)) {
    // The request is already built, so `Retry` can send it later; that does not look at the busy
    // mark.
    handle->Result = Code(State::NOWSENDING);
  } else {
    Attempt(handle);
  }
  return handle;
}

void Retry(const Handle& handle, float delay) {
  if (delay == 0) return Resend(handle);
  GameMain::Instance().StartRoutine(ResendLater(handle, delay));
}

void Abort(const RequestHandle& handle) {
  if (!handle.IsDone()) Http::Abort(handle.requestId);
}

Handle PostAgreementCollectDataRefuse(const std::string& version) {
  return Send(API::POSTAGREEMENTCOLLECTDATAREFUSE, {.path = {version}}, ReadRecord<ResponseBase>);
}

std::string BaseURL() { return BaseURL_NoVersion() + "/" + Define::Jorvel::URLVersion(); }

std::string BaseURL_NoVersion() { return Define::Jorvel::API_SERVER_HOST() + "/api"; }

HttpHeaders GenerateDefaultHeaders() {
  HttpHeaders headers = {{"content-type", "application/json"}, {"accept-encoding", "gzip"}, {"user-agent", "gzip"}};
  if (!Statics().JorvelSessionId.empty()) headers.emplace(headers.begin(), sessionKey, Statics().JorvelSessionId);
  return headers;
}

std::string URLEncode(const Query& query) {
  std::string text;
  for (const auto& [key, value] : query) {
    // {a: 1, b: "x y"} gives "a=1&b=x+y".
    text += (text.empty() ? "" : "&") + EscapeForQuery(key) + "=" + EscapeForQuery(value);
  }
  return text;
}

std::string GetRequestText(std::string_view text) {
  return Statics().UseRequestEncryption ? CryptionManager().Encrypt(text) : std::string(text);
}

std::string GetResponseText(std::string_view text) {
  if (!Statics().UseResponseDecryption) return std::string(text);
  try {
    return std::string(AsText(CryptionManager().Decrypt_ByteArray(text)));
  } catch (const ValueError&) {
    std::throw_with_nested(std::runtime_error("DECRYPTION FAILED"));
  }
}

bool IsSendable() { return QTXNative::IsInternetReachable(); }

// An endpoint that was never marked counts as free.
bool IsConnecting(API api) { return GameStatic<BusyEndpoints>().mConnectFlags.TryGetValue(api).value_or(false); }

void SetConnecting(API api, bool busy) { GameStatic<BusyEndpoints>().mConnectFlags.Set(api, busy); }

bool IsNetworking() {
  // This goes by the marks, so a pending request to an unmarked endpoint does not count.
  return Statics().ManualConnecting || std::ranges::any_of(wire::Endpoints(), IsConnecting, &wire::Endpoint::api);
}

std::string ResultString(int32_t result) {
  // -4 gives "TIMEOUT"; 404 is no `State` and gives "404".
  const std::string_view name = EnumName(static_cast<State>(result));
  return name.empty() ? std::to_string(result) : std::string(name);
}

}  // namespace jorvel::AppServer
