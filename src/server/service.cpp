#include "server/service.h"

#include <ctime>
#include <random>

#include "engine/base/log.h"
#include "engine/base/on_exit.h"
#include "server/accounts.h"
#include "server/computer_players.h"

namespace jorvel::server {
namespace {

using wire::API;

constexpr size_t kMaxSmallBodySize = size_t{64} << 10;
constexpr API kLargeBodies[] = {API::PUTGAMEDATABACKUP, API::PUTGAMEDATATRANSACTIONBACKUP, API::PUTMEPROFILE,
                                API::POSTACTIONLOG};
// Every other GET only reads, but for a computer player's acceptance that has come due. The login bonuses' fetch is
// here also for the sessions of its grants, which only the writer keeps.
constexpr API kGetsThatWrite[] = {API::GETFRIENDREQUESTSFROMME, API::GETFRIENDREQUESTSTOME, API::GETLOGINBONUSES,
                                  API::GETMAILS};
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

bool OnlyReads(const wire::Endpoint& endpoint) {
  return endpoint.method == wire::Method::Get && !std::ranges::count(kGetsThatWrite, endpoint.api);
}

}  // namespace

struct Service::Found {
  const Route& route;
  const wire::Endpoint& endpoint;
  std::vector<std::string> arguments;
};

Service::Service(const Options& options, std::filesystem::path file)
    : mClock(options.clock ? options.clock : SystemClock),
      mSeed(options.seed ? *options.seed : std::random_device()()),
      mRoutes(AllRoutes()),
      mFile(file.empty() ? options.dataFolder / Server::kDatabaseFile : std::move(file)),
      mContent(std::make_shared<const Content>(Content::Load(options.contentFolder))),
      // The player's own database is set aside and carried over, which the game tells of; an operator's is mended.
      mWriter(mFile, Database::Access::Writes,
              options.setsDamagedDatabaseAside ? Database::Unreadable::Damage : Database::Unreadable::Mended) {
  // So that giving one back, as a read ends however it ends, cannot fail.
  mIdleReaders.reserve(kMostReaders);
  try {
    bool recreated = false;
    Transact([&](Context& context) {
      GiveProfilesToAccountsWithout(context);
      // First, so that no computer player draws its ids.
      recreated = options.formerAccount &&
                  RecreateAccount(context, *options.formerAccount, options.beforeRecreatingFormerAccount);
      if (options.computerPlayers) ComputerPlayer::EnrolAll(context);
    });
    mRecreatedFormerAccount = recreated;
  } catch (const DiskFullError& error) {
    // It serves all the same, refusing what needs room until there is some; the next start does this again. A former
    // account that it could not make cannot be taken for a new one meanwhile, since a login needs room too.
    Log::Warning("The server could not bring its accounts up to date, its disk being full: {}", error.what());
  }
}

Reply Service::Answer(const Request& request) {
  try {
    try {
      const Found found = Find(request);
      Reply reply;
      const auto answer = [&](Context& context) { reply = Dispatch(found, request, context); };
      // One that would change something after all is answered by the writer from the start.
      if (!OnlyReads(found.endpoint) || !ReadIfItCan(answer)) Transact(answer);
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
  } catch (const DamagedDatabaseError& error) {
    Log::Error("The server could not answer a request, its database being damaged: {}", error.what());
    return Refuse({ErrorCode::kServerDataFault, "the server's data is damaged", 500});
  } catch (const ValueError& error) {
    // What a request brings is read by its handler, which refuses it: this is what the server holds.
    Log::Error("The server could not answer a request, as it could not read its own data: {}", error.what());
    return Refuse({ErrorCode::kServerDataFault, "the server could not read its data", 500});
  } catch (const std::exception& error) {
    Log::Error("The server could not answer a request: {}", error.what());
    return Refuse({ErrorCode::kServerFault, "the server failed", 500});
  }
}

Service::Found Service::Find(const Request& request) const {
  for (const Route& route : mRoutes) {
    const wire::Endpoint& endpoint = wire::EndpointOf(route.api);
    std::optional<std::vector<std::string>> arguments = Match(endpoint, request.path);
    if (arguments && endpoint.method == request.method) return {route, endpoint, std::move(*arguments)};
  }
  throw Refusal{.message = "no such endpoint", .status = 404};
}

Reply Service::Dispatch(const Found& found, const Request& request, Context& context) const {
  Call call{context, request, found.arguments};
  Admit(found.route, found.endpoint, call);
  ComputerPlayer::AcceptRequestsOf(call, call.account);
  return {found.endpoint.recordStatuses.front(), found.route.answer(call), found.route.api};
}

Reply Service::Refuse(const Refusal& refusal) const {
  ErrorResponse response;
  response.ServerTime = mClock();
  response.Code = refusal.code;
  response.Message = refusal.message;
  return {refusal.status, ToJson(response), std::nullopt};
}

void Service::Transact(const std::function<void(Context&)>& work) { mWrites.Run(work); }

// Each request of a batch is undone alone when it throws, and the rest are committed. A failure of the database, such
// as a full disk, undoes the whole batch, and its requests run again one at a time, so that each meets the failure or
// not as it would alone. What a refusal notes of its attempt is kept before the next request runs, so that attempts
// sent at once meet what the earlier ones noted, as the count of wrong transfer codes needs.
void Service::RunBatch(const std::vector<Job*>& batch) {
  if (batch.size() > 1 && CommitTogether(batch)) {
    for (Job* job : batch) job->settled = true;
    return;
  }
  for (Job* job : batch) {
    job->failure = nullptr;
    try {
      mWriter.Transact([&] { RunOn(mWriter, &mBonusSessions, job->work); });
    } catch (Refusal& refusal) {
      try {
        if (refusal.note) mWriter.Transact([&, note = std::exchange(refusal.note, {})] { note(mWriter); });
        job->failure = std::current_exception();
      } catch (...) {
        job->failure = std::current_exception();
      }
    } catch (...) {
      job->failure = std::current_exception();
    }
    job->settled = true;
  }
}

bool Service::CommitTogether(const std::vector<Job*>& batch) {
  try {
    mWriter.Transact([&] {
      for (Job* job : batch) {
        try {
          mWriter.Attempt([&] { RunOn(mWriter, &mBonusSessions, job->work); });
        } catch (const DatabaseError&) {
          throw;
        } catch (Refusal& refusal) {
          // Kept here, before the next request runs, rather than once the batch is done.
          if (refusal.note) std::exchange(refusal.note, {})(mWriter);
          job->failure = std::current_exception();
        } catch (...) {
          job->failure = std::current_exception();
        }
      }
    });
    return true;
  } catch (...) {
    // The database's failure, or a note's: the requests run again alone, each caught there.
    return false;
  }
}

bool Service::ReadIfItCan(const std::function<void(Context&)>& work) {
  try {
    Read(work);
    return true;
  } catch (const ReadOnlyError&) {
    return false;
  }
}

void Service::Read(const std::function<void(Context&)>& work) {
  Database reader = TakeReader();
  const OnExit giveBack([&] { GiveBack(std::move(reader)); });
  // The grants of login bonuses that a fetch sent again hears of are the writer's.
  reader.Transact([&] { RunOn(reader, nullptr, work); });
}

void Service::RunOn(Database& db, LoginBonusSessions* bonusSessions, const std::function<void(Context&)>& work) const {
  std::unique_lock lock(mMutex);
  const std::shared_ptr<const Content> content = mContent;
  Context context{db, *content, mSwitches, mSeed, mClock(), bonusSessions};
  lock.unlock();
  work(context);
}

Database Service::TakeReader() {
  std::unique_lock lock(mMutex);
  mReaderGivenBack.wait(lock, [&] { return !mIdleReaders.empty() || mReaders < kMostReaders; });
  if (!mIdleReaders.empty()) {
    Database reader = std::move(mIdleReaders.back());
    mIdleReaders.pop_back();
    return reader;
  }
  // So there are as many as have read at once, up to the most.
  ++mReaders;
  lock.unlock();
  try {
    return Database(mFile, Database::Access::Reads);
  } catch (...) {
    lock.lock();
    --mReaders;
    mReaderGivenBack.notify_one();
    throw;
  }
}

void Service::GiveBack(Database reader) {
  const std::lock_guard lock(mMutex);
  mIdleReaders.push_back(std::move(reader));
  mReaderGivenBack.notify_one();
}

bool Service::AddSchedule(ScheduleSource schedule) {
  const std::lock_guard lock(mMutex);
  if (std::ranges::count(mContent->schedules, schedule.id, &ScheduleSource::id)) return false;
  auto content = std::make_shared<Content>(*mContent);
  content->schedules.push_back(std::move(schedule));
  mContent = std::move(content);
  return true;
}

size_t Service::WritesWaiting() const { return mWrites.Waiting(); }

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
