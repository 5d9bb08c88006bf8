// The stand-in game and content server (see docs/server.md). It answers on threads of its own from its construction to
// its destruction, and all its operations are safe to call from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace jorvel {
struct HttpFault;
struct HttpRequest;
}  // namespace jorvel

namespace jorvel::wire {
enum class API : int32_t;
}  // namespace jorvel::wire

namespace jorvel::server {

// A login bonus as a save last heard of it. The server speaks of a bonus only on the game day of its latest grant, so
// `heardAt` (Unix seconds) falls on the day on which `granted` was.
struct FormerLoginBonus {
  int32_t groupId = 0;
  int64_t validAt = 0;
  int32_t granted = 0;
  int64_t heardAt = 0;
};

// A player whom the database may have lost, as their save remembers them.
struct FormerAccount {
  std::string installationId;
  std::string friendId;
  std::string supportId;
  std::string name;
  // Unix seconds; 0 when the save does not know.
  int64_t lastLogin = 0;
  // So that an account made anew pays no day twice and starts no campaign over.
  std::vector<FormerLoginBonus> loginBonuses;
};

struct Options {
  // Where the database lies. Made if need be.
  std::filesystem::path dataFolder;
  // The baked tree.
  std::filesystem::path contentFolder;
  // Unix seconds; called on the server's threads. Empty reads the system's clock.
  std::function<int64_t()> clock;
  bool computerPlayers = false;
  // Makes friend codes and support ids repeatable. Secrets never are.
  std::optional<uint32_t> seed;
  // Made at the start, acknowledged, so that its next login does not wipe the save; unless any of its ids is known.
  std::optional<FormerAccount> formerAccount;
  // For a database that is the player's own, as the built-in server's is: one that is damaged (its tables not this
  // server's among it), or that cannot be opened for writing, and a file in the place of the folder, are set aside and
  // a new one made, into which `formerAccount` brings the player back; one of a newer version is left as it is for that
  // version, and the server keeps one of its own beside it; one that another program holds is left to it, and the
  // start gives up. Otherwise the start refuses each of them.
  bool setsDamagedDatabaseAside = false;
  // Called as the start makes `formerAccount` anew, inside the transaction that does and before its commit, so that the
  // player's own server keeps a note of it that outlives a cut before the game has taken note.
  std::function<void()> beforeRecreatingFormerAccount;

  // Any address but loopback needs the certificate and its key (PEM), and is then served over TLS only.
  std::string address = "127.0.0.1";
  // 0 takes a free one.
  int port = 0;
  std::filesystem::path certificateFile;
  std::filesystem::path keyFile;
  // How many connections one address may hold open at once; more are closed as they come. 0 sets no limit. Unset, an
  // address beyond this machine may hold 32, and loopback, whose clients are all this machine's own (a proxy before
  // the server among them), any number.
  std::optional<int> connectionsPerAddress;
};

// The ways in which a random failure can end a request.
enum class Failure { TimeOut, Reset, ServerFault, Maintenance, NoSession, Garbled, Cut };
inline constexpr int kFailureKinds = 7;

// Trouble for tests and the driver to switch on. Nothing that arrives over the network reaches these.
struct Switches {
  enum class Update { None, Offered, Required };
  // One bit for each `Failure`.
  using Failures = uint32_t;
  static constexpr Failures kEveryFailure = (1u << kFailureKinds) - 1;

  bool maintenance = false;
  Update update = Update::None;
  // Every endpoint answers 500.
  bool failing = false;
  // These two act through FaultFor. A dropped request is carried out, but its answer is lost.
  double delaySeconds = 0;
  bool dropConnections = false;
  // This share of requests, from 0 to 1, fails in one of the ways that a network or a server can: a time-out or a
  // reset (either before or after the server has carried it out), or an answer of 500, 503 or 401, or a garbled or
  // cut one, after the server has carried it out. Which request fails, and how, follows from the seed.
  double randomFailures = 0;
  uint32_t failureSeed = 1;
  // Which of the ways may come; at least one. With all of them, a seed fails the same requests in the same ways as
  // ever.
  Failures failureKinds = kEveryFailure;
  // Served files, by the last part of their path (`catalog.bytes`), that come garbled, as a damaged copy on the server
  // or a faulty cache before it would serve them.
  std::set<std::string> spoiledFiles;
};

struct LoggedProfile {
  std::string name;
  int32_t iconId = 0;
  int32_t partnerId = 0;
  std::string bestShotHash;
};

// What a player holds on the server: friends, the requests either way, and the mails not yet taken away.
struct LoggedCircle {
  int friends = 0;
  int requests = 0;
  std::vector<std::string> mailIds;
};

struct LoggedAction {
  std::string friendId;
  std::string name;
  std::string body;
};

// The player's own database, or its folder, can be neither used nor set aside: nothing can be written where it lies,
// or another program holds the file (the reason is then `std::errc::device_or_resource_busy`).
class UnusableDatabaseError : public std::runtime_error {
 public:
  UnusableDatabaseError(std::filesystem::path place, std::error_code reason);

  // The file or folder that the system refused, and what it said.
  const std::filesystem::path& place() const { return mPlace; }
  std::error_code reason() const { return mReason; }

 private:
  std::filesystem::path mPlace;
  std::error_code mReason;
};

// Raises this process's limit of open files to the most that the system allows it: each connection is one.
void RaiseOpenFileLimit();

class Server {
 public:
  static constexpr std::string_view kDatabaseFile = "server.sqlite3";

  // Throws std::runtime_error, with one clear line, when the database or its folder cannot be used (unless the options
  // set it aside, when it throws UnusableDatabaseError only if it can set nothing aside), the content is missing or the
  // address cannot be served.
  explicit Server(Options options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Scheme, host and port.
  const std::string& url() const;
  // Where the start set a damaged database aside; empty when it found none.
  const std::filesystem::path& damagedCopy() const;
  // Whether the player's own database was set aside and a new one made, at this start or at one that a cut ended before
  // the game took note of it (`ForgetMadeAnew`): the next start says so again until then.
  bool madeAnew() const;
  // What the new database took over of the damaged copy, whose rows could still be read though its tables were not
  // this server's: how many rows each table holds, for the tables that got any. Empty when nothing could be read. Kept
  // as long as `madeAnew`.
  const std::map<std::string, int64_t>& carriedOver() const;
  // The game has kept its own mark of what `madeAnew`, `madeBesideNewer` and `recreatedFormerAccount` said, to tell the
  // player; the server says no more of what a start before this one made.
  void ForgetMadeAnew();
  // Whether the account of that installation has a backup, which a damaged save is offered.
  bool HoldsBackupOf(const std::string& installationId) const;
  // The database of a newer version that the start left as it is; empty when it found none. The server then keeps its
  // own beside it, which this start made when `madeBesideNewer` (or one before it that a cut ended before the game took
  // note, until `ForgetMadeAnew`).
  const std::filesystem::path& newerDatabase() const;
  bool madeBesideNewer() const;
  // Whether the start made `Options::formerAccount` anew, the database having lost it (or being new); or one before it
  // that a cut ended before the game took note, until `ForgetMadeAnew`.
  bool recreatedFormerAccount() const;

  Switches switches() const;
  void SetSwitches(const Switches& switches);
  // For Http::SetFaultInjector, so that a delay passes in the engine's virtual time.
  HttpFault FaultFor(const HttpRequest& request) const;
  void ExpireSessions();
  // A ban also ends the player's sessions. False when there is no such player.
  bool SetBanned(const std::string& friendId, bool banned);
  // Mails the player of that friend code one item, as support or another sender of that type would. False when there
  // is no such player.
  bool SendItemMail(const std::string& friendId, int mailType, int itemId, int count);
  // The player of that friend code and the content's computer player of that number (from 1) become friends, or the
  // computer player asks to become one. False when either player is missing or has no room for a friend.
  bool BefriendComputerPlayer(const std::string& friendId, int number);
  bool AskFriendshipOfComputerPlayer(const std::string& friendId, int number);
  // From now on, for a week, a notice in words that leads to `url` (a deep link or a web page) when tapped; its words
  // ask for the tap, in both languages, and never show the address. Its schedule id is `id` followed by four zeros.
  // False when the id is outside 1 to 8999 or taken.
  bool PublishNotice(int32_t id, const std::string& url);
  // The stored action-log records, oldest first.
  std::vector<LoggedAction> LoggedActions() const;
  // The name, icon and partner that others see of a player; nothing when there is no such player.
  std::optional<LoggedProfile> ProfileOf(const std::string& friendId) const;
  // Nothing when there is no such player. A mail counts until the game acknowledges that it has stored it.
  std::optional<LoggedCircle> CircleOf(const std::string& friendId) const;
  // The endpoints that have answered a request with their record since the start.
  std::set<wire::API> Served() const;

 private:
  struct State;
  static std::unique_ptr<State> Start(const Options& options);
  static std::unique_ptr<State> StartOnTheOperatorsOwn(const Options& options);
  static std::unique_ptr<State> StartOnThePlayersOwn(const Options& options);

  std::unique_ptr<State> mState;
};

}  // namespace jorvel::server
