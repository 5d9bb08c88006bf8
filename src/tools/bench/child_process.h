// Parts of benchmarks that need a process of their own, so that its launch, memory and processor time are its own.
// jorvel-bench runs one as `jorvel-bench --child NAME [ARGUMENT...]`; it prints one "NAME VALUE" line a figure.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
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

// Starts the program and hands `heard` each line that it prints, with its process, as it comes. Throws when it cannot
// start or does not exit with 0.
void RunAndListen(const std::filesystem::path& program, std::vector<std::string> arguments,
                  const std::function<void(pid_t, const std::string&)>& heard);

// For children: prints a figure at once.
void PrintFigure(std::string_view name, double value);
// The whole process's, all threads.
double ProcessCpuMilliseconds();
// Another process's, all threads, as /proc gives it: in ticks of 10 ms on most systems.
double ProcessCpuMilliseconds(pid_t process);
// The most this process has held in memory so far.
double PeakMemoryMegabytes();
double MemoryMegabytes();

}  // namespace jorvel
