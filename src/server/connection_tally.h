// The connections open from each address, and in all, against the server's limits.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <map>
#include <mutex>
#include <optional>

namespace jorvel::server {

// Safe to call from any thread. Only an address that holds a connection has a place in it, so that a flood of
// addresses refused while the server is full leaves nothing behind.
class ConnectionTally {
 public:
  // `perAddress` as in Options::connectionsPerAddress; `most` in all.
  ConnectionTally(std::optional<int> perAddress, size_t most) : mPerAddress(perAddress), mMost(most) {}

  // False when that address holds its share already, or the server as many as it can. The log says so once, and again
  // only after the count has fallen to three quarters of that limit: connections that close and are replaced while
  // the server stays full are not told of each time.
  bool Take(const boost::asio::ip::address& address);
  void Give(const boost::asio::ip::address& address);

  // How many addresses hold a connection.
  size_t Addresses() const;

 private:
  struct Open {
    int count = 0;
    // Whether the log has said that it holds its share.
    bool told = false;
  };

  int ShareOf(const boost::asio::ip::address& address) const;

  const std::optional<int> mPerAddress;
  const size_t mMost;
  mutable std::mutex mMutex;
  std::map<boost::asio::ip::address, Open> mOpen;
  size_t mTotal = 0;
  bool mToldOfMost = false;
};

}  // namespace jorvel::server
