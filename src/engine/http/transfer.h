// One exchange with a server, and the connections that exchanges share. This is all that knows of libcurl.
#pragma once

#include <curl/curl.h>

#include <memory>

#include "engine/http/http.h"

namespace jorvel::Http {

template <auto Free>
struct CurlDeleter {
  void operator()(auto* pointer) const { Free(pointer); }
};

// Must outlive its transfers.
class ConnectionPool {
 public:
  ConnectionPool();

  CURLM* handle() const { return mHandle.get(); }
  // Moves every transfer on as far as it can go without waiting.
  void Advance();
  // Sleeps until a transfer can move on.
  void Wait();

 private:
  std::unique_ptr<CURLM, CurlDeleter<curl_multi_cleanup>> mHandle;
};

// Runs from its construction; destroying it breaks it off.
class Transfer {
 public:
  Transfer(ConnectionPool& pool, const HttpRequest& request, const std::filesystem::path& caFile);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  bool done() const { return mDone; }
  HttpResponse TakeResponse() { return std::move(mResponse); }
  int64_t received() const;
  int64_t total() const;

 private:
  friend class ConnectionPool;

  bool SetAddress(const std::string& url);
  bool SetHeaders(const HttpHeaders& headers);
  void SetMethod(const HttpRequest& request);
  void SetLimits(const HttpRequest& request);
  void Finish(CURLcode result);
  void Fail(HttpOutcome outcome, std::string error);

  static size_t OnBody(char* data, size_t, size_t size, void* self);
  static int OnConnected(void* self, char*, char*, int, int);

  ConnectionPool& mPool;
  std::unique_ptr<curl_slist, CurlDeleter<curl_slist_free_all>> mHeaders;
  std::unique_ptr<CURL, CurlDeleter<curl_easy_cleanup>> mHandle;
  size_t mMaxResponseSize;
  HttpResponse mResponse;
  bool mConnected = false;
  bool mDone = false;
};

}  // namespace jorvel::Http
