#include "tools/load/dawdlers.h"

#include <fmt/format.h>

#include <chrono>

#include "tools/load/raw_connection.h"

namespace jorvel {
namespace {

// A head that never ends: after these, one more byte of a header's value each time.
constexpr std::string_view kSlowHead = "GET /api/version-check/v1040 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: ";
// A body of this many bytes, a byte at a time, after a whole head.
constexpr size_t kSlowBodySize = 60'000;
constexpr auto kBetweenBytes = std::chrono::seconds(1);
constexpr auto kLookingStep = std::chrono::milliseconds(100);

}  // namespace

Dawdlers::Dawdlers(std::string url, int idle, int slow) : mUrl(std::move(url)) {
  using enum Dawdler::Kind;
  for (int i = 0; i < idle + slow; ++i) mDawdlers.push_back({.kind = i < idle ? Idle : i % 2 ? SlowBody : SlowHead});
  for (Dawdler& dawdler : mDawdlers) Open(dawdler);
  mThread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
}

Dawdlers::~Dawdlers() = default;

void Dawdlers::Open(Dawdler& dawdler) const {
  dawdler.connection = std::make_unique<RawConnection>(mUrl);
  dawdler.sent = 0;
  if (dawdler.kind == Dawdler::Kind::SlowBody) {
    dawdler.connection->Send(
        fmt::format("POST /api/v1040/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: {}\r\n\r\n", kSlowBodySize));
  }
}

void Dawdlers::Run(const std::stop_token& stop) {
  auto nextByte = std::chrono::steady_clock::now();
  while (!stop.stop_requested()) {
    const bool byteDue = std::chrono::steady_clock::now() >= nextByte;
    if (byteDue) nextByte += kBetweenBytes;
    for (Dawdler& dawdler : mDawdlers) {
      bool open = dawdler.connection->IsOpen();
      if (open && byteDue && dawdler.kind != Dawdler::Kind::Idle) {
        const bool inHead = dawdler.kind == Dawdler::Kind::SlowHead && dawdler.sent < kSlowHead.size();
        open = dawdler.connection->Send(inHead ? kSlowHead.substr(dawdler.sent, 1) : "a");
        ++dawdler.sent;
      }
      if (!open) {
        ++mClosed;
        Open(dawdler);
      }
    }
    std::this_thread::sleep_for(kLookingStep);
  }
}

}  // namespace jorvel
