// The server's socket: hands /api to the service, and serves /AppResource and /Web from the baked tree.
#pragma once

#include <thread>
#include "server/service.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace jorvel::server {

class HttpFront {
 public:
  // Listens when it returns. Throws std::runtime_error with one line.
  HttpFront(const Options& options, Service& service);
  ~HttpFront();

  const std::string& url() const { return mUrl; }

 private:
  void AddHandlers();
  void Answer(const httplib::Request& request, httplib::Response& response);
  void ServeFile(const std::string& path, httplib::Response& response) const;
  std::string OriginOf(const httplib::Request& request) const;

  Service& mService;
  const std::filesystem::path mServedFolder;
  const std::string mScheme;
  const std::unique_ptr<httplib::Server> mHttp;
  std::string mUrl;
  std::thread mListener;
};

}  // namespace jorvel::server
