#include "server/http_listener.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <thread>

#include "engine/base/log.h"
#include "server/connection_tally.h"

namespace jorvel::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using ErrorCode = beast::error_code;

// Two, so that a TLS handshake in one leaves the other free to read.
constexpr int kLoopThreads = 2;
// After the answer, what the client still sends is read and dropped for so long, so that the system does not reset the
// connection before the client has read the answer.
constexpr auto kLinger = std::chrono::seconds(2);
constexpr auto kAcceptAgain = std::chrono::milliseconds(100);
// Files that the database's writer, the content, the logs and the event loop need, beside the connections and the
// answers' own.
constexpr rlim_t kFilesKept = 64;
constexpr unsigned kHttp11 = 11;

std::chrono::seconds TimeFor(size_t bytes) {
  return HttpListener::kTimeForBody + std::chrono::seconds(bytes / HttpListener::kSlowestUpload);
}

// As many connections as the process may open files, less those that it needs for the rest: those kept, the answers',
// and one for each worker that reads a served file.
size_t MostConnections(size_t filesOfAnswers) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  const rlim_t kept = kFilesKept + HttpListener::kWorkers + filesOfAnswers;
  return limit.rlim_cur > 2 * kept ? limit.rlim_cur - kept : limit.rlim_cur / 2;
}

// One connection's place in the tally, given back with it.
class Ticket {
 public:
  Ticket(ConnectionTally& tally, asio::ip::address address) : mTally(&tally), mAddress(std::move(address)) {}
  Ticket(Ticket&& other) noexcept : mTally(std::exchange(other.mTally, nullptr)), mAddress(std::move(other.mAddress)) {}
  Ticket(const Ticket&) = delete;
  Ticket& operator=(const Ticket&) = delete;
  Ticket& operator=(Ticket&&) = delete;
  ~Ticket() {
    if (mTally) mTally->Give(mAddress);
  }

 private:
  ConnectionTally* mTally;
  asio::ip::address mAddress;
};

// What every connection shares.
struct Shared {
  size_t maxBodySize = 0;
  HttpListener::Answer answer;
  HttpListener::Refuse refuse;
  ConnectionTally tally;
  asio::thread_pool* workers = nullptr;
};

// The status of a request that is refused on its head alone; none for one to read on.
std::optional<int> RefusalOf(const http::request_parser<http::string_body>& parser) {
  const http::request_header<>& head = parser.get();
  switch (head.method()) {
    case http::verb::get:
    case http::verb::head:
    case http::verb::post:
    case http::verb::put: break;
    default: return 405;
  }
  // Bodies are read only as they are sent, and of a stated length.
  if (head.count(http::field::transfer_encoding) > 0 || head.count(http::field::content_encoding) > 0) return 400;
  const bool mayLackBody = head.method() == http::verb::get || head.method() == http::verb::head;
  if (!mayLackBody && !parser.content_length()) return 400;
  return std::nullopt;
}

// Which failures of reading mean a request that cannot be read, to be told so, rather than a client gone or too slow.
bool IsUnreadable(const ErrorCode& error) {
  static const beast::error_category& parsing = make_error_code(http::error::bad_target).category();
  return error.category() == parsing && error != http::error::end_of_stream && error != http::error::partial_message;
}

// Reads one request, has a worker answer it, writes the answer and closes; each step on the connection's own strand.
template <class Stream>
class Connection : public std::enable_shared_from_this<Connection<Stream>> {
 public:
  static constexpr bool kIsTls = !std::is_same_v<Stream, beast::tcp_stream>;

  template <class... StreamArguments>
  Connection(Shared& shared, Ticket ticket, StreamArguments&&... arguments)
      : mShared(shared), mTicket(std::move(ticket)), mStream(std::forward<StreamArguments>(arguments)...) {}

  void Start() {
    asio::dispatch(mStream.get_executor(), [self = this->shared_from_this()] {
      self->Tcp().expires_after(HttpListener::kTimeForHead);
      if constexpr (kIsTls) {
        self->mStream.async_handshake(asio::ssl::stream_base::server, [self](const ErrorCode& error) {
          if (!error) self->ReadHead();
        });
      } else {
        self->ReadHead();
      }
    });
  }

 private:
  beast::tcp_stream& Tcp() { return beast::get_lowest_layer(mStream); }

  void ReadHead() {
    mParser.header_limit(HttpListener::kMaxHeadSize);
    mParser.body_limit(mShared.maxBodySize);
    http::async_read_header(mStream, mBuffer, mParser,
                            [self = this->shared_from_this()](const ErrorCode& error, size_t) { self->OnHead(error); });
  }

  void OnHead(const ErrorCode& error) {
    if (error) return Failed(error);
    if (const std::optional<int> status = RefusalOf(mParser)) return Refuse(*status);
    if (!beast::iequals(mParser.get()[http::field::expect], "100-continue")) return ReadBody();
    // Such a client waits for a word before it sends the body.
    auto goOn = std::make_shared<http::response<http::empty_body>>(http::status::continue_, kHttp11);
    http::async_write(mStream, *goOn, [self = this->shared_from_this(), goOn](const ErrorCode& written, size_t) {
      if (!written) self->ReadBody();
    });
  }

  void ReadBody() {
    Tcp().expires_after(TimeFor(mParser.content_length().value_or(0)));
    http::async_read(mStream, mBuffer, mParser,
                     [self = this->shared_from_this()](const ErrorCode& error, size_t) { self->OnBody(error); });
  }

  void OnBody(const ErrorCode& error) {
    if (error) return Failed(error);
    // Waiting for a worker is the server's time, not the client's.
    Tcp().expires_never();
    http::request<http::string_body> message = mParser.release();
    mIsHead = message.method() == http::verb::head;
    IncomingRequest request{.method = std::string(message.method_string()),
                            .target = std::string(message.target()),
                            .body = std::move(message.body())};
    for (const auto& field : message) request.headers.emplace_back(field.name_string(), field.value());
    Hand([request = std::move(request)](Shared& shared) { return shared.answer(request); });
  }

  void Failed(const ErrorCode& error) {
    if (IsUnreadable(error)) Refuse(400);
    // Otherwise the client has gone or run out of time; the connection goes with its last handler.
  }

  void Refuse(int status) {
    // Nothing more is read, so the deadline of the head or body would cut the answer.
    Tcp().expires_never();
    Hand([status](Shared& shared) { return shared.refuse(status); });
  }

  template <class Work>
  void Hand(Work work) {
    asio::post(*mShared.workers, [self = this->shared_from_this(), work = std::move(work)]() mutable {
      OutgoingReply reply;
      try {
        reply = work(self->mShared);
      } catch (const std::exception& error) {
        Log::Error("The server could not answer a request: {}", error.what());
        reply = self->mShared.refuse(500);
      }
      asio::post(self->mStream.get_executor(), [self, reply = std::move(reply)]() mutable { self->Write(reply); });
    });
  }

  void Write(OutgoingReply& reply) {
    mReply.result(static_cast<unsigned>(reply.status));
    mReply.version(kHttp11);
    mReply.set(http::field::content_type, reply.mediaType);
    mReply.keep_alive(false);
    mReply.body() = std::move(reply.body);
    mReply.prepare_payload();
    if (mIsHead) mReply.body().clear();
    Tcp().expires_after(TimeFor(mReply.body().size()));
    http::async_write(mStream, mReply, [self = this->shared_from_this()](const ErrorCode& error, size_t) {
      if (!error) self->Close();
    });
  }

  void Close() {
    Tcp().expires_after(kLinger);
    if constexpr (kIsTls) {
      mStream.async_shutdown([self = this->shared_from_this()](const ErrorCode&) {});
    } else {
      ErrorCode ignored;
      Tcp().socket().shutdown(tcp::socket::shutdown_send, ignored);
      Drain();
    }
  }

  void Drain() {
    Tcp().async_read_some(asio::buffer(mDrained), [self = this->shared_from_this()](const ErrorCode& error, size_t) {
      if (!error) self->Drain();
    });
  }

  Shared& mShared;
  const Ticket mTicket;
  Stream mStream;
  beast::flat_buffer mBuffer;
  http::request_parser<http::string_body> mParser;
  http::response<http::string_body> mReply;
  bool mIsHead = false;
  std::array<char, 4096> mDrained;
};

}  // namespace

std::string IncomingRequest::Header(std::string_view name) const {
  const auto found = std::ranges::find_if(
      headers, [name](const auto& header) { return beast::iequals(header.first, {name.data(), name.size()}); });
  return found == headers.end() ? std::string() : found->second;
}

struct HttpListener::State {
  State(const Options& options, size_t maxBodySize, size_t filesOfAnswers, Answer answer, Refuse refuse)
      : shared{.maxBodySize = maxBodySize,
               .answer = std::move(answer),
               .refuse = std::move(refuse),
               .tally = {options.connectionsPerAddress, MostConnections(filesOfAnswers)}} {
    shared.workers = &workers;
  }

  void Listen(const Options& options);
  void UseTls(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile);
  void Accept();
  void OnAccept(const ErrorCode& error, tcp::socket socket);
  void Admit(tcp::socket socket);

  // In this order, so that the connections that the workers and the loop still hold go before the rest.
  Shared shared;
  std::optional<asio::ssl::context> tls;
  asio::io_context loop{kLoopThreads};
  asio::executor_work_guard<asio::io_context::executor_type> keepLooping = asio::make_work_guard(loop);
  tcp::acceptor acceptor{asio::make_strand(loop)};
  asio::steady_timer acceptAgain{acceptor.get_executor()};
  std::string lastAcceptError;
  asio::thread_pool workers{kWorkers};
  std::vector<std::thread> loopThreads;
  int port = 0;
};

void HttpListener::State::UseTls(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile) {
  SSL_CTX* native = tls.emplace(asio::ssl::context::tls_server).native_handle();
  if (SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION) != 1 ||
      SSL_CTX_use_certificate_chain_file(native, certificateFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(native, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(native) != 1) {
    throw std::runtime_error(
        fmt::format("cannot use the certificate {} with the key {}", certificateFile.string(), keyFile.string()));
  }
}

void HttpListener::State::Listen(const Options& options) {
  ErrorCode error;
  tcp::resolver resolver(loop);
  const auto places = resolver.resolve(options.address, std::to_string(options.port),
                                       tcp::resolver::passive | tcp::resolver::numeric_service, error);
  // Without SO_REUSEPORT, so that a second server cannot share the port; and with as many connections waiting for
  // their accept as the system allows, since a burst of players would lose theirs.
  const bool listening = !error && !places.empty() && !acceptor.open(places.begin()->endpoint().protocol(), error) &&
                         !acceptor.set_option(tcp::acceptor::reuse_address(true), error) &&
                         !acceptor.bind(places.begin()->endpoint(), error) &&
                         !acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (!listening) {
    throw std::runtime_error(fmt::format("cannot listen on {}, port {}", options.address, options.port));
  }
  port = acceptor.local_endpoint().port();
}

void HttpListener::State::Accept() {
  acceptor.async_accept(asio::make_strand(loop),
                        [this](const ErrorCode& error, tcp::socket socket) { OnAccept(error, std::move(socket)); });
}

void HttpListener::State::OnAccept(const ErrorCode& error, tcp::socket socket) {
  if (error == asio::error::operation_aborted) return;
  if (error) {
    // Such as too many open files: the connections that are open go on, and new ones wait in the queue.
    if (error.message() != lastAcceptError) {
      lastAcceptError = error.message();
      Log::Warning("The server could not take a connection: {}", lastAcceptError);
    }
    acceptAgain.expires_after(kAcceptAgain);
    acceptAgain.async_wait([this](const ErrorCode& waited) {
      if (!waited) Accept();
    });
    return;
  }
  lastAcceptError.clear();
  Admit(std::move(socket));
  Accept();
}

void HttpListener::State::Admit(tcp::socket socket) {
  ErrorCode error;
  const tcp::endpoint peer = socket.remote_endpoint(error);
  // Past its share, the connection is closed as it goes.
  if (error || !shared.tally.Take(peer.address())) return;
  // A socket that will not take it still serves.
  socket.set_option(tcp::no_delay(true), error);  // NOLINT(bugprone-unused-return-value)
  Ticket ticket(shared.tally, peer.address());
  if (tls) {
    using TlsStream = beast::ssl_stream<beast::tcp_stream>;
    std::make_shared<Connection<TlsStream>>(shared, std::move(ticket), std::move(socket), *tls)->Start();
  } else {
    std::make_shared<Connection<beast::tcp_stream>>(shared, std::move(ticket), std::move(socket))->Start();
  }
}

HttpListener::HttpListener(const Options& options, size_t maxBodySize, size_t filesOfAnswers, Answer answer,
                           Refuse refuse)
    : mState(std::make_unique<State>(options, maxBodySize, filesOfAnswers, std::move(answer), std::move(refuse))) {
  if (!options.certificateFile.empty()) mState->UseTls(options.certificateFile, options.keyFile);
  mState->Listen(options);
}

void HttpListener::Start() {
  asio::post(mState->acceptor.get_executor(), [state = mState.get()] { state->Accept(); });
  for (int i = 0; i < kLoopThreads; ++i) {
    mState->loopThreads.emplace_back([&loop = mState->loop] {
      while (true) {
        try {
          loop.run();
          return;
        } catch (const std::exception& error) {
          Log::Error("The server's connections failed: {}", error.what());
        }
      }
    });
  }
}

HttpListener::~HttpListener() {
  mState->loop.stop();
  for (std::thread& thread : mState->loopThreads) thread.join();
  // A worker that is answering finishes; the requests that wait are dropped with their connections.
  mState->workers.stop();
  mState->workers.join();
}

int HttpListener::port() const { return mState->port; }

}  // namespace jorvel::server
