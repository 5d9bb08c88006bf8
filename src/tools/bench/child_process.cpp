#include "tools/bench/child_process.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace jorvel {
namespace {

std::vector<ChildRun>& Registered() {
  static std::vector<ChildRun> children;
  return children;
}

}  // namespace

ChildRun::ChildRun(std::string_view name, int (*run)(const std::vector<std::string>&)) : name(name), run(run) {
  Registered().push_back(*this);
}

int ChildRun::Run(const std::vector<std::string>& nameAndArguments) {
  for (const ChildRun& child : Registered()) {
    if (!nameAndArguments.empty() && child.name == nameAndArguments.front()) {
      return child.run({nameAndArguments.begin() + 1, nameAndArguments.end()});
    }
  }
  fmt::print(stderr, "jorvel-bench: there is no child run \"{}\"\n", fmt::join(nameAndArguments, " "));
  return 2;
}

ChildFigures RunChild(const std::vector<std::string>& nameAndArguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> words{"jorvel-bench", "--child"};
  words.insert(words.end(), nameAndArguments.begin(), nameAndArguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int failed = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    throw std::runtime_error("cannot start a child of jorvel-bench");
  }

  ChildFigures result;
  FILE* output = fdopen(pipeEnds[0], "r");
  char line[512];
  while (std::fgets(line, sizeof line, output)) {
    const double arrival = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::istringstream words(line);
    std::string name;
    double value = 0;
    if (!(words >> name >> value)) continue;
    result.figures[name] = value;
    result.arrivalMs[name] = arrival;
  }
  std::fclose(output);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(fmt::format("the child run \"{}\" failed", fmt::join(nameAndArguments, " ")));
  }
  return result;
}

void PrintFigure(std::string_view name, double value) {
  fmt::print("{} {:.6g}\n", name, value);
  std::fflush(stdout);
}

double ProcessCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Not getrusage's, which a child inherits from the parent that started it.
double PeakMemoryMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::atof(line.c_str() + line.find_first_of("0123456789")) / 1024;
  }
  return 0;
}

double MemoryMegabytes() {
  std::ifstream status("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  status >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

}  // namespace jorvel
