/*
 * Sends each record through one spdlog logger to the terminal and, while one is open, to a file,
 * then keeps errors for TakeErrors and tells the listener. A single Output holds all of this
 * state, and its mutex is what lets several threads share the single-threaded sinks. The listener
 * runs under that mutex, so a listener that calls back into the log would lock it a second time on
 * the same thread.
 */
#include "engine/base/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <mutex>
#include <utility>

namespace jorvel::Log {
namespace {

constexpr size_t kMaxKeptErrors = 64;

constexpr auto kFileLevel = spdlog::level::info;

struct Output {
  Output() {
    logger.set_pattern("%H:%M:%S.%e %^%l%$: %v");
    terminal->set_level(spdlog::level::info);
    logger.set_level(spdlog::level::info);
  }

  // The logger lets through what the terminal or the file takes; each sink keeps to its own level.
  void Refilter() {
    const spdlog::level::level_enum printed = terminal->level();
    // With the terminal at Error and a file open, the logger stays at info, so the file still gets
    // its records. With the terminal at Debug the logger drops to debug, and the file's sink turns
    // those records away.
    logger.set_level(file ? std::min(printed, kFileLevel) : printed);
  }

  std::mutex mutex;
  std::shared_ptr<spdlog::sinks::stderr_color_sink_st> terminal =
      std::make_shared<spdlog::sinks::stderr_color_sink_st>();
  std::shared_ptr<spdlog::sinks::basic_file_sink_st> file;
  spdlog::logger logger{"jorvel", terminal};
  std::function<void(Level, std::string_view)> listener;
  std::vector<std::string> errors;
};

// Made on first use, so that code running before main can log too.
Output& TheOutput() {
  static Output output;
  return output;
}

spdlog::level::level_enum ToSpdlog(Level level) {
  switch (level) {
    case Level::Error: return spdlog::level::err;
    case Level::Warning: return spdlog::level::warn;
    case Level::Info: return spdlog::level::info;
    case Level::Debug: return spdlog::level::debug;
  }
  return spdlog::level::err;
}

}  // namespace

void Write(Level level, std::string_view message) {
  Output& output = TheOutput();
  std::scoped_lock lock(output.mutex);
  output.logger.log(ToSpdlog(level), message);
  // Once 64 are held, later errors are still logged and passed on but not kept, until TakeErrors
  // empties the list.
  if (level == Level::Error && output.errors.size() < kMaxKeptErrors) output.errors.emplace_back(message);
  if (output.listener) output.listener(level, message);
}

std::vector<std::string> TakeErrors() {
  Output& output = TheOutput();
  std::scoped_lock lock(output.mutex);
  return std::exchange(output.errors, {});
}

void SetPrintLevel(Level level) {
  Output& output = TheOutput();
  std::scoped_lock lock(output.mutex);
  output.terminal->set_level(ToSpdlog(level));
  output.Refilter();
}

bool OpenFile(const std::filesystem::path& file) {
  // Closing and renaming come before the new sink opens, because opening empties whatever bears
  // the name. A failed rename is ignored: on a first run there is nothing to rename.
  CloseFile();
  std::error_code ignored;
  std::filesystem::path previous = file;
  std::filesystem::rename(file, previous += ".previous", ignored);
  std::shared_ptr<spdlog::sinks::basic_file_sink_st> sink;
  try {
    sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(file.string(), true);
  } catch (const spdlog::spdlog_ex& error) {
    Warning("The log cannot be written to {}: {}", file.string(), error.what());
    return false;
  }
  sink->set_pattern("%Y-%m-%d %H:%M:%S.%e %l: %v");
  sink->set_level(kFileLevel);
  Output& output = TheOutput();
  // Locked only here, since CloseFile and Warning above take the same mutex themselves.
  std::scoped_lock lock(output.mutex);
  output.file = sink;
  output.logger.sinks().push_back(sink);
  // A record is in the file as soon as it is logged, so that a game that is killed leaves it whole.
  output.logger.flush_on(kFileLevel);
  output.Refilter();
  return true;
}

void CloseFile() {
  Output& output = TheOutput();
  std::scoped_lock lock(output.mutex);
  if (!output.file) return;
  output.file->flush();
  std::erase(output.logger.sinks(), output.file);
  output.file.reset();
  output.Refilter();
}

void SetListener(std::function<void(Level, std::string_view)> listener) {
  Output& output = TheOutput();
  std::scoped_lock lock(output.mutex);
  output.listener = std::move(listener);
}

}  // namespace jorvel::Log
