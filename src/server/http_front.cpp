#include "server/http_front.h"

#include <fmt/format.h>

#include "engine/base/files.h"
#include "server/bounded_http_server.h"

namespace jorvel::server {
namespace {

using Handled = httplib::Server::HandlerResponse;

constexpr size_t kThreads = 8;

bool IsLoopback(const std::string& address) {
  in_addr ip{};
  if (inet_pton(AF_INET, address.c_str(), &ip) == 1) return ntohl(ip.s_addr) >> IN_CLASSA_NSHIFT == IN_LOOPBACKNET;
  return address == "::1" || address == "localhost";
}

std::unique_ptr<httplib::Server> MakeHttpServer(const Options& options) {
  auto server = std::make_unique<BoundedHttpServer>();
  if (!options.certificateFile.empty()) {
    server->UseTls(options.certificateFile, options.keyFile);
  } else if (!IsLoopback(options.address)) {
    throw std::runtime_error(
        fmt::format("{} lies beyond this machine, so it needs a certificate and its key", options.address));
  }
  return server;
}

// In place of the library's options, under which a second server could share the port.
void AllowQuickRestart(int socket) {
  const int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

// The library bounds only a plain body of a stated length. It reads the first of several lengths: a proxy before the
// server that read another would take the rest for a request of its own.
bool HasBoundedBody(const httplib::Request& request) {
  if (request.has_header("Transfer-Encoding") || request.has_header("Content-Encoding")) return false;
  const std::string length = request.get_header_value("Content-Length");
  for (size_t i = 1; i < request.get_header_value_count("Content-Length"); ++i) {
    if (request.get_header_value("Content-Length", i) != length) return false;
  }
  return request.method == "GET" || request.method == "HEAD" || request.has_header("Content-Length");
}

// Replies are always whole. The library would repeat the body for each range, and trusts their bounds.
void IgnoreRanges(const httplib::Request& request) { const_cast<httplib::Request&>(request).ranges.clear(); }

const char* MediaTypeOf(std::string_view path) {
  if (path.ends_with(".html")) return "text/html; charset=utf-8";
  if (path.ends_with(".png")) return "image/png";
  if (path.ends_with(".jpg")) return "image/jpeg";
  return "application/octet-stream";
}

wire::Method MethodOf(const httplib::Request& request) {
  if (request.method == "POST") return wire::Method::Post;
  return request.method == "PUT" ? wire::Method::Put : wire::Method::Get;
}

void Send(const Reply& reply, httplib::Response& response) {
  response.status = reply.status;
  response.set_content(reply.body, "application/json");
}

}  // namespace

HttpFront::HttpFront(const Options& options, Service& service)
    : mService(service),
      mServedFolder(options.contentFolder / "served"),
      mScheme(options.certificateFile.empty() ? "http" : "https"),
      mHttp(MakeHttpServer(options)) {
  mHttp->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  mHttp->set_tcp_nodelay(true);
  int listening = -1;
  mHttp->set_socket_options([&listening](int socket) {
    AllowQuickRestart(socket);
    listening = socket;
  });
  mHttp->set_payload_max_length(Service::kMaxBodySize);
  AddHandlers();

  const std::string& address = options.address;
  const int port = options.port == 0 ? mHttp->bind_to_any_port(address) : options.port;
  if (port < 0 || (options.port != 0 && !mHttp->bind_to_port(address, port))) {
    throw std::runtime_error(fmt::format("cannot listen on {}, port {}", address, options.port));
  }
  // The library queues only five connections that wait for their accept: the rest of a burst of players had their
  // connection dropped, and tried again a second later, or lost their request.
  listen(listening, SOMAXCONN);
  mHttp->set_socket_options(AllowQuickRestart);
  const bool isIpv6 = address.find(':') != address.npos;
  mUrl = fmt::format("{}://{}:{}", mScheme, isIpv6 ? "[" + address + "]" : address, port);

  mListener = std::thread([this] { mHttp->listen_after_bind(); });
  // A stop that came before this would be lost.
  while (!mHttp->is_running()) std::this_thread::yield();
}

HttpFront::~HttpFront() {
  mHttp->stop();
  mListener.join();
}

void HttpFront::AddHandlers() {
  const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
    Answer(request, response);
  };
  mHttp->Get(".*", answer).Post(".*", answer).Put(".*", answer);
  mHttp->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    IgnoreRanges(request);
    if (HasBoundedBody(request)) return Handled::Unhandled;
    response.status = 400;
    return Handled::Handled;
  });
  // Puts the library's own refusals into the form that the game reads.
  mHttp->set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
    IgnoreRanges(request);
    if (!response.body.empty()) return;
    const bool missing = response.status == 404;
    Send(mService.Refuse({.message = missing ? "not found" : "unreadable or too long", .status = missing ? 404 : 400}),
         response);
  });
}

void HttpFront::Answer(const httplib::Request& request, httplib::Response& response) {
  const wire::Method method = MethodOf(request);
  if (method == wire::Method::Get && (request.path.starts_with("/AppResource/") || request.path.starts_with("/Web/"))) {
    return ServeFile(request.path.substr(1), response);
  }
  Send(mService.Answer({.method = method,
                        .path = request.path,
                        .query = {request.params.begin(), request.params.end()},
                        .session = request.get_header_value(std::string(wire::kSessionHeader)),
                        .body = request.body,
                        .origin = OriginOf(request)}),
       response);
}

void HttpFront::ServeFile(const std::string& path, httplib::Response& response) const {
  const std::optional<Bytes> file = IsSafeRelativePath(path) ? ReadFile(mServedFolder / path) : std::nullopt;
  response.status = file ? 200 : 404;
  if (file) response.set_content(AsText(*file).data(), file->size(), MediaTypeOf(path));
}

// The bound address may be one that no client can use, such as 0.0.0.0.
std::string HttpFront::OriginOf(const httplib::Request& request) const {
  const std::string host = request.get_header_value("Host");
  const auto fitsHost = [](unsigned char c) {
    return std::isalnum(c) || std::string_view(".-:[]").find(c) != std::string_view::npos;
  };
  return !host.empty() && std::ranges::all_of(host, fitsHost) ? mScheme + "://" + host : mUrl;
}

}  // namespace jorvel::server
