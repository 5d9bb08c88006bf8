/*
 * Runs programs with their output piped back to the caller, and gives child runs their register
 * and their readings of time and memory. RunChild starts this same executable with --child; in the
 * new process ChildRun::Run picks the run by name, and the lines it prints with PrintFigure travel
 * through the pipe to RunAndListen. RunChild's listener then parses each into a value and an
 * arrival time.
 */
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
#include <string_view>

#include "engine/render/gl/renderer_threads.h"

namespace jorvel {
namespace {

// Read as the program starts, before its first GL context has the engine choose the software renderer's threads in the
// environment: a child makes that choice again for itself, unless the player made it.
const bool gPlayerSetsRendererThreads = [] {
  const char* const value = std::getenv(RendererThreads::kVariable);
  // A variable that is set but empty counts as not set by the player.
  return value && *value;
}();

// The environment as the player gave it.
std::vector<char*> PlayersEnvironment() {
  // With the equals sign, a variable whose longer name merely begins the same way is kept.
  const std::string chosen = std::string(RendererThreads::kVariable) + "=";
  std::vector<char*> variables;
  for (char** each = environ; *each; ++each) {
    if (gPlayerSetsRendererThreads || !std::string_view(*each).starts_with(chosen)) variables.push_back(*each);
  }
  // posix_spawn finds the end of the list by this null. The other pointers lead into the live
  // environment, which must not change until the child has started.
  variables.push_back(nullptr);
  return variables;
}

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

void RunAndListen(const std::filesystem::path& program, std::vector<std::string> arguments,
                  const std::function<void(pid_t, const std::string&)>& heard) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  // By custom the first argument is the program's name. It goes in before the pointers are taken,
  // since an insertion can move the strings.
  arguments.insert(arguments.begin(), program.filename().string());
  std::vector<char*> argv;
  for (std::string& word : arguments) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  std::vector<char*> environment = PlayersEnvironment();
  const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its writing end: the reading loop ends only when no process holds one
  // open.
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    throw std::runtime_error(fmt::format("cannot start {}", program.string()));
  }
  FILE* output = fdopen(pipeEnds[0], "r");
  // A line of more than 511 characters reaches the listener in several pieces, and only the last
  // ends in a newline.
  char line[512];
  while (std::fgets(line, sizeof line, output)) heard(child, line);
  std::fclose(output);
  int status = 0;
  // Waiting comes after reading to the end; the other way round, a child blocked on a full pipe
  // would never exit.
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit status, and counts as failed too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(fmt::format("{} {} failed", program.filename().string(),
                                         fmt::join(arguments.begin() + 1, arguments.end(), " ")));
  }
}

ChildFigures RunChild(const std::vector<std::string>& nameAndArguments) {
  std::vector<std::string> arguments{"--child"};
  arguments.insert(arguments.end(), nameAndArguments.begin(), nameAndArguments.end());
  const auto start = std::chrono::steady_clock::now();
  ChildFigures result;
  // Resolving the link gives the executable's real path, so the child's first argument and the
  // error texts carry its name instead of "exe".
  RunAndListen(std::filesystem::canonical("/proc/self/exe"), std::move(arguments), [&](pid_t, const std::string& line) {
    const double arrival = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::istringstream words(line);
    std::string name;
    double value = 0;
    // Lines that are not a word followed by a number are passed over. "load_ms 12.5" stores 12.5
    // under load_ms, and a repeated name replaces the earlier value and arrival.
    if (!(words >> name >> value)) return;
    result.figures[name] = value;
    result.arrivalMs[name] = arrival;
  });
  return result;
}

void PrintFigure(std::string_view name, double value) {
  fmt::print("{} {:.6g}\n", name, value);
  // Output to a pipe is buffered in blocks; unflushed, figures would arrive together and their
  // arrival times would mean nothing.
  std::fflush(stdout);
}

double ProcessCpuMilliseconds(pid_t process) {
  std::ifstream stat(fmt::format("/proc/{}/stat", process));
  std::string text;
  std::getline(stat, text);
  // After the name, which may hold spaces and is closed by the last parenthesis, come the state and then the fields
  // from the fourth on; the user and system times are the 14th and 15th.
  const size_t nameEnd = text.rfind(')');
  // An unreadable stat file leaves the text empty, which ends up here as well.
  if (nameEnd == std::string::npos) throw std::runtime_error(fmt::format("process {} is gone", process));
  std::istringstream fields(text.substr(nameEnd + 2));
  std::string field;
  // The stream starts at the state, field 3, so eleven words are dropped, fields 3 to 13.
  for (int skipped = 3; skipped < 14; ++skipped) fields >> field;
  double user = 0;
  double system = 0;
  fields >> user >> system;
  // At 100 ticks a second, 150 user and 50 system ticks make 2000 ms.
  return (user + system) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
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
    // The kernel gives this in kB: 204800 becomes 200.
    if (line.starts_with("VmHWM:")) return std::atof(line.c_str() + line.find_first_of("0123456789")) / 1024;
  }
  return 0;
}

double MemoryMegabytes() {
  std::ifstream status("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  status >> pages >> resident;
  // statm counts pages: 25600 resident pages of 4096 bytes make 100.
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

}  // namespace jorvel
