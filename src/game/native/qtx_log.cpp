#include "game/native/qtx_log.h"

#include "engine/base/log.h"

namespace jorvel {
namespace {

#ifdef NDEBUG
constexpr QTXLog::Level kDefaultLevel = QTXLog::Level::INFO;
#else
constexpr QTXLog::Level kDefaultLevel = QTXLog::Level::VERBOSE;
#endif

Log::Level EngineLevel(QTXLog::Level level) {
  switch (level) {
    case QTXLog::Level::ERROR: return Log::Level::Error;
    case QTXLog::Level::WARNING: return Log::Level::Warning;
    default: return Log::Level::Info;
  }
}

// An exception carries no stack, so the nearest thing to a trace is the chain of exceptions nested in it.
std::string Trace(const std::exception& error) {
  try {
    std::rethrow_if_nested(error);
  } catch (const std::exception& cause) {
    return fmt::format("caused by {}\n{}", cause.what(), Trace(cause));
  } catch (...) {
    return "caused by an unknown exception\n";
  }
  return {};
}

}  // namespace

QTXLog::QTXLog() : mLogLevel(kDefaultLevel) {}

QTXLog& QTXLog::Instance() {
  static QTXLog instance;
  return instance;
}

void QTXLog::Output(Level level, std::string_view message, const std::exception* error) const {
  if (!IsEanbled(level)) return;
  std::string record(message);
  if (error) record += fmt::format("\n{}\n{}", error->what(), Trace(*error));
  Log::Write(EngineLevel(level), record);
}

}  // namespace jorvel
