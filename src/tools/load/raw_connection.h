// One TCP connection to a server on loopback that sends bytes exactly as it is given them: for requests that no HTTP
// client would send, and for connections that send nothing, or a byte at a time.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace jorvel {

class RawConnection {
 public:
  // `url` is "http://ADDRESS:PORT"; `from` is the address of loopback that the connection comes from. Whether it
  // connected, `IsOpen` tells.
  explicit RawConnection(std::string_view url, const std::string& from = "127.0.0.1");
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the server has closed the connection, or it never opened.
  bool Send(std::string_view bytes);
  // Reads until the server closes the connection or `patience` has passed; what came.
  std::string ReceiveAll(std::chrono::milliseconds patience);
  // Whether the server has not closed the connection, looking within `patience`.
  bool IsOpen(std::chrono::milliseconds patience = std::chrono::milliseconds(0));

 private:
  int mSocket = -1;
  bool mClosed = false;
};

// The status of an HTTP answer in `text`, and its body; 0 and empty when it holds none.
struct RawAnswer {
  int status = 0;
  std::string body;

  static RawAnswer Of(std::string_view text);
};

}  // namespace jorvel
