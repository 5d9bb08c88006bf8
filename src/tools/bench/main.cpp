// jorvel-bench: runs the benchmarks that are named, or all of them, and prints their figures.

#include <fmt/format.h>

#include <execinfo.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/command_line.h"
#include "engine/base/counting_allocator.h"
#include "engine/base/log.h"
#include "tools/bench/benchmark.h"
#include "tools/bench/child_process.h"

namespace jorvel {
namespace {

std::string ListBenchmarks() {
  std::string list = "Benchmarks:";
  for (const Benchmark& benchmark : Benchmark::All()) {
    list += fmt::format("\n  {:<14}{}", benchmark.name, benchmark.summary);
  }
  return list;
}

std::vector<Benchmark> Choose(const std::vector<std::string>& names) {
  const std::span<const Benchmark> all = Benchmark::All();
  for (const std::string& name : names) {
    if (std::ranges::count(all, name, &Benchmark::name) == 0) {
      throw CLI::ValidationError(fmt::format("there is no benchmark \"{}\"; --help lists them", name));
    }
  }
  std::vector<Benchmark> chosen;
  std::ranges::copy_if(all, std::back_inserter(chosen), [&](const Benchmark& benchmark) {
    return names.empty() || std::ranges::count(names, benchmark.name) > 0;
  });
  return chosen;
}

int Run(int argc, char** argv) {
  CLI::App app("Measures Jorvel's speed. Only a release build gives figures that mean anything.", "jorvel-bench");
  bool json = false;
  std::vector<std::string> names;
  app.add_flag("--json", json, "Print one JSON object");
  app.add_option("NAME", names, "The benchmarks to run (default: all)");
  app.footer(ListBenchmarks());
  return RunProgram(app, argc, argv, [&] {
    const std::vector<Benchmark> chosen = Choose(names);
    Log::SetPrintLevel(Log::Level::Warning);
    // A benchmark that fails is no fault of the input.
    try {
      BenchReport report;
      for (const Benchmark& benchmark : chosen) RunApart(benchmark, report);
      fmt::print("{}", json ? report.ToJson() : report.ToText());
      return 0;
    } catch (const std::exception& error) {
      fmt::print(stderr, "jorvel-bench: {}\n", error.what());
      return 1;
    }
  });
}

}  // namespace

// Written with no allocation of its own; the first `backtrace` loads its unwinder, which may allocate, hence the guard.
void TraceAllocation(size_t size) {
  thread_local bool tracing = false;
  if (tracing) return;
  tracing = true;
  void* frames[32];
  const int count = backtrace(frames, 32);
  char line[64];
  const int length = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
  (void)!write(STDERR_FILENO, line, static_cast<size_t>(length));
  backtrace_symbols_fd(frames + 1, count - 1, STDERR_FILENO);
  tracing = false;
}

// Counts every allocation, so that a benchmark can show that a frame makes none.
void OnAllocation(size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gTraceAllocations.load(std::memory_order_relaxed)) TraceAllocation(size);
}

}  // namespace jorvel

// Ahead of the C library's own for every library of the process, the software renderer's too, these count what each
// thread gives back to the system (`gGivenBackHere`): the blocks that the heap mapped apart, freed, and what the
// libraries unmap themselves. As glibc lays out its blocks, one that it mapped apart has that mark in the size word
// before it, and in the word before that how far its mapping begins before the block's header. Sanitizers bring their
// own.
#if !defined(__SANITIZE_ADDRESS__) && !__has_feature(address_sanitizer)
extern "C" int munmap(void* start, size_t length) noexcept {
  jorvel::gGivenBackHere += length;
  return static_cast<int>(syscall(SYS_munmap, start, length));
}

extern "C" void __libc_free(void* memory);

extern "C" void free(void* memory) noexcept {
  constexpr size_t kMappedApart = 0x2;
  constexpr size_t kSizeFlags = 0x7;
  if (memory) {
    const auto* header = static_cast<const size_t*>(memory);
    if (const size_t size = header[-1]; size & kMappedApart) {
      jorvel::gGivenBackHere += (size & ~kSizeFlags) + header[-2];
    }
  }
  __libc_free(memory);
}
#endif

int main(int argc, char** argv) {
  // Benchmarks start parts of themselves in processes of their own this way.
  if (argc >= 2 && std::string_view(argv[1]) == "--child") {
    jorvel::Log::SetPrintLevel(jorvel::Log::Level::Warning);
    try {
      return jorvel::ChildRun::Run({argv + 2, argv + argc});
    } catch (const std::exception& error) {
      fmt::print(stderr, "jorvel-bench: {}\n", error.what());
      return 1;
    }
  }
  return jorvel::Run(argc, argv);
}
