#include "engine/base/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <mutex>
#include <utility>

namespace jorvel::Log {
namespace {

constexpr size_t kMaxKeptErrors = 64;

struct Output {
  Output() { logger.set_pattern("%H:%M:%S.%e %^%l%$: %v"); }

  std::mutex mutex;
  spdlog::logger logger{"jorvel", std::make_shared<spdlog::sinks::stderr_color_sink_st>()};
  std::function<void(Level, std::string_view)> listener;
  std::vector<std::string> errors;
};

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
  if (level == Level::Error && output.errors.size() < kMaxKeptErrors) output.errors.emplace_back(message);
  if (output.listener) output.listener(level, message);
}

std::vector<std::string> TakeErrors() {
  Output& output = TheOutput();
  std::scoped_lock lock(output.mutex);
  return std::exchange(output.errors, {});
}

void SetPrintLevel(Level level) { TheOutput().logger.set_level(ToSpdlog(level)); }

void SetListener(std::function<void(Level, std::string_view)> listener) {
  Output& output = TheOutput();
  std::scoped_lock lock(output.mutex);
  output.listener = std::move(listener);
}

}  // namespace jorvel::Log
