// A benchmark is a function in a file of this folder that adds figures to the report:
//
//   void MeasureSaving(BenchReport& report) { report.Add("save_ms", MedianMilliseconds(50, [&] { Save(); })); }
//   const Benchmark kSaving("save", "writing a full save", MeasureSaving);
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace jorvel {

class BenchReport {
 public:
  // The name ends in its unit, and is unique among all benchmarks.
  void Add(std::string name, double value) { mFigures.emplace_back(std::move(name), value); }
  // Lines that explain a figure, such as what the slowest frames were doing.
  void AddLines(std::string name, std::vector<std::string> lines) {
    mFigures.emplace_back(std::move(name), std::move(lines));
  }

  // With each figure to so many significant digits; a benchmark's own process hands its report back with them all.
  std::string ToJson(int digits = 6) const;
  std::string ToText() const;
  // Adds the figures and lines of a report that `ToJson` wrote, in its order.
  void AddJson(std::string_view json);

 private:
  std::vector<std::pair<std::string, std::variant<double, std::vector<std::string>>>> mFigures;
};

// Every allocation by operator new in jorvel-bench, on any thread. Only that program counts them; elsewhere it stays 0.
extern std::atomic<uint64_t> gAllocations;
// While true, jorvel-bench writes the call stack of each allocation to stderr (set by JORVEL_BENCH_TRACE_ALLOCATIONS
// for the frames that should make none; `addr2line -Cfe build/release/bin/jorvel-bench` names the addresses).
extern std::atomic<bool> gTraceAllocations;
// The bytes that this thread has given back to the system by freeing blocks that the heap mapped apart, each of which
// goes back at its free: jorvel-bench's own `free` counts them, so that a frame's figure is the main thread's alone
// however much the workers free meanwhile. Elsewhere it stays 0.
extern constinit thread_local size_t gGivenBackHere;

// Registers itself when it is constructed. Each runs in a process of its own (`RunApart`), so that its figures are the
// same whichever ran before it: a benchmark of the whole game leaves behind the process's one GL context, with what
// its last frames bound and the programs that they compiled, the heap as it left it, and caches that live as long as
// the process.
struct Benchmark {
  Benchmark(std::string_view name, std::string_view summary, void (*run)(BenchReport&));

  // In order of name.
  static std::span<const Benchmark> All();

  std::string_view name;
  std::string_view summary;
  void (*run)(BenchReport&);
};

// Runs the benchmark in a new process of this program, and adds what it measured to `report`.
void RunApart(const Benchmark& benchmark, BenchReport& report);

// The median time of each job over `rounds` runs, after a few to warm up. The jobs take turns, so that whatever else
// the machine is doing weighs on all of them alike and their ratios hold.
std::vector<double> MedianMilliseconds(int rounds, const std::vector<std::function<void()>>& jobs);

inline double MedianMilliseconds(int rounds, std::function<void()> job) {
  return MedianMilliseconds(rounds, std::vector{std::move(job)})[0];
}

// A folder of its own under the temporary one, named for the benchmark's part and this process; it is not made.
std::filesystem::path BenchFolder(std::string_view name);
// The same, emptied of whatever a run before left in it.
std::filesystem::path FreshBenchFolder(std::string_view name);

// The processor time of this thread alone, so that whatever else the machine is doing counts for little.
double ThreadCpuMilliseconds();

}  // namespace jorvel
