/*
 * Answers each HTTP request with a file from the served folder or with what the service replies.
 * The constructor has the options checked before the listener takes the port, and lets requests in
 * only once the server's own URL is known. The listener's workers then call Answer and Refusal,
 * several at once, so both are const and read members that no longer change; the service is what
 * they share.
 */
#include "server/http_front.h"

#include <arpa/inet.h>
#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/http/http.h"

namespace jorvel::server {
namespace {

static_assert(Service::kMostReaders > HttpListener::kWorkers, "every worker reads beside the server's other callers");

bool IsLoopback(const std::string& address) {
  in_addr ip{};
  if (inet_pton(AF_INET, address.c_str(), &ip) == 1) return ntohl(ip.s_addr) >> IN_CLASSA_NSHIFT == IN_LOOPBACKNET;
  return address == "::1" || address == "localhost";
}

Options Checked(const Options& options) {
  if (options.certificateFile.empty() && !IsLoopback(options.address)) {
    throw std::runtime_error(
        fmt::format("{} lies beyond this machine, so it needs a certificate and its key", options.address));
  }
  return options;
}

const char* MediaTypeOf(std::string_view path) {
  if (path.ends_with(".html")) return "text/html; charset=utf-8";
  if (path.ends_with(".png")) return "image/png";
  if (path.ends_with(".jpg")) return "image/jpeg";
  return "application/octet-stream";
}

// HEAD becomes Get here; the listener drops the body of its answer.
wire::Method MethodOf(std::string_view method) {
  if (method == "POST") return wire::Method::Post;
  return method == "PUT" ? wire::Method::Put : wire::Method::Get;
}

// A query's values, without their escapes; the first of a name counts.
std::map<std::string, std::string> QueryOf(std::string_view query) {
  std::map<std::string, std::string> values;
  const auto plain = [](std::string_view text) {
    std::string spaced(text);
    // Before the unescaping, so that an escaped plus stays one: "a+b%2Bc" becomes "a b+c".
    std::ranges::replace(spaced, '+', ' ');
    return Http::UnescapeUriData(spaced);
  };
  while (!query.empty()) {
    const std::string_view pair = query.substr(0, query.find('&'));
    // The last pair has no '&' after it, and removing more than is left is undefined: "a=1&b"
    // loses 4 characters, then min(1, 2) = 1.
    query.remove_prefix(std::min(query.size(), pair.size() + 1));
    const size_t equals = pair.find('=');
    values.emplace(plain(pair.substr(0, equals)), equals == pair.npos ? "" : plain(pair.substr(equals + 1)));
  }
  return values;
}

OutgoingReply Json(const Reply& reply) {
  return {.status = reply.status, .mediaType = "application/json", .body = reply.body};
}

}  // namespace

HttpFront::HttpFront(const Options& options, Service& service)
    : mService(service),
      mServedFolder(options.contentFolder / "served"),
      mScheme(options.certificateFile.empty() ? "http" : "https"),
      mListener(
          Checked(options), Service::kMaxBodySize, Service::kMostReaderFiles,
          [this](const IncomingRequest& request) { return Answer(request); },
          [this](int status) { return Refusal(status); }) {
  const std::string& address = options.address;
  const bool isIpv6 = address.find(':') != address.npos;
  mUrl = fmt::format("{}://{}:{}", mScheme, isIpv6 ? "[" + address + "]" : address, mListener.port());
  // Last, since OriginOf may read mUrl as soon as a request arrives.
  mListener.Start();
}

OutgoingReply HttpFront::Answer(const IncomingRequest& request) const {
  const std::string_view target = request.target;
  const size_t question = target.find('?');
  // Cut at the '?' before unescaping, so that an escaped one stays part of the path.
  const std::string path = Http::UnescapeUriData(target.substr(0, question));
  const wire::Method method = MethodOf(request.method);
  if (method == wire::Method::Get && (path.starts_with("/AppResource/") || path.starts_with("/Web/"))) {
    // Without its leading slash, as joining an absolute path to the served folder would replace
    // the folder.
    return ServeFile(path.substr(1));
  }
  return Json(mService.Answer({.method = method,
                               .path = path,
                               .query = QueryOf(question == target.npos ? "" : target.substr(question + 1)),
                               .session = request.Header(wire::kSessionHeader),
                               .body = request.body,
                               .origin = OriginOf(request)}));
}

OutgoingReply HttpFront::ServeFile(const std::string& path) const {
  // The path is tested before the disk is touched; a refused path and a file that cannot be read
  // both give 404.
  const std::optional<Bytes> file = IsSafeRelativePath(path) ? ReadFile(mServedFolder / path) : std::nullopt;
  if (!file) return Refusal(404);
  return {.mediaType = MediaTypeOf(path), .body = std::string(AsText(*file))};
}

OutgoingReply HttpFront::Refusal(int status) const {
  const char* message = status == 404 ? "not found" : status == 405 ? "not allowed" : "unreadable or too long";
  return Json(mService.Refuse({.message = message, .status = status}));
}

// The bound address may be one that no client can use, such as 0.0.0.0.
std::string HttpFront::OriginOf(const IncomingRequest& request) const {
  const std::string host = request.Header("Host");
  // Takes unsigned char because std::isalnum is undefined for negative values.
  const auto fitsHost = [](unsigned char c) {
    return std::isalnum(c) || std::string_view(".-:[]").find(c) != std::string_view::npos;
  };
  return !host.empty() && std::ranges::all_of(host, fitsHost) ? mScheme + "://" + host : mUrl;
}

}  // namespace jorvel::server
