// One request as its handler sees it. A handler runs inside a transaction, and refuses by throwing `Refusal`.
#pragma once

#include <map>
#include <set>
#include "engine/base/log.h"
#include "server/content.h"
#include "server/database.h"
#include "server/server.h"
#include "wire/endpoints.h"

namespace jorvel::server {

using namespace Jorvel_App_API;

using AccountId = int64_t;

// Becomes an ErrorResponse, and undoes what the handler has changed.
struct Refusal {
  int32_t code = ErrorCode::kMalformed;
  std::string message;
  int status = 400;
  // Runs after the undoing, for what must be remembered of the attempt.
  std::function<void(Database&)> note = {};
};

// Refuses the request as malformed unless the condition holds.
void Require(bool condition, std::string_view message);

// What `read` makes of a row of the server's own, or nothing when the row holds what the server cannot read (a word
// where a number stands, a mail that is not JSON, as another program may have left): the row is left out, with a
// warning that says which, and the request answered with the rest.
template <class Read>
auto ReadOrLeaveOut(std::string_view what, Read&& read) -> std::optional<decltype(read())> {
  try {
    return read();
  } catch (const ValueError& error) {
    Log::Warning("The server leaves out {} that it cannot read: {}", what, error.what());
    return std::nullopt;
  }
}

struct Request {
  wire::Method method = wire::Method::Get;
  // Without its escapes.
  std::string path;
  std::map<std::string, std::string> query;
  std::string session;
  std::string_view body;
  // The scheme and host by which the client reached the server.
  std::string origin;
};

// For each account and login bonus, the hashes of the session whose fetch granted the latest day and of those of the
// logins sent from it, and that game day. A fetch that one of them sends again the same day, its answer lost on the
// way, hears of the grant again; the next launch logs in afresh, and hears of it no more. A login adds its session
// and takes none away, so that one run again, its first run undone, finds what the first found. Kept while the server
// runs.
using LoginBonusSessions = std::map<std::pair<int64_t, int32_t>, std::pair<std::set<std::string>, int64_t>>;

// The game's day changes at 15:00 UTC.
inline int64_t GameDayOf(int64_t seconds) { return (seconds + 9 * kSecondsPerHour) / kSecondsPerDay; }

// What lies behind every request.
struct Context {
  Database& db;
  const Content& content;
  Switches switches;
  int64_t seed = 0;
  int64_t now = 0;
  LoginBonusSessions* bonusSessions = nullptr;

  int64_t GameDay() const { return GameDayOf(now); }
};

struct Call : Context {
  const Request& request;
  // What stood for {0} and {1} in the endpoint's path.
  std::vector<std::string> arguments;
  // The session's; 0 without one.
  AccountId account = 0;

  // Empty when the query lacks the key.
  const std::string& Query(const std::string& key) const;
  // These two refuse text of another shape.
  static int32_t Number(std::string_view text);
  template <class Record>
  Record Body() const {
    try {
      return FromJson<Record>(request.body);
    } catch (const ValueError&) {
      // Not the reader's message, which may quote a secret.
      throw Refusal{.message = "the body is not this endpoint's record"};
    }
  }
};

struct Route {
  enum class Access { Session, Anyone };

  // A handler returns its reply's record, whose time is filled in here.
  template <class Response>
  Route(wire::API api, Response (*handler)(Call&), Access access = Access::Session)
      : api(api), access(access), answer([handler](Call& call) {
          Response response = handler(call);
          response.ServerTime = call.now;
          return ToJson(response);
        }) {}

  wire::API api;
  Access access;
  std::function<std::string(Call&)> answer;
};

// One for each file of api/.
std::vector<Route> ActionLogRoutes();
std::vector<Route> BackupRoutes();
std::vector<Route> CalendarRoutes();
std::vector<Route> FriendRoutes();
std::vector<Route> LoginRoutes();
std::vector<Route> MailRoutes();
std::vector<Route> ProfileRoutes();
std::vector<Route> RankingRoutes();
std::vector<Route> TransferRoutes();

}  // namespace jorvel::server
