/*
 * Keeps the sorted list of benchmarks, times their jobs, and carries a benchmark's figures from a
 * child process back to its parent. RunApart starts this same executable with the arguments
 * --child benchmark NAME; there RunHere looks the name up, runs the benchmark and prints its
 * report as JSON. The parent gathers that output and merges it into its own report with AddJson.
 * The list is filled by the constructors of Benchmark objects, so a benchmark can be found once
 * its object has been constructed.
 */
#include "tools/bench/benchmark.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

#include "engine/base/value.h"
#include "engine/codec/json.h"
#include "tools/bench/child_process.h"

namespace jorvel {

// Constant-initialized, so the counters are ready for allocations that static constructors make,
// and no later initializer sets them back.
constinit std::atomic<uint64_t> gAllocations = 0;
constinit std::atomic<bool> gTraceAllocations = false;
constinit thread_local size_t gGivenBackHere = 0;

namespace {

// A static inside a function, so that the list exists when the first Benchmark constructor needs
// it, whichever source file is initialized first.
std::vector<Benchmark>& Registered() {
  static std::vector<Benchmark> benchmarks;
  return benchmarks;
}

double TimeOnce(const std::function<void()>& job) {
  const auto start = std::chrono::steady_clock::now();
  job();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// In the benchmark's own process: measures, and prints the report as JSON.
int RunHere(const std::vector<std::string>& arguments) {
  const std::span<const Benchmark> all = Benchmark::All();
  const auto found = std::ranges::find(all, arguments.at(0), &Benchmark::name);
  if (found == all.end()) throw std::runtime_error(fmt::format("there is no benchmark \"{}\"", arguments.at(0)));
  BenchReport report;
  found->run(report);
  // 17 significant digits tell any two doubles apart, so the figures are not rounded on their way
  // to the parent.
  fmt::print("{}", report.ToJson(std::numeric_limits<double>::max_digits10));
  return 0;
}

const ChildRun kApart("benchmark", RunHere);

}  // namespace

// Figures become JSON numbers and lines become arrays of strings, which is how AddJson tells them
// apart. Names are written as they are, so they must hold nothing that JSON would escape.
std::string BenchReport::ToJson(int digits) const {
  std::vector<std::string> members;
  for (const auto& [name, value] : mFigures) {
    if (const double* figure = std::get_if<double>(&value)) {
      members.push_back(fmt::format("\"{}\": {:.{}g}", name, *figure, digits));
    } else {
      Value::Array lines;
      for (const std::string& line : std::get<std::vector<std::string>>(value)) lines.emplace_back(line);
      members.push_back(fmt::format("\"{}\": {}", name, WriteJson(Value(std::move(lines)))));
    }
  }
  return fmt::format("{{{}}}\n", fmt::join(members, ", "));
}

void BenchReport::AddJson(std::string_view json) {
  const Value read = ParseJson(json);
  for (const Value::Entry& figure : read.AsMap()) {
    if (figure.value.IsNumber()) {
      Add(figure.key, figure.value.AsDouble());
    } else {
      std::vector<std::string> lines;
      for (const Value& line : figure.value.AsArray()) lines.push_back(line.AsString());
      AddLines(figure.key, std::move(lines));
    }
  }
}

std::string BenchReport::ToText() const {
  std::string text;
  for (const auto& [name, value] : mFigures) {
    if (const double* figure = std::get_if<double>(&value)) {
      text += fmt::format("{:<32} {:>12.3f}\n", name, *figure);
    } else {
      text += fmt::format("{}:\n", name);
      for (const std::string& line : std::get<std::vector<std::string>>(value)) text += fmt::format("  {}\n", line);
    }
  }
  return text;
}

Benchmark::Benchmark(std::string_view name, std::string_view summary, void (*run)(BenchReport&))
    : name(name), summary(summary), run(run) {
  // Inserting at the upper bound keeps the list in order of name, with an equal name after the
  // earlier one. The stored copy holds views, so the texts must live as long as the list, as
  // string literals do.
  Registered().insert(std::ranges::upper_bound(Registered(), name, {}, &Benchmark::name), *this);
}

// The span points into the vector, so a registration after this call can leave it dangling.
std::span<const Benchmark> Benchmark::All() { return Registered(); }

void RunApart(const Benchmark& benchmark, BenchReport& report) {
  std::string json;
  // The report is one line and may be longer than the listener's buffer, so its pieces are joined
  // before they are parsed.
  RunAndListen(std::filesystem::canonical("/proc/self/exe"), {"--child", "benchmark", std::string(benchmark.name)},
               [&](pid_t, const std::string& part) { json += part; });
  report.AddJson(json);
}

std::filesystem::path BenchFolder(std::string_view name) {
  return std::filesystem::temp_directory_path() / fmt::format("jorvel-bench-{}-{}", name, getpid());
}

std::filesystem::path FreshBenchFolder(std::string_view name) {
  std::filesystem::path folder = BenchFolder(name);
  std::filesystem::remove_all(folder);
  return folder;
}

double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::vector<double> MedianMilliseconds(int rounds, const std::vector<std::function<void()>>& jobs) {
  const int warmUpRounds = 1 + rounds / 10;
  std::vector<std::vector<double>> times(jobs.size());
  // Negative rounds are the warm-up: with 50 rounds, -6 to -1 run without being recorded and 0 to
  // 49 count.
  for (int round = -warmUpRounds; round < rounds; ++round) {
    for (size_t job = 0; job < jobs.size(); ++job) {
      const double time = TimeOnce(jobs[job]);
      if (round >= 0) times[job].push_back(time);
    }
  }
  std::vector<double> medians;
  for (std::vector<double>& samples : times) {
    std::ranges::sort(samples);
    // For an even count this is the upper of the two middle samples: index 50 of 100. With zero
    // rounds there is no sample, and at() throws.
    medians.push_back(samples.at(samples.size() / 2));
  }
  return medians;
}

}  // namespace jorvel
