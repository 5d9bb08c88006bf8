// Parts of benchmarks that need a process of their own, so that its launch, memory and processor time are its own.
// jorvel-bench runs one as `jorvel-bench --child NAME [ARGUMENT...]`; it prints one "NAME VALUE" line a figure.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace jorvel {

struct ChildRun {
  ChildRun(std::string_view name, int (*run)(const std::vector<std::string>& arguments));

  // Exits 2 for a name that is not registered.
  static int Run(const std::vector<std::string>& nameAndArguments);

  std::string_view name;
  int (*run)(const std::vector<std::string>& arguments);
};

struct ChildFigures {
  std::map<std::string, double> figures;
  // When each came, from the start of the process, on the wall clock.
  std::map<std::string, double> arrivalMs;
};

// Starts this program as the child, and waits for it. Throws when it fails.
ChildFigures RunChild(const std::vector<std::string>& nameAndArguments);

// For children: prints a figure at once.
void PrintFigure(std::string_view name, double value);
// The whole process's, all threads.
double ProcessCpuMilliseconds();
// The most this process has held in memory so far.
double PeakMemoryMegabytes();
double MemoryMegabytes();

}  // namespace jorvel
