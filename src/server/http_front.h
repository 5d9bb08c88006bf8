// The server's HTTP face: hands /api to the service, and serves /AppResource and /Web from the baked tree.
#pragma once

#include "server/http_listener.h"
#include "server/service.h"

namespace jorvel::server {

class HttpFront {
 public:
  // Listens when it returns. Throws std::runtime_error with one line.
  HttpFront(const Options& options, Service& service);

  const std::string& url() const { return mUrl; }

 private:
  OutgoingReply Answer(const IncomingRequest& request) const;
  OutgoingReply ServeFile(const std::string& path) const;
  OutgoingReply Refusal(int status) const;
  std::string OriginOf(const IncomingRequest& request) const;

  Service& mService;
  const std::filesystem::path mServedFolder;
  const std::string mScheme;
  std::string mUrl;
  // Last, so that it stops answering before the rest goes.
  HttpListener mListener;
};

}  // namespace jorvel::server
