// The game's API without HTTP: finds a request's endpoint, checks its session and runs its handler, one request at a
// time and each in a transaction.
#pragma once

#include <mutex>
#include <set>
#include "server/call.h"

namespace jorvel::server {

struct Reply {
  int status = 200;
  // JSON.
  std::string body;
  // The endpoint that answered with its record; empty for a refusal.
  std::optional<wire::API> endpoint;
};

class Service {
 public:
  static constexpr size_t kMaxBodySize = size_t{16} << 20;

  explicit Service(const Options& options);

  Reply Answer(const Request& request);
  Reply Refuse(const Refusal& refusal) const;

  // Runs `work` as a request would run.
  void Transact(const std::function<void(Context&)>& work);
  // Publishes one more schedule from now on, as if the content had held it. False when its id is taken.
  bool AddSchedule(ScheduleSource schedule);
  int64_t Now() const { return mClock(); }

  Switches switches() const;
  void SetSwitches(const Switches& switches);
  std::set<wire::API> Served() const;

 private:
  Reply Dispatch(const Request& request, Context& context) const;

  const std::function<int64_t()> mClock;
  const int64_t mSeed;
  const std::vector<Route> mRoutes;

  mutable std::mutex mMutex;
  Content mContent;
  Database mDatabase;
  Switches mSwitches;
  std::set<wire::API> mServed;
  LoginBonusSessions mBonusSessions;
};

}  // namespace jorvel::server
