/*
 * Carries HTTP requests through libcurl's multi interface without blocking the caller, except in
 * Wait. A Transfer checks and configures its request as it is constructed, then joins the pool;
 * nothing is sent until the pool's Advance drives it. While it runs, callbacks collect the body
 * and note the connection, and Advance hands the final result to Finish. Finish and Fail are the
 * two ways to become done, and both leave the outcome in the response. The pool must outlive its
 * transfers, which detach themselves from it when destroyed.
 */
#include "engine/http/transfer.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>

namespace jorvel::Http {
namespace {

constexpr long kMaxRedirects = 5;
constexpr long kReceiveBufferSize = 256 << 10;
constexpr int kLongestWaitMs = 100;

struct Address {
  std::string scheme;
  std::string host;

  bool IsLoopback() const {
    in_addr ip{};
    if (::inet_pton(AF_INET, host.c_str(), &ip) == 1) return ntohl(ip.s_addr) >> IN_CLASSA_NSHIFT == IN_LOOPBACKNET;
    return host == "[::1]" || ::strcasecmp(host.c_str(), "localhost") == 0;
  }

  bool IsAllowed() const { return scheme == "https" || (scheme == "http" && IsLoopback()); }
};

std::string PartOf(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  curl_url_get(url, part, &text, 0);
  // The text is libcurl's allocation. The returned string is a copy, made before the owner frees
  // it.
  const std::unique_ptr<char, CurlDeleter<curl_free>> owner(text);
  return text ? text : "";
}

// By the parser that will connect, so that the two cannot disagree about the host. Empty when it is no address.
Address ParseAddress(const std::string& text) {
  const std::unique_ptr<CURLU, CurlDeleter<curl_url_cleanup>> url(curl_url());
  // c_str() would end at a NUL, so the parser would judge a shorter address than the one given.
  if (text.find('\0') != std::string::npos || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    return {};
  }
  return {PartOf(url.get(), CURLUPART_SCHEME), PartOf(url.get(), CURLUPART_HOST)};
}

// At least 1, since libcurl takes 0 for no limit.
long Milliseconds(double seconds) { return static_cast<long>(std::clamp<double>(seconds * 1000, 1, INT32_MAX)); }

int64_t CountOf(CURL* handle, CURLINFO what) {
  // Only for values that libcurl writes as curl_off_t, whose names end in _T; another kind would
  // be written through a pointer of the wrong type.
  curl_off_t count = 0;
  curl_easy_getinfo(handle, what, &count);
  return count;
}

}  // namespace

bool IsAllowedUrl(const std::string& url) { return ParseAddress(url).IsAllowed(); }
bool IsLoopbackUrl(const std::string& url) { return ParseAddress(url).IsLoopback(); }

std::string EscapeUriData(std::string_view text) {
  // libcurl takes a length of 0 to mean "measure it yourself", and a string_view need not end in a
  // NUL.
  if (text.empty()) return {};
  const std::unique_ptr<char, CurlDeleter<curl_free>> escaped(
      curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
  if (!escaped) throw std::length_error("The text is too long for an address");
  return escaped.get();
}

std::string UnescapeUriData(std::string_view text) {
  if (text.empty()) return {};
  int length = 0;
  const std::unique_ptr<char, CurlDeleter<curl_free>> plain(
      curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length));
  if (!plain) throw std::length_error("The text is too long for an address");
  return {plain.get(), static_cast<size_t>(length)};
}

ConnectionPool::ConnectionPool() {
  // Runs once in the process, however many pools there are. The result is kept, so a failed start
  // makes later pools throw too.
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (started == CURLE_OK) mHandle.reset(curl_multi_init());
  if (!mHandle) throw std::runtime_error("libcurl did not start");
}

void ConnectionPool::Advance() {
  int count = 0;
  curl_multi_perform(handle(), &count);
  while (const CURLMsg* message = curl_multi_info_read(handle(), &count)) {
    Transfer* transfer = nullptr;
    // The pointer that the Transfer's constructor stored leads from libcurl's handle back to its
    // object.
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // Finish only records the result. The handle stays in the pool until the Transfer is
    // destroyed, so its status and headers can still be read there.
    if (message->msg == CURLMSG_DONE) transfer->Finish(message->data.result);
  }
}

// Returns early when a connection has something to do. It moves no data itself, so Advance must
// follow.
void ConnectionPool::Wait() { curl_multi_poll(handle(), nullptr, 0, kLongestWaitMs, nullptr); }

Transfer::Transfer(ConnectionPool& pool, const HttpRequest& request, const std::filesystem::path& caFile)
    : mPool(pool), mHandle(curl_easy_init()), mMaxResponseSize(request.maxResponseSize) {
  if (!SetAddress(request.url)) {
    // A transfer that fails in its constructor never joins the pool, yet is done at once, so its
    // owner handles it like one that ended later.
    Fail(HttpOutcome::Error, "The address is neither https nor on this machine");
    return;
  }
  if (!SetHeaders(request.headers)) {
    Fail(HttpOutcome::Error, "A header holds a line break");
    return;
  }
  SetMethod(request);
  SetLimits(request);

  CURL* handle = mHandle.get();
  if (!caFile.empty()) {
    curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
    // Otherwise libcurl's default certificate directory would still count beside the file.
    curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
  }
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
  // libcurl keeps this pointer, here and for the callbacks, so the object must stay at one address
  // for its whole life.
  curl_easy_setopt(handle, CURLOPT_PRIVATE, this);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, OnConnected);
  curl_easy_setopt(handle, CURLOPT_PREREQDATA, this);
  if (curl_multi_add_handle(pool.handle(), handle) != CURLM_OK) Fail(HttpOutcome::Error, "The request did not start");
}

// The handle must leave the pool before it is freed, and the members are destroyed only after this
// body has run.
Transfer::~Transfer() { curl_multi_remove_handle(mPool.handle(), mHandle.get()); }

bool Transfer::SetAddress(const std::string& url) {
  const Address address = ParseAddress(url);
  if (address.IsLoopback()) curl_easy_setopt(mHandle.get(), CURLOPT_PROXY, "");
  return address.IsAllowed() && curl_easy_setopt(mHandle.get(), CURLOPT_URL, url.c_str()) == CURLE_OK;
}

bool Transfer::SetHeaders(const HttpHeaders& headers) {
  const auto add = [this](const std::string& line) {
    // Appending to an empty list creates its head, so ownership is let go for the call and taken
    // back with the result.
    mHeaders.reset(curl_slist_append(mHeaders.release(), line.c_str()));
  };
  // Otherwise a large body waits for the server's leave to be sent.
  add("Expect:");
  for (const auto& [name, value] : headers) {
    // To libcurl, "name:" removes a header and "name;" sends it empty.
    const std::string line = value.empty() ? name + ";" : fmt::format("{}: {}", name, value);
    // A line break would end this header early and turn the rest of the value into another one.
    if (line.find_first_of("\r\n") != std::string::npos) return false;
    add(line);
  }
  // libcurl does not copy the list, which is why it is a member and lives as long as the transfer.
  curl_easy_setopt(mHandle.get(), CURLOPT_HTTPHEADER, mHeaders.get());
  return true;
}

void Transfer::SetMethod(const HttpRequest& request) {
  if (request.method == HttpMethod::Get) return;
  // The size must be set before the body is copied; without it libcurl would measure the body as a
  // C string and cut it at the first NUL. After the copy, the request itself is no longer needed.
  curl_easy_setopt(mHandle.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  curl_easy_setopt(mHandle.get(), CURLOPT_COPYPOSTFIELDS, request.body.data());
  // The body options have made this a POST. Only the method's name changes, and the body is sent
  // in the same way.
  if (request.method == HttpMethod::Put) curl_easy_setopt(mHandle.get(), CURLOPT_CUSTOMREQUEST, "PUT");
}

void Transfer::SetLimits(const HttpRequest& request) {
  CURL* handle = mHandle.get();
  // With a connect limit of 20 seconds and a whole limit of 10, connecting too gets 10000 ms.
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(std::min(request.connectTimeout, request.timeout)));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, Milliseconds(request.timeout));
  // A header may hold the session, which must not travel on to another host.
  const bool mayRedirect = request.method == HttpMethod::Get && request.headers.empty();
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, mayRedirect ? 1L : 0L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
}

int64_t Transfer::received() const { return CountOf(mHandle.get(), CURLINFO_SIZE_DOWNLOAD_T); }

int64_t Transfer::total() const {
  // The length is -1 while the server has not told it, so 300 bytes received give a total of 300;
  // with a known length of 1000 the total is 1000.
  return std::max(received(), CountOf(mHandle.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T));
}

size_t Transfer::OnBody(char* data, size_t, size_t size, void* self) {
  Transfer& transfer = *static_cast<Transfer*>(self);
  Bytes& body = transfer.mResponse.body;
  // The body never exceeds the limit, so the subtraction cannot wrap, while adding the sizes
  // could. With a limit of 100 and 90 bytes held, 10 more are taken and 11 are refused. The
  // refusal reaches Finish as CURLE_WRITE_ERROR.
  if (size > transfer.mMaxResponseSize - body.size()) return CURL_WRITEFUNC_ERROR;
  if (body.empty()) {
    // Room for the whole body at once, where the server says its length, rather than growing it piece by piece:
    // each growth copies what came and touches fresh memory. A gzipped body may outgrow it, and grows then.
    const int64_t length = CountOf(transfer.mHandle.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
    if (length > 0) body.reserve(std::min(static_cast<size_t>(length), transfer.mMaxResponseSize));
  }
  body.insert(body.end(), data, data + size);
  return size;
}

int Transfer::OnConnected(void* self, char*, char*, int, int) {
  // libcurl calls this when a connection is ready and the request is about to be sent. It lets
  // Finish tell a slow server from one that was never reached, as libcurl has one code for both.
  static_cast<Transfer*>(self)->mConnected = true;
  return CURL_PREREQFUNC_OK;
}

void Transfer::Finish(CURLcode result) {
  if (result == CURLE_OPERATION_TIMEDOUT) {
    return Fail(mConnected ? HttpOutcome::TimedOut : HttpOutcome::ConnectTimedOut, curl_easy_strerror(result));
  }
  if (result == CURLE_WRITE_ERROR) return Fail(HttpOutcome::Error, "The answer is too long");
  if (result != CURLE_OK) return Fail(HttpOutcome::Error, curl_easy_strerror(result));

  long status = 0;
  curl_easy_getinfo(mHandle.get(), CURLINFO_RESPONSE_CODE, &status);
  // After redirects, libcurl holds the headers of each answer; -1 selects those of the last.
  constexpr int kLastRequest = -1;
  for (curl_header* header = nullptr;
       (header = curl_easy_nextheader(mHandle.get(), CURLH_HEADER, kLastRequest, header));) {
    mResponse.headers.emplace_back(header->name, header->value);
  }
  mResponse.status = static_cast<int>(status);
  mResponse.outcome = HttpOutcome::Finished;
  mDone = true;
}

void Transfer::Fail(HttpOutcome outcome, std::string error) {
  // Replaces the whole response, so a body that came in part is dropped and the status goes back
  // to 0.
  mResponse = {.outcome = outcome, .error = std::move(error)};
  mDone = true;
}

}  // namespace jorvel::Http
