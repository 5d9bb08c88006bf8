// The game's API without HTTP: finds a request's endpoint, checks its session and runs its handler, each as a
// transaction. Requests that change the database run one after another on its one writing connection, those that come
// meanwhile together in the next commit; those that only read run beside them and beside each other, each on a reading
// connection of its own (see docs/server.md).
#pragma once

#include <condition_variable>
#include <mutex>
#include <set>
#include "server/batches.h"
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
  // Reading connections open at once, at most: one for each worker of the front, and one for the callers beside them.
  // A read that finds them all held waits for one.
  static constexpr size_t kMostReaders = 33;
  // What they hold open: each its own handle on the database and on its log. The log's index is one for the process.
  static constexpr size_t kMostReaderFiles = kMostReaders * 2;

  // Serves from `file`, a database in the options' folder: by default, the one of the server's own name.
  explicit Service(const Options& options, std::filesystem::path file = {});

  Reply Answer(const Request& request);
  Reply Refuse(const Refusal& refusal) const;

  // Runs `work` as a request that writes would run: what it changes is on the disk when this returns, and is undone if
  // it throws.
  void Transact(const std::function<void(Context&)>& work);
  // Runs `work` as a request that only reads would run, beside the writer; it throws ReadOnlyError if it would change
  // anything.
  void Read(const std::function<void(Context&)>& work);
  // Publishes one more schedule from now on, as if the content had held it. False when its id is taken.
  bool AddSchedule(ScheduleSource schedule);
  int64_t Now() const { return mClock(); }
  // Whether the start made the options' former account anew.
  bool recreatedFormerAccount() const { return mRecreatedFormerAccount; }

  // How many requests that write wait for the next batch.
  size_t WritesWaiting() const;

  Switches switches() const;
  void SetSwitches(const Switches& switches);
  std::set<wire::API> Served() const;

 private:
  struct Found;
  using Writes = Batches<std::function<void(Context&)>>;
  using Job = Writes::Job;

  Found Find(const Request& request) const;
  Reply Dispatch(const Found& found, const Request& request, Context& context) const;
  void RunOn(Database& db, LoginBonusSessions* bonusSessions, const std::function<void(Context&)>& work) const;
  void RunBatch(const std::vector<Job*>& batch);
  // False when the database failed, or what a refusal noted, and the whole batch was undone.
  bool CommitTogether(const std::vector<Job*>& batch);
  // False when `work` would change something, and what it did was undone.
  bool ReadIfItCan(const std::function<void(Context&)>& work);
  Database TakeReader();
  void GiveBack(Database reader);

  const std::function<int64_t()> mClock;
  const int64_t mSeed;
  const std::vector<Route> mRoutes;
  const std::filesystem::path mFile;
  bool mRecreatedFormerAccount = false;

  // For what follows it, held for no longer than it takes to read or change that.
  mutable std::mutex mMutex;
  // Replaced whole, so that a request goes on with the one that it began with.
  std::shared_ptr<const Content> mContent;
  Switches mSwitches;
  std::set<wire::API> mServed;

  // Only the running batch uses these.
  Database mWriter;
  LoginBonusSessions mBonusSessions;
  // The requests that write wait here for a batch to take them. One batch runs at a time, as one transaction, so that
  // its requests wait for the disk together.
  Writes mWrites{[this](const std::vector<Job*>& batch) { RunBatch(batch); }};

  // The reading connections that no request holds, and how many are open, under mMutex. Last, so that they close
  // before the writer, which then folds the log into the file.
  std::vector<Database> mIdleReaders;
  size_t mReaders = 0;
  std::condition_variable mReaderGivenBack;
};

}  // namespace jorvel::server
