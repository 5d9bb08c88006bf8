/*
 * Answers each GET, POST and PUT on a loopback port with what the test's handler returns, after
 * noting the request down. The constructor returns once the server is running, and the destructor
 * stops it and joins its thread. Handlers run on the library's worker threads, perhaps several at
 * once. The mutex guards only the list of requests, so a handler that shares other data with the
 * test must guard that itself.
 */
#include "support/loopback_server.h"

#include <fmt/format.h>
#include <httplib.h>
#include <openssl/pem.h>

#include <mutex>
#include <thread>

#include "support/test_files.h"

namespace jorvel {
namespace {

constexpr const char* kHost = "127.0.0.1";

// Makes a fresh P-256 key and a certificate that signs itself: subject and issuer are the same
// name, and the certificate's own key signs it.
std::unique_ptr<httplib::Server> MakeHttpsServer(const std::filesystem::path& certificateFile) {
  constexpr long kLifetimeSeconds = 3600;
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(kHost), -1, -1, 0);
  X509_set_issuer_name(certificate.get(), name);
  // Valid from an hour ago to an hour ahead, so a certificate just made is already in force.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -kLifetimeSeconds);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kLifetimeSeconds);
  X509_set_pubkey(certificate.get(), key.get());
  // Signing comes last, because the signature covers the fields set above.
  X509_sign(certificate.get(), key.get(), EVP_sha256());

  // Freed on return, which flushes and closes the file before the server has even started.
  const std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(certificateFile.c_str(), "w"), BIO_free);
  PEM_write_bio_X509(file.get(), certificate.get());
  PEM_write_bio_PrivateKey(file.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

ServerRequest Simplify(const httplib::Request& request) {
  ServerRequest simple{request.method, request.target, {}, request.body, request.remote_port};
  for (const auto& [name, value] : request.headers) {
    std::string lower = name;
    // `std::tolower` is undefined for negative values, which a plain char may hold; hence the
    // cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A name sent twice, as "X-Tag" and "x-tag", keeps one value, the last one visited.
    simple.headers[lower] = value;
  }
  return simple;
}

}  // namespace

struct LoopbackServer::State {
  Handler handler;
  TempDir folder;
  std::string origin;
  std::mutex mutex;
  std::vector<ServerRequest> requests;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;

  void Answer(const httplib::Request& request, httplib::Response& response) {
    const ServerRequest simple = Simplify(request);
    {
      // Held only while the request is noted, so a handler may call `requests()` without a
      // deadlock, and a slow one does not block others.
      const std::scoped_lock lock(mutex);
      requests.push_back(simple);
    }
    const ServerReply reply = handler(simple);
    response.status = reply.status;
    constexpr const char* kType = "application/octet-stream";
    if (reply.cutAfter) {
      // The body's full size is announced, and returning false makes the library drop the
      // connection. With a body of 10 bytes and `cutAfter` 4, the client is promised 10, gets 4
      // and then loses the connection. The reply is captured by value because the provider runs
      // after this method has returned.
      response.set_content_provider(reply.body.size(), kType, [reply](size_t, size_t, httplib::DataSink& sink) {
        sink.write(reply.body.data(), std::min(*reply.cutAfter, reply.body.size()));
        return false;
      });
    } else {
      response.set_content(reply.body, kType);
    }
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
  }
};

LoopbackServer::LoopbackServer(Handler handler, Protocol protocol) : mState(std::make_unique<State>()) {
  const bool isHttps = protocol == Protocol::Https;
  mState->handler = std::move(handler);
  mState->server = isHttps ? MakeHttpsServer(certificateFile()) : std::make_unique<httplib::Server>();

  httplib::Server& server = *mState->server;
  const auto answer = std::bind_front(&State::Answer, mState.get());
  server.Get(".*", answer).Post(".*", answer).Put(".*", answer);
  server.set_tcp_nodelay(true);
  // Stopping waits this long for a client that keeps its connection open.
  server.set_keep_alive_timeout(1);

  // Binding apart from listening gives the port early, so `origin` is complete before the thread
  // starts.
  const int port = server.bind_to_any_port(kHost);
  if (port < 0) throw std::runtime_error("No port is free for the loopback server");
  mState->origin = fmt::format("{}://{}:{}", isHttps ? "https" : "http", kHost, port);
  // The reference stays valid because the destructor joins this thread before the state goes.
  mState->thread = std::thread([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  mState->server->stop();
  mState->thread.join();
}

std::string LoopbackServer::Url(std::string_view target) const { return mState->origin + std::string(target); }

std::vector<ServerRequest> LoopbackServer::requests() const {
  const std::scoped_lock lock(mState->mutex);
  // Copied under the lock, so requests that arrive later do not change what the test holds.
  return mState->requests;
}

std::filesystem::path LoopbackServer::certificateFile() const { return mState->folder / "certificate.pem"; }

}  // namespace jorvel
