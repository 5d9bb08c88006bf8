// The transport of the game server's API: it makes an HTTP request of a row of `wire::Endpoints()`, and a result code
// and a record of the answer. The game calls `ApiRequest`, which adds the callbacks and the recovery from failures.
#pragma once

#include "engine/http/http.h"
#include "wire/endpoints.h"
#include "wire/response.h"

namespace jorvel::AppServer {

using API = wire::API;

// The results that are no HTTP status.
enum class State : int32_t {
  NOMATCH_SEQUENCE = -9,
  OVERACCESS = -8,
  JSONERROR = -7,     // An answer came, but no record could be read from it.
  CONNECTERROR = -6,  // Not sent: the device is offline.
  NOWSENDING = -5,    // Not sent: the endpoint is marked busy.
  TIMEOUT = -4,
  NOTCONNECT = -3,  // Timed out while connecting.
  ABORTED = -2,
  ERROR = -1,
  SUCCESS = 0,
};

inline constexpr std::string_view sessionKey = wire::kSessionHeader;

struct StaticData {
  // Of the last login; empty before the first.
  std::string JorvelSessionId;
  // In milliseconds, for connecting and for the whole request.
  int Timeout = 10000;
  bool ManualConnecting = false;
  // For a server that wants the bodies encrypted. The game leaves both off.
  bool UseRequestEncryption = false;
  bool UseResponseDecryption = false;
};
StaticData& Statics();

// Reads a record from JSON text, or throws.
using RecordReader = std::shared_ptr<Jorvel_App_API::ResponseBase> (*)(std::string_view);

template <class Record>
std::shared_ptr<Jorvel_App_API::ResponseBase> ReadRecord(std::string_view json) {
  return std::make_shared<Record>(FromJson<Record>(json));
}

// One call, through all its attempts.
struct RequestHandle {
  bool IsDone() const { return Result != 0; }
  bool IsSuccess() const { return Result >= 200 && Result <= 299; }
  bool Is(State state) const { return Result == static_cast<int32_t>(state); }

  // These two choose the rule for a failure.
  std::string CallMethodName;
  std::string CallOption;
  // How often the player has chosen to retry.
  int RetryCount = 0;

  // 0 while pending, then an HTTP status or a `State`.
  int32_t Result = 0;
  // The endpoint's record or an `ErrorResponse`; null when this attempt gave neither.
  std::shared_ptr<Jorvel_App_API::ResponseBase> ResponseObject;
  // Called once for each attempt, except a first one that could not be sent.
  Callback<RequestHandle&> OnFinished;

  HttpRequest Request;
  HttpResponse Response;
  API api{};
  RecordReader read = nullptr;
  Http::RequestId requestId = 0;
};
using Handle = std::shared_ptr<RequestHandle>;

using Query = std::vector<std::pair<std::string, std::string>>;

// What sets one request apart from others to the same endpoint.
struct Arguments {
  // For the path's {0} and {1}, unescaped.
  std::vector<std::string> path;
  Query query;
  // JSON text. A GET has none.
  std::string body = "{}";
};

// A handle that is done on return was not sent.
Handle Send(API api, const Arguments& arguments, RecordReader read);
// Sends it again, with the current session, after `delay` seconds of game time.
void Retry(const Handle& handle, float delay = 0);
// A pending attempt ends as ABORTED on a later frame.
void Abort(const RequestHandle& handle);

// The one endpoint that has no call in `ApiRequest`.
Handle PostAgreementCollectDataRefuse(const std::string& version);

std::string BaseURL();
std::string BaseURL_NoVersion();
HttpHeaders GenerateDefaultHeaders();
std::string URLEncode(const Query& query);

// A request's body. Members that are null are left out.
template <class Record>
std::string ReflectionJsonPerser(const Record& record) {
  return ToJson(record);
}
// A body as it travels, and back. The second throws when it cannot be decrypted.
std::string GetRequestText(std::string_view text);
std::string GetResponseText(std::string_view text);

bool IsSendable();
// An endpoint that is marked busy sends nothing.
bool IsConnecting(API api);
void SetConnecting(API api, bool busy);
bool IsNetworking();

// The name of a `State`, or else the number.
std::string ResultString(int32_t result);

}  // namespace jorvel::AppServer
