/*
 * Speaks to a server through a plain blocking IPv4 socket, so that the caller decides which bytes
 * go out and when. The constructor binds and connects; a failure there, or in a later send or
 * read, sets one flag that the methods look at first and that nothing clears. RawAnswer::Of then
 * takes the received text apart, without a connection.
 */
#include "tools/load/raw_connection.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <charconv>

namespace jorvel {
namespace {

using Steady = std::chrono::steady_clock;

// The address and port of "http://ADDRESS:PORT"; a port of 0 when it names none.
std::pair<std::string, uint16_t> PlaceOf(std::string_view url) {
  const size_t start = url.find("://");
  const size_t colon = url.rfind(':');
  uint16_t port = 0;
  if (start == std::string_view::npos || colon <= start) return {"", 0};
  std::from_chars(url.data() + colon + 1, url.data() + url.size(), port);
  return {std::string(url.substr(start + 3, colon - start - 3)), port};
}

sockaddr_in AddressOf(const std::string& address, uint16_t port) {
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &socketAddress.sin_addr);
  return socketAddress;
}

}  // namespace

RawConnection::RawConnection(std::string_view url, const std::string& from) {
  const auto [address, port] = PlaceOf(url);
  mSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 leaves the choice of the source port to the system.
  const sockaddr_in source = AddressOf(from, 0);
  const sockaddr_in target = AddressOf(address, port);
  // The order counts: bind and connect are not reached without a socket and a port.
  mClosed = mSocket < 0 || port == 0 || bind(mSocket, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
            connect(mSocket, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0;
}

RawConnection::~RawConnection() {
  if (mSocket >= 0) close(mSocket);
}

bool RawConnection::Send(std::string_view bytes) {
  while (!mClosed && !bytes.empty()) {
    // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a broken
    // connection into an error here, where SIGPIPE would end the process.
    const ssize_t sent = send(mSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) {
      mClosed = true;
    } else {
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
  }
  return !mClosed;
}

std::string RawConnection::ReceiveAll(std::chrono::milliseconds patience) {
  const Steady::time_point deadline = Steady::now() + patience;
  std::string received;
  std::array<char, 16384> buffer;
  while (!mClosed) {
    // Worked out anew each round, so a server that trickles bytes cannot stretch the wait past the
    // deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
    pollfd wanted{.fd = mSocket, .events = POLLIN, .revents = 0};
    if (left.count() <= 0 || poll(&wanted, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t count = recv(mSocket, buffer.data(), buffer.size(), 0);
    if (count <= 0) {
      mClosed = true;
    } else {
      received.append(buffer.data(), static_cast<size_t>(count));
    }
  }
  return received;
}

bool RawConnection::IsOpen(std::chrono::milliseconds patience) {
  if (mClosed) return false;
  pollfd wanted{.fd = mSocket, .events = POLLIN, .revents = 0};
  // Silence counts as open. A readable socket has either bytes or its end, and only the peek below
  // tells which.
  if (poll(&wanted, 1, static_cast<int>(patience.count())) <= 0) return true;
  char byte = 0;
  // Bytes that have come are left for a later read.
  mClosed = recv(mSocket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
  return !mClosed;
}

RawAnswer RawAnswer::Of(std::string_view text) {
  constexpr std::string_view kVersion = "HTTP/1.1 ";
  constexpr std::string_view kEndOfHead = "\r\n\r\n";
  const size_t end = text.find(kEndOfHead);
  RawAnswer answer;
  if (!text.starts_with(kVersion) || end == std::string_view::npos) return answer;
  // Parsing stops at the first character that is no digit: "HTTP/1.1 404 Not Found" gives 404.
  std::from_chars(text.data() + kVersion.size(), text.data() + end, answer.status);
  answer.body = text.substr(end + kEndOfHead.size());
  return answer;
}

}  // namespace jorvel
