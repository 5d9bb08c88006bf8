/*
 * Counts open connections, in total and by address, and refuses those beyond either limit. Each
 * Take that returned true must be matched by one Give with the same address, which relies on
 * finding the entry. One mutex guards the counts and the flags that keep a warning from being
 * repeated.
 */
#include "server/connection_tally.h"

#include "engine/base/log.h"
#include "server/http_listener.h"

namespace jorvel::server {
namespace {

namespace asio = boost::asio;

bool IsLoopback(const asio::ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).is_loopback();
  }
  return address.is_loopback();
}

// Whether a count has fallen far enough below its limit for the log to tell of the limit again.
bool IsWellBelow(size_t count, size_t limit) { return count <= limit / 4 * 3; }

}  // namespace

bool ConnectionTally::Take(const asio::ip::address& address) {
  const int share = ShareOf(address);
  std::string warning;
  {
    const std::scoped_lock lock(mMutex);
    const auto found = mOpen.find(address);
    if (mTotal >= mMost) {
      if (!std::exchange(mToldOfMost, true)) warning = fmt::format("{} connections are open", mTotal);
    } else if (share > 0 && found != mOpen.end() && found->second.count >= share) {
      if (!std::exchange(found->second.told, true)) {
        warning = fmt::format("{} holds {} connections", address.to_string(), share);
      }
    } else {
      // An entry is made only here, so refused connections add none.
      ++(found != mOpen.end() ? found->second : mOpen[address]).count;
      ++mTotal;
      return true;
    }
  }
  if (!warning.empty()) Log::Warning("The server refuses new connections while {}", warning);
  return false;
}

void ConnectionTally::Give(const asio::ip::address& address) {
  const std::scoped_lock lock(mMutex);
  --mTotal;
  // With a limit of 10 the warning is armed again at 6, since 10 / 4 * 3 rounds down first.
  if (IsWellBelow(mTotal, mMost)) mToldOfMost = false;
  const auto open = mOpen.find(address);
  if (--open->second.count == 0) {
    mOpen.erase(open);
  } else if (IsWellBelow(open->second.count, ShareOf(address))) {
    open->second.told = false;
  }
}

size_t ConnectionTally::Addresses() const {
  const std::scoped_lock lock(mMutex);
  return mOpen.size();
}

int ConnectionTally::ShareOf(const asio::ip::address& address) const {
  if (mPerAddress) return *mPerAddress;
  // A share of 0 means no limit per address.
  return IsLoopback(address) ? 0 : HttpListener::kConnectionsPerAddress;
}

}  // namespace jorvel::server
