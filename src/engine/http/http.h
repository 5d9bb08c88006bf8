// HTTP requests that run beside the frame loop. Every request ends exactly once, on the main loop, at the start of a
// later frame. On a deterministic engine that is the next frame, in the order in which the requests began.
//
//   const HttpResponse response = co_await Http::Fetch({.url = url, .timeout = 10});
//
// Only https is spoken, with its certificate checked, and plain http to this machine. Nothing is cached.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/callback.h"
#include "engine/async/completion.h"
#include "engine/base/bytes.h"

namespace jorvel {

enum class HttpMethod { Get, Post, Put };

enum class HttpOutcome {
  Finished,  // The server answered, with whatever status.
  Error,
  Aborted,
  ConnectTimedOut,
  TimedOut,
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  // Only a GET without headers of its own follows redirects, and only to https.
  HttpHeaders headers;
  std::string body;
  // In seconds. The second covers the whole request, connecting included.
  double connectTimeout = 20;
  double timeout = 60;
  // A longer answer, counted after gzip is undone, is an Error.
  size_t maxResponseSize = size_t{64} << 20;
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::Error;
  // These three are empty unless the outcome is Finished.
  int status = 0;
  HttpHeaders headers;
  Bytes body;
  // For the log, on any other outcome.
  std::string error;

  bool IsSuccess() const { return status >= 200 && status <= 299; }
  std::string_view text() const { return AsText(body); }
  // The name may be in any case. Empty when there is no such header.
  std::string_view Header(std::string_view name) const;
};

// Trouble that a test or the driver puts in a request's way. Its time passes on the engine's real-time clock.
struct HttpFault {
  // The request is held back for this many seconds, and times out if that is too long for it.
  double delay = 0;
  // The request ends like this instead of being answered; a time-out takes as long as the request allows.
  std::optional<HttpOutcome> outcome;
  // Whether a request that fails still reaches the server, so that only its answer is lost.
  bool reachesServer = false;
  // Changes the answer that came, as a faulty server or network would: its status, or its body.
  std::function<void(HttpResponse&)> spoil;
};

namespace Http {

// Never 0.
using RequestId = uint64_t;

// `progress` hears the bytes received and their total, at most once a frame. An unknown total is what has come so far.
// `finished` is given the answer to keep: a body may be megabytes, which it can take without a copy.
RequestId Send(HttpRequest request, Callback<HttpResponse> finished, Callback<int64_t, int64_t> progress = {});
Task<HttpResponse> Fetch(HttpRequest request, Callback<int64_t, int64_t> progress = {});

// The request ends as Aborted on a later frame. One that has already ended is left alone.
void Abort(RequestId id);
size_t OpenRequestCount();

// Trusts the certificates of this PEM file, and no others. An empty path trusts the system's again.
void SetCaFile(const std::filesystem::path& file);
// Asked about every request as it is sent. An empty function removes it.
void SetFaultInjector(std::function<HttpFault(const HttpRequest&)> injector);

// Whether a request for this address would be sent at all.
bool IsAllowedUrl(const std::string& url);
// Whether the address names this machine (localhost, 127.x.x.x or [::1]), which nobody else can reach by it.
bool IsLoopbackUrl(const std::string& url);
// Escapes all but letters, digits and "-._~", for one step of a path or one value of a query.
std::string EscapeUriData(std::string_view text);
// Undoes it: every "%XX" becomes its byte, which may be any, NUL among them.
std::string UnescapeUriData(std::string_view text);

}  // namespace Http
}  // namespace jorvel
