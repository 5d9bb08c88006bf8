// Clients that dawdle, and many connections from one address: a connection that waits holds no worker, and each
// address holds its share.
#include "server/connection_tally.h"
#include "server/http_listener.h"
#include "support/logged_errors.h"
#include "support/program.h"
#include "support/stand_in_test.h"
#include "support/test_files.h"
#include "tools/load/dawdlers.h"
#include "tools/load/raw_connection.h"

namespace jorvel::server {
namespace {

using ServerConnectionsTest = StandInTest;

constexpr std::string_view kVersionCheck = "GET /api/version-check/v1040 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
// Far longer than a request here takes, and far shorter than the old server let one wait beside them: seconds for
// each idle connection ahead of it, a minute for each slow one, eight at a time.
constexpr auto kPatience = std::chrono::seconds(30);

int VersionCheckStatus(const std::string& url, const std::string& from = "127.0.0.1") {
  RawConnection connection(url, from);
  connection.Send(kVersionCheck);
  return RawAnswer::Of(connection.ReceiveAll(kPatience)).status;
}

TEST_F(ServerConnectionsTest, IdleAndSlowClientsHoldNobodyUp) {
  constexpr int kIdle = 300;
  constexpr int kSlow = 40;
  const Dawdlers dawdlers(mServer->url(), kIdle, kSlow);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(VersionCheckStatus(mServer->url()), 200) << i;
  EXPECT_EQ(Join("beside them").Backup({"MAIN"}, "1").code(), 0);

  // Each is cut at the deadline of its head or its body, which a byte a second would take minutes to send.
  const auto cut = std::chrono::steady_clock::now() + kPatience;
  while (dawdlers.closed() < kIdle + kSlow && std::chrono::steady_clock::now() < cut) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_GE(dawdlers.closed(), kIdle + kSlow);
}

// Past its share, an address's next connection is closed as it comes, while other addresses are served; and once it
// has closed one, it may open another.
TEST_F(ServerConnectionsTest, AnAddressHoldsItsShareOfConnections) {
  constexpr int kShare = 8;
  mOptions.connectionsPerAddress = kShare;
  Start();
  const std::string& url = mServer->url();
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < kShare; ++i) held.push_back(std::make_unique<RawConnection>(url, "127.0.0.2"));
  RawConnection past(url, "127.0.0.2");
  // The head's deadline would close it only after seconds more.
  EXPECT_FALSE(past.IsOpen(HttpListener::kTimeForHead / 2));
  for (const auto& connection : held) EXPECT_TRUE(connection->IsOpen());
  EXPECT_EQ(VersionCheckStatus(url, "127.0.0.3"), 200);

  held.pop_back();
  int status = 0;
  for (int attempt = 0; attempt < 100 && status != 200; ++attempt) {
    status = VersionCheckStatus(url, "127.0.0.2");
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(status, 200);
}

// With the server's connections at their most, under a small limit of open files, reads that all take a reading
// connection of their own at once are each answered: the files that those hold are left aside from the connections'.
TEST_F(ServerConnectionsTest, AtTheLimitOfOpenFilesEveryReadIsAnswered) {
  constexpr int kFiles = 400;
  constexpr int kReaders = 40;
  // Large, so that each read holds its connection long enough for the others to need one too.
  const std::string large(size_t{4} << 20, 'x');
  // The shell's limit is the most that the server may raise its own to.
  Program server(fmt::format("sh -c 'ulimit -n {} && exec \"{}/bin/jorvel-server\" --data-dir \"{}\" --content \"{}\"'",
                             kFiles, BuildDir().string(), (mFolder / "limited").string(),
                             mOptions.contentFolder.string()));
  const std::string url = server.Read(" listening on %199s");
  ASSERT_FALSE(url.empty()) << "the server did not start";
  Caller player{url, "ann"};
  ASSERT_EQ(player.Login().code(), 0);
  ASSERT_EQ(player.Acknowledge().code(), 0);
  ASSERT_EQ(player.Backup({"MAIN"}, large).code(), 0);

  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < kFiles; ++i) held.push_back(std::make_unique<RawConnection>(url));
  // Those past the limit are closed as they come.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::erase_if(held, [](const auto& connection) { return !connection->IsOpen(); });
  ASSERT_LT(held.size(), size_t{kFiles}) << "the limit was never reached";
  held.resize(held.size() - std::min(held.size(), size_t{kReaders}));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  std::vector<int> statuses(kReaders);
  {
    std::vector<std::jthread> readers;
    for (int& status : statuses) readers.emplace_back([&] { status = player.Get("/gamedata/recover").status; });
  }
  EXPECT_THAT(statuses, testing::Each(200));
}

boost::asio::ip::address Address(std::string_view text) { return boost::asio::ip::make_address(text); }

// A different address beyond this machine for each number.
boost::asio::ip::address Stranger(int number) {
  return Address(fmt::format("2001:db8::{:x}:{:x}", number >> 16, number & 0xFFFF));
}

// While the server is full, every new address is refused, and none of them stays in the tally.
TEST(ConnectionTallyTest, RefusedAddressesLeaveNothingBehind) {
  for (const std::optional<int> share : {std::optional<int>(), std::optional(0), std::optional(1)}) {
    ConnectionTally tally(share, 2);
    ASSERT_TRUE(tally.Take(Address("203.0.113.1")));
    ASSERT_TRUE(tally.Take(Address("::1")));
    for (int number = 0; number < 10'000; ++number) EXPECT_FALSE(tally.Take(Stranger(number))) << number;
    EXPECT_EQ(tally.Addresses(), 2u);
    tally.Give(Address("203.0.113.1"));
    tally.Give(Address("::1"));
    EXPECT_EQ(tally.Addresses(), 0u);
    EXPECT_TRUE(tally.Take(Stranger(1)));
  }
}

// Connections that close and are replaced while the server stays at a limit are not told of each time; once the
// count has fallen to three quarters of the limit, the next refusal is.
TEST(ConnectionTallyTest, TellsOfALimitOnceWhileItIsReached) {
  constexpr int kLimit = 8;
  struct Case {
    std::string_view name;
    std::optional<int> share;
    size_t most;
    std::string_view told;
  };
  for (const Case& limit : {Case{"in all", std::nullopt, kLimit, "8 connections are open"},
                            Case{"from one address", kLimit, 1000, "holds 8 connections"}}) {
    const auto said = [&] { return CountLogged(Log::Level::Warning, limit.told); };
    const int before = said();
    ConnectionTally tally(limit.share, limit.most);
    const boost::asio::ip::address from = Address("203.0.113.7");
    for (int i = 0; i < kLimit; ++i) ASSERT_TRUE(tally.Take(from));
    for (int churn = 0; churn < 20; ++churn) {
      EXPECT_FALSE(tally.Take(from));
      tally.Give(from);
      EXPECT_TRUE(tally.Take(from));
    }
    EXPECT_EQ(said() - before, 1) << limit.name;

    for (int i = 0; i < kLimit / 4; ++i) tally.Give(from);
    for (int i = 0; i < kLimit / 4; ++i) ASSERT_TRUE(tally.Take(from));
    EXPECT_FALSE(tally.Take(from));
    EXPECT_EQ(said() - before, 2) << limit.name;
  }
}

}  // namespace
}  // namespace jorvel::server
