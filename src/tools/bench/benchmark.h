// A benchmark is a function in a file of this folder that adds figures to the report:
//
//   void MeasureSaving(BenchReport& report) { report.Add("save_ms", MedianMilliseconds(50, [&] { Save(); })); }
//   const Benchmark kSaving("save", "writing a full save", MeasureSaving);
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace jorvel {

class BenchReport {
 public:
  // The name ends in its unit, and is unique among all benchmarks.
  void Add(std::string name, double value) { mFigures.emplace_back(std::move(name), value); }

  std::string ToJson() const;
  std::string ToText() const;

 private:
  std::vector<std::pair<std::string, double>> mFigures;
};

// Registers itself when it is constructed.
struct Benchmark {
  Benchmark(std::string_view name, std::string_view summary, void (*run)(BenchReport&));

  // In order of name.
  static std::span<const Benchmark> All();

  std::string_view name;
  std::string_view summary;
  void (*run)(BenchReport&);
};

// The median time of each job over `rounds` runs, after a few to warm up. The jobs take turns, so that whatever else
// the machine is doing weighs on all of them alike and their ratios hold.
std::vector<double> MedianMilliseconds(int rounds, const std::vector<std::function<void()>>& jobs);

inline double MedianMilliseconds(int rounds, std::function<void()> job) {
  return MedianMilliseconds(rounds, std::vector{std::move(job)})[0];
}

}  // namespace jorvel
