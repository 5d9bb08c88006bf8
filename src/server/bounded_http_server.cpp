/*
 * Answers one HTTP request per connection, plain or over TLS, with a bound on the head's size and
 * on the time for reading. The library hands each accepted socket to process_and_close_socket,
 * which wraps it in a Connection, makes the TLS handshake if there is a context, and lets the
 * library read and write through that stream. The Connection owns the socket and its SSL and
 * releases both when it goes. A connection takes the context as it stands when it is made, so
 * UseTls belongs before listening.
 */
#include "server/bounded_http_server.h"

#include <fmt/format.h>

namespace jorvel::server {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxHeadSize = size_t{16} << 10;
constexpr auto kTimeForRequest = std::chrono::seconds(60);
constexpr std::string_view kEndOfHead = "\n\r\n";

// The socket blocks, with the library's time-outs on each read and write.
class Connection : public httplib::Stream {
 public:
  Connection(socket_t socket, SSL_CTX* tls) : mSocket(socket), mTls(tls ? SSL_new(tls) : nullptr), mWantsTls(tls) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ~Connection() override {
    if (mTls && SSL_is_init_finished(mTls)) SSL_shutdown(mTls);
    SSL_free(mTls);
    shutdown(mSocket, SHUT_RDWR);
    close(mSocket);
  }

  // SSL_new may have returned null; mWantsTls then makes this fail, where a test of mTls alone
  // would go on in plain text.
  bool Accept() { return !mWantsTls || (mTls && SSL_set_fd(mTls, mSocket) == 1 && SSL_accept(mTls) == 1); }

  ssize_t read(char* data, size_t size) override {
    if (mUnread.empty()) {
      // Checked just before more is received, so bytes already buffered are still handed out, and
      // a receive that has begun may overrun the deadline by its own time-out.
      if (Clock::now() > mDeadline) return -1;
      const ssize_t received = mTls ? SSL_read(mTls, mBuffer.data(), static_cast<int>(mBuffer.size()))
                                    : recv(mSocket, mBuffer.data(), mBuffer.size(), 0);
      if (received <= 0) return received;
      mUnread = {mBuffer.data(), static_cast<size_t>(received)};
    }
    const size_t count = mUnread.copy(data, size);
    mUnread.remove_prefix(count);
    // The library reads the head a byte at a time.
    if (!mHead.ends_with(kEndOfHead)) mHead.append(data, count);
    // Once the blank line is in, mHead stops growing and the body is not counted. A head of 16384
    // bytes passes; one byte more fails the read.
    return mHead.size() > kMaxHeadSize ? -1 : static_cast<ssize_t>(count);
  }

  ssize_t write(const char* data, size_t size) override {
    const ssize_t sent = mTls ? SSL_write(mTls, data, static_cast<int>(size)) : send(mSocket, data, size, MSG_NOSIGNAL);
    // SSL_write may report failure as 0, which must not pass for a write that went well.
    return sent > 0 || size == 0 ? sent : -1;
  }

  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  socket_t socket() const override { return mSocket; }
  // The server has no use for either address.
  void get_remote_ip_and_port(std::string&, int&) const override {}
  void get_local_ip_and_port(std::string&, int&) const override {}

 private:
  const socket_t mSocket;
  SSL* const mTls;
  const bool mWantsTls;
  // Runs from the connection's making, so the handshake uses up part of it.
  const Clock::time_point mDeadline = Clock::now() + kTimeForRequest;
  std::array<char, 16384> mBuffer;
  std::string_view mUnread;
  std::string mHead;
};

}  // namespace

void BoundedHttpServer::UseTls(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile) {
  mTls.reset(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
  if (!mTls || SSL_CTX_set_min_proto_version(mTls.get(), TLS1_2_VERSION) != 1 ||
      SSL_CTX_use_certificate_chain_file(mTls.get(), certificateFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(mTls.get(), keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(mTls.get()) != 1) {
    throw std::runtime_error(
        fmt::format("cannot use the certificate {} with the key {}", certificateFile.string(), keyFile.string()));
  }
}

bool BoundedHttpServer::process_and_close_socket(socket_t socket) {
  Connection connection(socket, mTls.get());
  bool closedByClient = false;
  return connection.Accept() && process_request(connection, /*close_connection=*/true, closedByClient, nullptr);
}

}  // namespace jorvel::server
