#include "server/server.h"

#include "engine/http/http.h"
#include "server/accounts.h"
#include "server/http_front.h"

namespace jorvel::server {

struct Server::State {
  explicit State(const Options& options) : service(options), front(options, service) {}

  Service service;
  HttpFront front;
};

Server::Server(Options options) : mState(std::make_unique<State>(options)) {}

Server::~Server() = default;

const std::string& Server::url() const { return mState->front.url(); }

Switches Server::switches() const { return mState->service.switches(); }

void Server::SetSwitches(const Switches& switches) { mState->service.SetSwitches(switches); }

HttpFault Server::FaultFor(const HttpRequest& request) const {
  if (!request.url.starts_with(url() + "/")) return {};
  const Switches current = switches();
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
  mState->service.Transact([&](Context& context) {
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
  mState->service.Transact([&](Context& context) {
    for (const Value& row : context.db.Rows(
             "SELECT friend_id, name, body FROM action_logs l JOIN accounts a ON a.id = l.account ORDER BY l.id")) {
      actions.push_back({row["friend_id"].AsString(), row["name"].AsString(), row["body"].AsString()});
    }
  });
  return actions;
}

}  // namespace jorvel::server
