/*
 * Plays the chosen stages in forked processes and adds up their results. RunPlaytest makes the
 * list of jobs before it forks, so parent and children mean the same play by the same index. Each
 * worker strides through that list and writes fixed-size records into a pipe of its own, and
 * Gather reads all the pipes until they close. Processes serve here and not threads, because a
 * BotPlays holds the engine for its whole process.
 */
#include "tools/playtest/playtest.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace jorvel {
namespace {

using Define::City::TimeZone;

// What a worker sends back for each play.
struct PlayRecord {
  // An index into the jobs. The record crosses the pipe as raw bytes, so it must hold plain values
  // only, no pointers or strings.
  int32_t job = 0;
  PlayResult result;
};

struct Job {
  size_t tally = 0;
  // Counts within one variant and enters the seed, so that repeated plays differ.
  int play = 0;
};

std::vector<StageTally> ChooseStages(const PlaytestOptions& options) {
  std::vector<StageTally> tallies;
  for (int cityId = 1;; ++cityId) {
    const std::shared_ptr<StageDatas> city = ReadCityTable(cityId);
    // City ids are taken to run from 1 without gaps: the first without a table ends the search.
    if (!city) break;
    for (const std::shared_ptr<Stage>& stage : StagesInOrder(*city)) {
      if (stage->displayid < options.firstStage || stage->displayid > options.lastStage) continue;
      for (const TimeZone timeZone : {TimeZone::Day, TimeZone::Night}) {
        if (stage->GetPuzzleStage(timeZone)) {
          tallies.push_back({.variant = {stage->stageid, timeZone}, .displayId = stage->displayid});
        }
      }
    }
  }
  if (tallies.empty()) {
    throw std::runtime_error(fmt::format("no stage is numbered {} to {}", options.firstStage, options.lastStage));
  }
  return tallies;
}

void WriteAll(int fd, const void* data, size_t size) {
  for (const char* at = static_cast<const char*>(data); size > 0;) {
    const ssize_t written = write(fd, at, size);
    // Only a child gets here. The status other than 0 makes Gather report the failure.
    if (written <= 0) _exit(3);
    at += written;
    size -= static_cast<size_t>(written);
  }
}

// In the child: never returns.
[[noreturn]] void Work(const std::vector<StageTally>& tallies, const std::vector<Job>& jobs, int worker, int workers,
                       uint32_t seed, int fd) {
  try {
    BotPlays plays;
    // With 3 workers, worker 1 takes jobs 1, 4, 7 and so on. The plays of a slow stage are thus
    // spread over all of them.
    for (size_t index = static_cast<size_t>(worker); index < jobs.size(); index += static_cast<size_t>(workers)) {
      const StageVariant& variant = tallies[jobs[index].tally].variant;
      const PlayRecord record{static_cast<int32_t>(index),
                              plays.Play(variant, SeedOfPlay(seed, variant, jobs[index].play))};
      WriteAll(fd, &record, sizeof record);
    }
  } catch (const std::exception& error) {
    fmt::print(stderr, "jorvel-playtest: {}\n", error.what());
    // _exit flushes nothing, so the message has to be pushed out by hand.
    std::fflush(stderr);
    _exit(1);
  }
  // By now the block above has ended and destroyed the BotPlays with its folder, which _exit would
  // not do.
  close(fd);
  _exit(0);
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  // The start of a record whose remaining bytes have not come yet.
  std::vector<char> pending;
};

Worker StartWorker(const std::vector<StageTally>& tallies, const std::vector<Job>& jobs, int worker, int workers,
                   uint32_t seed) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("no pipe can be made for a worker");
  // Text still in the buffer would be copied into the child and could be printed twice.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("no worker can be started");
  if (pid == 0) {
    close(ends[0]);
    Work(tallies, jobs, worker, workers, seed, ends[1]);
  }
  // While the parent held this end open, the pipe would never report its end and Gather would wait
  // for ever. Workers forked later would inherit it too.
  close(ends[1]);
  return {.pid = pid, .fd = ends[0]};
}

void Count(StageTally& tally, const PlayResult& result) {
  ++tally.plays;
  tally.wins += result.won ? 1 : 0;
  tally.threeStars += result.stars == 3 ? 1 : 0;
  tally.stuck += result.stuck ? 1 : 0;
  if (result.won) tally.winningScores.push_back(result.score);
}

// Reads what the workers send until all have finished. False when one failed.
bool Gather(std::vector<Worker>& workers, std::vector<StageTally>& tallies, const std::vector<Job>& jobs) {
  std::vector<pollfd> open;
  for (const Worker& worker : workers) open.push_back({.fd = worker.fd, .events = POLLIN, .revents = 0});
  for (size_t left = workers.size(); left > 0;) {
    if (poll(open.data(), open.size(), -1) < 0) throw std::runtime_error("the workers cannot be heard");
    for (size_t index = 0; index < open.size(); ++index) {
      // poll passes over negative descriptors, so finished workers keep their place and the index
      // fits both lists.
      if (open[index].fd < 0 || open[index].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(open[index].fd, buffer, sizeof buffer);
      if (got <= 0) {
        close(open[index].fd);
        open[index].fd = -1;
        --left;
        continue;
      }
      std::vector<char>& pending = workers[index].pending;
      pending.insert(pending.end(), buffer, buffer + got);
      size_t used = 0;
      // A read may stop in the middle of a record. If records took 20 bytes, 50 pending ones would
      // count two and leave 10 for the next read.
      for (; pending.size() - used >= sizeof(PlayRecord); used += sizeof(PlayRecord)) {
        PlayRecord record;
        // Copied out because the bytes in pending need not be aligned for the struct.
        std::memcpy(&record, pending.data() + used, sizeof record);
        Count(tallies.at(jobs.at(static_cast<size_t>(record.job)).tally), record.result);
      }
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
    }
  }
  bool allWell = true;
  for (const Worker& worker : workers) {
    int status = 0;
    // Every child is waited for, even after one has failed, so that none is left behind. Death by
    // a signal counts as failure too.
    waitpid(worker.pid, &status, 0);
    allWell &= WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return allWell;
}

}  // namespace

uint32_t SeedOfPlay(uint32_t seed, const StageVariant& variant, int play) {
  // FNV-1a over the four numbers.
  uint32_t hash = 2166136261u;
  for (const uint32_t word : {seed, static_cast<uint32_t>(variant.stageId), static_cast<uint32_t>(variant.timeZone),
                              static_cast<uint32_t>(play)}) {
    // Takes each number's bytes from the lowest up. The worker has no part in it, so a play gets
    // the same seed however many processes share the work.
    for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ ((word >> shift) & 0xff)) * 16777619u;
  }
  return hash;
}

std::vector<StageTally> RunPlaytest(const PlaytestOptions& options) {
  std::vector<StageTally> tallies = ChooseStages(options);
  std::vector<Job> jobs;
  for (size_t tally = 0; tally < tallies.size(); ++tally) {
    for (int play = 0; play < options.plays; ++play) jobs.push_back({tally, play});
  }
  // No more workers than jobs: 8 asked for and 3 jobs give 3. The inner max keeps the upper bound
  // from falling below the lower, which std::clamp does not allow.
  const int workers = std::clamp(options.workers, 1, std::max(1, static_cast<int>(jobs.size())));
  std::vector<Worker> started;
  for (int worker = 0; worker < workers; ++worker) {
    started.push_back(StartWorker(tallies, jobs, worker, workers, options.seed));
  }
  if (!Gather(started, tallies, jobs)) throw WorkerFailed("a worker failed");
  return tallies;
}

}  // namespace jorvel
