// A real HTTP server on a free port of this machine, whose every answer the test gives.
//
//   LoopbackServer server([](const ServerRequest& request) { return ServerReply{.body = request.target}; });
//   Http::Fetch({.url = server.Url("/hello")});
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jorvel {

struct ServerRequest {
  std::string method;
  // The path and query, as they were sent.
  std::string target;
  // By lower-case name.
  std::map<std::string, std::string> headers;
  std::string body;
  // The same for requests that shared a connection.
  int clientPort = 0;
};

struct ServerReply {
  int status = 200;
  std::string body;
  std::map<std::string, std::string> headers;
  // The whole body is announced, but the connection is cut after this many bytes of it.
  std::optional<size_t> cutAfter;
};

class LoopbackServer {
 public:
  enum class Protocol { Http, Https };
  // Runs on the server's threads.
  using Handler = std::function<ServerReply(const ServerRequest&)>;

  explicit LoopbackServer(Handler handler, Protocol protocol = Protocol::Http);
  ~LoopbackServer();

  std::string Url(std::string_view target = "") const;
  // In the order of their arrival.
  std::vector<ServerRequest> requests() const;
  // For Https: the server's own certificate, which nobody trusts until told to, followed by its key.
  std::filesystem::path certificateFile() const;

 private:
  struct State;
  std::unique_ptr<State> mState;
};

}  // namespace jorvel
