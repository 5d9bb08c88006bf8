#include "server/service.h"

#include <ctime>
#include <random>

#include "engine/base/log.h"
#include "server/accounts.h"
#include "server/computer_players.h"

namespace jorvel::server {
namespace {

using wire::API;

constexpr size_t kMaxSmallBodySize = size_t{64} << 10;
constexpr API kLargeBodies[] = {API::PUTGAMEDATABACKUP, API::PUTGAMEDATATRANSACTIONBACKUP, API::PUTMEPROFILE,
                                API::POSTACTIONLOG};
constexpr char kMaintenanceMessage[] =
    "ただいまメンテナンス中です。\nしばらくしてからお試しください。|The server is resting.\nPlease come back soon.";

int64_t SystemClock() { return std::time(nullptr); }

std::vector<Route> AllRoutes() {
  std::vector<Route> routes;
  for (const auto topic : {ActionLogRoutes, BackupRoutes, CalendarRoutes, FriendRoutes, LoginRoutes, MailRoutes,
                           ProfileRoutes, RankingRoutes, TransferRoutes}) {
    std::ranges::move(topic(), std::back_inserter(routes));
  }
  return routes;
}

// Takes "/segment" from the front of the path, and returns it without its slash.
std::string_view TakeSegment(std::string_view& path) {
  const std::string_view segment = path.substr(0, path.find('/', 1));
  path.remove_prefix(segment.size());
  return segment.substr(segment.empty() ? 0 : 1);
}

bool IsVersion(std::string_view segment) {
  return segment.size() > 1 && segment.front() == 'v' && segment.find_first_not_of("0123456789", 1) == segment.npos;
}

// The path's arguments, when it is the endpoint's.
std::optional<std::vector<std::string>> Match(const wire::Endpoint& endpoint, std::string_view path) {
  if (TakeSegment(path) != "api") return std::nullopt;
  if (endpoint.base == wire::Base::Versioned && !IsVersion(TakeSegment(path))) return std::nullopt;
  std::vector<std::string> arguments;
  for (std::string_view pattern = endpoint.path; !pattern.empty();) {
    const std::string_view wanted = TakeSegment(pattern);
    const std::string_view given = TakeSegment(path);
    if (wanted.starts_with('{') && !given.empty()) {
      arguments.emplace_back(given);
    } else if (wanted != given) {
      return std::nullopt;
    }
  }
  return path.empty() ? std::optional(arguments) : std::nullopt;
}

void Admit(const Route& route, const wire::Endpoint& endpoint, Call& call) {
  if (call.switches.failing) throw Refusal{ErrorCode::kServerFault, "the server failed", 500};
  // The action log's client cannot read that status, so it is served throughout.
  if (call.switches.maintenance && std::ranges::count(endpoint.errorStatuses, 503)) {
    throw Refusal{ErrorCode::kMaintenance, kMaintenanceMessage, 503};
  }
  call.account = AccountOfSession(call.db, call.request.session);
  if (route.access == Route::Access::Session && !call.account) throw Refusal{ErrorCode::kNoSession, "log in", 401};

  if (endpoint.method == wire::Method::Get) return;
  const std::string_view body = call.request.body;
  Require(body.size() <= kMaxSmallBodySize || std::ranges::count(kLargeBodies, route.api), "the body is too long");
  Require(call.Body<Value>().IsMap(), "the body is no JSON object");
}

}  // namespace

Service::Service(const Options& options)
    : mClock(options.clock ? options.clock : SystemClock),
      mSeed(options.seed ? *options.seed : std::random_device()()),
      mRoutes(AllRoutes()),
      mContent(Content::Load(options.contentFolder)),
      mDatabase(options.dataFolder / Server::kDatabaseFile) {
  try {
    Transact([&](Context& context) {
      // First, so that no computer player draws its ids.
      if (options.formerAccount) RecreateAccount(context, *options.formerAccount);
      if (options.computerPlayers) ComputerPlayer::EnrolAll(context);
    });
  } catch (const DiskFullError& error) {
    // It serves all the same, refusing what needs room until there is some; the next start does this again. A former
    // account that it could not make cannot be taken for a new one meanwhile, since a login needs room too.
    Log::Warning("The server could not bring its accounts up to date, its disk being full: {}", error.what());
  }
}

Reply Service::Answer(const Request& request) {
  try {
    try {
      Reply reply;
      Transact([&](Context& context) { reply = Dispatch(request, context); });
      const std::lock_guard lock(mMutex);
      if (reply.endpoint) mServed.insert(*reply.endpoint);
      return reply;
    } catch (const Refusal& refusal) {
      if (refusal.note) Transact([&](Context& context) { refusal.note(context.db); });
      return Refuse(refusal);
    }
  } catch (const DiskFullError& error) {
    // The world's doing, not a fault of ours: the database is as it was.
    Log::Warning("The server could not answer a request, its disk being full: {}", error.what());
    return Refuse({ErrorCode::kDiskFull, "the server's disk is full", 500});
  } catch (const std::exception& error) {
    Log::Error("The server could not answer a request: {}", error.what());
    return Refuse({ErrorCode::kServerFault, "the server failed", 500});
  }
}

Reply Service::Dispatch(const Request& request, Context& context) const {
  for (const Route& route : mRoutes) {
    const wire::Endpoint& endpoint = wire::EndpointOf(route.api);
    const auto arguments = Match(endpoint, request.path);
    if (!arguments || endpoint.method != request.method) continue;

    Call call{context, request, *arguments};
    Admit(route, endpoint, call);
    ComputerPlayer::AcceptRequestsOf(call, call.account);
    return {endpoint.recordStatuses.front(), route.answer(call), route.api};
  }
  throw Refusal{.message = "no such endpoint", .status = 404};
}

Reply Service::Refuse(const Refusal& refusal) const {
  ErrorResponse response;
  response.ServerTime = mClock();
  response.Code = refusal.code;
  response.Message = refusal.message;
  return {refusal.status, ToJson(response), std::nullopt};
}

void Service::Transact(const std::function<void(Context&)>& work) {
  const std::lock_guard lock(mMutex);
  Context context{mDatabase, mContent, mSwitches, mSeed, mClock(), &mBonusSessions};
  mDatabase.Transact([&] { work(context); });
}

bool Service::AddSchedule(ScheduleSource schedule) {
  const std::lock_guard lock(mMutex);
  if (std::ranges::count(mContent.schedules, schedule.id, &ScheduleSource::id)) return false;
  mContent.schedules.push_back(std::move(schedule));
  return true;
}

Switches Service::switches() const {
  const std::lock_guard lock(mMutex);
  return mSwitches;
}

void Service::SetSwitches(const Switches& switches) {
  const std::lock_guard lock(mMutex);
  mSwitches = switches;
}

std::set<wire::API> Service::Served() const {
  const std::lock_guard lock(mMutex);
  return mServed;
}

}  // namespace jorvel::server
