// The HTTP library's server on connections of our own, plain or TLS. The library's would read a request's head however
// long or slow it was, and keep an idle connection's thread, and with it the server's stop, waiting for seconds.
#pragma once

#include <httplib.h>

#include <filesystem>

namespace jorvel::server {

// Answers one request on each connection.
class BoundedHttpServer : public httplib::Server {
 public:
  // Throws std::runtime_error, with one line, when the two PEM files cannot be used.
  void UseTls(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile);

 private:
  bool process_and_close_socket(socket_t socket) override;

  std::shared_ptr<SSL_CTX> mTls;
};

}  // namespace jorvel::server
