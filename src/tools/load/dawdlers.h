// Connections that hold a server's sockets without finishing a request, as careless or hostile clients do: idle ones
// that send nothing, and slow ones that send a byte a second, half of them of a head that never ends and half of a
// body. Each that the server closes is opened again, so that as many stay open as the server allows, until the
// destruction.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace jorvel {

class RawConnection;

class Dawdlers {
 public:
  // `url` is "http://ADDRESS:PORT", on loopback. All are connected when it returns.
  Dawdlers(std::string url, int idle, int slow);
  ~Dawdlers();

  // How many of them the server has closed so far.
  int64_t closed() const { return mClosed; }

 private:
  struct Dawdler {
    enum class Kind { Idle, SlowHead, SlowBody };
    Kind kind;
    std::unique_ptr<RawConnection> connection;
    size_t sent = 0;
  };

  void Open(Dawdler& dawdler) const;
  void Run(const std::stop_token& stop);

  const std::string mUrl;
  std::vector<Dawdler> mDawdlers;
  std::atomic<int64_t> mClosed = 0;
  // Last, so that it stops before the rest goes.
  std::jthread mThread;
};

}  // namespace jorvel
