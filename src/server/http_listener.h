// The server's connections, plain or TLS. One event loop reads each request, head and body, within deadlines and hands
// it whole to a pool of workers, which answer it; so a client that sends nothing, or a byte at a time, holds a socket
// but no worker, and others are answered meanwhile. Each connection carries one request.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/server.h"

namespace jorvel::server {

// A request whose head and body have come whole.
struct IncomingRequest {
  // GET, HEAD, POST or PUT; any other is refused before.
  std::string method;
  // The path and query as sent, still escaped.
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name, in any case; empty when there is none.
  std::string Header(std::string_view name) const;
};

struct OutgoingReply {
  int status = 200;
  std::string mediaType;
  std::string body;
};

class HttpListener {
 public:
  // How long a client has for the head of its request, from the connection on, a TLS handshake included; then for its
  // body, a second more for each `kSlowestUpload` bytes; and as long again for reading the answer.
  static constexpr auto kTimeForHead = std::chrono::seconds(10);
  static constexpr auto kTimeForBody = std::chrono::seconds(10);
  static constexpr size_t kSlowestUpload = size_t{64} << 10;
  static constexpr size_t kMaxHeadSize = size_t{16} << 10;
  // Beyond loopback, unless the options say otherwise.
  static constexpr int kConnectionsPerAddress = 32;
  // Many, since a request that writes mostly waits for the commit of its batch, and the more that wait, the more share
  // one wait for the disk.
  static constexpr int kWorkers = 32;

  // Runs on a worker, and may throw.
  using Answer = std::function<OutgoingReply(const IncomingRequest&)>;
  // A refusal of a request that could not be read, with that status; runs on a worker.
  using Refuse = std::function<OutgoingReply(int status)>;

  // Listens when it returns. `filesOfAnswers` is how many files the answers may hold open beside what the workers read,
  // such as the connections to a database; they are left aside from the connections' share of the open files. Throws
  // std::runtime_error with one line.
  HttpListener(const Options& options, size_t maxBodySize, size_t filesOfAnswers, Answer answer, Refuse refuse);
  ~HttpListener();
  HttpListener(const HttpListener&) = delete;
  HttpListener& operator=(const HttpListener&) = delete;

  // Begins to take connections. Those that come before wait in the queue.
  void Start();
  int port() const;

 private:
  struct State;
  std::unique_ptr<State> mState;
};

}  // namespace jorvel::server
