#include "server/server.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <mutex>
#include <random>

#include "engine/base/log.h"
#include "engine/http/http.h"
#include "server/accounts.h"
#include "server/http_front.h"

namespace jorvel::server {

struct Server::State {
  explicit State(const Options& options) : service(options), front(options, service) {}

  Service service;
  HttpFront front;
  std::filesystem::path damagedCopy;
  std::mutex mutex;
  // Seeded again whenever the random failures change.
  std::mt19937 random{1};
};

namespace {

std::string ErrorBody(int32_t code) { return fmt::format(R"({{"ServerTime":0,"Code":{},"Message":""}})", code); }

// One of the ways in `kinds` in which a request can fail, chosen by `random`.
HttpFault RandomFailure(std::mt19937& random, Switches::Failures kinds) {
  using namespace Jorvel_App_API::ErrorCode;
  const auto answer = [](int status, std::string body) {
    return [status, body = std::move(body)](HttpResponse& response) {
      response.status = status;
      response.body = ToBytes(body);
    };
  };
  std::vector<Failure> allowed;
  for (int kind = 0; kind < kFailureKinds; ++kind) {
    if (kinds & (1u << kind)) allowed.push_back(static_cast<Failure>(kind));
  }
  if (allowed.empty()) return {};
  const bool reachesServer = std::uniform_int_distribution(0, 1)(random) == 1;
  switch (allowed[std::uniform_int_distribution<size_t>(0, allowed.size() - 1)(random)]) {
    case Failure::TimeOut: return {.outcome = HttpOutcome::TimedOut, .reachesServer = reachesServer};
    case Failure::Reset: return {.outcome = HttpOutcome::Error, .reachesServer = reachesServer};
    case Failure::ServerFault: return {.spoil = answer(500, ErrorBody(kServerFault))};
    case Failure::Maintenance: return {.spoil = answer(503, ErrorBody(kMaintenance))};
    case Failure::NoSession: return {.spoil = answer(401, ErrorBody(kNoSession))};
    case Failure::Garbled: {
      std::string garbage(std::uniform_int_distribution(1, 64)(random), '\0');
      for (char& c : garbage) c = static_cast<char>(std::uniform_int_distribution(0, 255)(random));
      return {.spoil = [garbage](HttpResponse& response) { response.body = ToBytes(garbage); }};
    }
    case Failure::Cut: break;
  }
  return {.spoil = [](HttpResponse& response) { response.body.resize(response.body.size() / 2); }};
}

// The last part of the address's path.
std::string_view FileNameOf(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  return url.substr(url.rfind('/') + 1);
}

std::string Garbled(size_t size) {
  std::string garbage(std::max<size_t>(size, 1), '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 131 + 7);
  return garbage;
}

}  // namespace

void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

Server::Server(Options options) : mState(Start(options)) {}

std::unique_ptr<Server::State> Server::Start(const Options& options) {
  try {
    return std::make_unique<State>(options);
  } catch (const DamagedDatabaseError& damage) {
    if (!options.setsDamagedDatabaseAside) throw;
    const std::filesystem::path kept = Database::SetAside(options.dataFolder / kDatabaseFile);
    Log::Warning("The server's database was damaged and is kept as {}; a new one is made: {}", kept.string(),
                 damage.what());
    auto state = std::make_unique<State>(options);
    state->damagedCopy = kept;
    return state;
  }
}

Server::~Server() = default;

const std::string& Server::url() const { return mState->front.url(); }

const std::filesystem::path& Server::damagedCopy() const { return mState->damagedCopy; }

bool Server::recreatedFormerAccount() const { return mState->service.recreatedFormerAccount(); }

Switches Server::switches() const { return mState->service.switches(); }

void Server::SetSwitches(const Switches& switches) {
  const Switches before = mState->service.switches();
  if (switches.randomFailures != before.randomFailures || switches.failureSeed != before.failureSeed ||
      switches.failureKinds != before.failureKinds) {
    const std::scoped_lock lock(mState->mutex);
    mState->random.seed(switches.failureSeed);
  }
  mState->service.SetSwitches(switches);
}

HttpFault Server::FaultFor(const HttpRequest& request) const {
  if (!request.url.starts_with(url() + "/")) return {};
  const Switches current = switches();
  if (current.spoiledFiles.contains(std::string(FileNameOf(request.url)))) {
    return {.delay = current.delaySeconds,
            .spoil = [](HttpResponse& response) { response.body = ToBytes(Garbled(response.body.size())); }};
  }
  if (current.randomFailures > 0) {
    const std::scoped_lock lock(mState->mutex);
    if (std::uniform_real_distribution(0.0, 1.0)(mState->random) < current.randomFailures) {
      HttpFault fault = RandomFailure(mState->random, current.failureKinds);
      fault.delay = current.delaySeconds;
      return fault;
    }
  }
  if (!current.dropConnections) return {.delay = current.delaySeconds};
  return {.delay = current.delaySeconds, .outcome = HttpOutcome::Error, .reachesServer = true};
}

void Server::ExpireSessions() {
  mState->service.Transact([](Context& context) { context.db.Run("DELETE FROM sessions"); });
}

bool Server::SetBanned(const std::string& friendId, bool banned) {
  AccountId account = 0;
  mState->service.Transact([&](Context& context) {
    account = AccountOfFriendId(context.db, friendId);
    context.db.Run("UPDATE accounts SET banned = ?2 WHERE id = ?1", {account, int{banned}});
    if (banned) context.db.Run("DELETE FROM sessions WHERE account = ?1", {account});
  });
  return account != 0;
}

bool Server::SendItemMail(const std::string& friendId, int mailType, int itemId, int count) {
  AccountId account = 0;
  mState->service.Transact([&](Context& context) {
    account = AccountOfFriendId(context.db, friendId);
    if (account == 0) return;
    SendMail(
        context, account,
        {.Title = "サポートからのお届け物|A delivery from support", .MailType = mailType, .Items = {{itemId, count}}});
  });
  return account != 0;
}

namespace {

// Both accounts, or nothing when either is missing or has no room for another friend.
std::optional<std::pair<AccountId, AccountId>> PlayerAndComputer(Database& db, const std::string& friendId,
                                                                 int number) {
  const AccountId player = AccountOfFriendId(db, friendId);
  const Value computer = db.Scalar("SELECT id FROM accounts WHERE computer = ?1", {number});
  if (player == 0 || computer.IsNull()) return std::nullopt;
  if (!HasRoomForFriend(db, player) || !HasRoomForFriend(db, computer.AsInt64())) return std::nullopt;
  return std::pair{player, computer.AsInt64()};
}

}  // namespace

bool Server::BefriendComputerPlayer(const std::string& friendId, int number) {
  bool done = false;
  mState->service.Transact([&](Context& context) {
    const auto both = PlayerAndComputer(context.db, friendId, number);
    if (!both) return;
    MakeFriends(context.db, both->first, both->second);
    done = true;
  });
  return done;
}

bool Server::AskFriendshipOfComputerPlayer(const std::string& friendId, int number) {
  bool done = false;
  mState->service.Transact([&](Context& context) {
    const auto both = PlayerAndComputer(context.db, friendId, number);
    if (!both) return;
    context.db.Run("INSERT INTO friend_requests VALUES(?1, ?2, ?3)", {both->second, both->first, context.now});
    done = true;
  });
  return done;
}

bool Server::PublishNotice(int32_t id, const std::string& url) {
  if (id < 1 || id > kMaxScheduleId) return false;
  constexpr int kDeepLink = 2;
  constexpr int kWebView = 0;
  constexpr int kHeaderRed = 1;
  Value manifest{Value::Map{}};
  manifest.Set("title", "お知らせ|News");
  manifest.Set("color", kHeaderRed);
  manifest.Set("term", 1);
  manifest.Set("body", url);
  manifest.Set("url", url);
  manifest.Set("external", url.starts_with("deeplink://") ? kDeepLink : kWebView);
  constexpr double kDays = 7;
  return mState->service.AddSchedule({.id = id,
                                      .category = "Notice",
                                      .type = "Important",
                                      .when = {.from = DateTime::FromUnixSeconds(mState->service.Now()), .days = kDays},
                                      .manifest = std::move(manifest)});
}

std::optional<LoggedProfile> Server::ProfileOf(const std::string& friendId) const {
  std::optional<LoggedProfile> profile;
  mState->service.Read([&](Context& context) {
    const AccountId account = AccountOfFriendId(context.db, friendId);
    if (account == 0) return;
    const UserInfoResponse seen = jorvel::server::ProfileOf(context, account);
    profile = LoggedProfile{seen.Name, seen.IconID, seen.PartnerID, seen.BestShotHash};
  });
  return profile;
}

std::set<wire::API> Server::Served() const { return mState->service.Served(); }

std::vector<LoggedAction> Server::LoggedActions() const {
  std::vector<LoggedAction> actions;
  mState->service.Read([&](Context& context) {
    for (const Value& row : context.db.Rows(
             "SELECT friend_id, name, body FROM action_logs l JOIN accounts a ON a.id = l.account ORDER BY l.id")) {
      actions.push_back({row["friend_id"].AsString(), row["name"].AsString(), row["body"].AsString()});
    }
  });
  return actions;
}

}  // namespace jorvel::server
