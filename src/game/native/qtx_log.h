// A levelled logger over the engine's log, for records that come with an exception. Safe on any thread.
#pragma once

#include <atomic>
#include <exception>
#include <string_view>

namespace jorvel {

class QTXLog {
 public:
  enum class Level { ERROR, WARNING, INFO, DEBUG, VERBOSE };

  static QTXLog& Instance();
  static bool IsEanbled(Level level) { return Instance().LogLevel() >= level; }

  // The most detailed level that is written.
  Level LogLevel() const { return mLogLevel; }
  void SetLogLevel(Level level) { mLogLevel = level; }

  // `error` may be null.
  void Output(Level level, std::string_view message, const std::exception* error) const;

  static void E(std::string_view text, const std::exception* e) { Instance().Output(Level::ERROR, text, e); }
  static void W(std::string_view text, const std::exception* e) { Instance().Output(Level::WARNING, text, e); }
  static void I(std::string_view text, const std::exception* e) { Instance().Output(Level::INFO, text, e); }
  static void D(std::string_view text, const std::exception* e) { Instance().Output(Level::DEBUG, text, e); }
  static void V(std::string_view text, const std::exception* e) { Instance().Output(Level::VERBOSE, text, e); }

  // A message alone is a developer's trace, and is written at no level.
  static void E(std::string_view) {}
  static void W(std::string_view) {}
  static void I(std::string_view) {}
  static void D(std::string_view) {}
  static void V(std::string_view) {}

 private:
  QTXLog();

  std::atomic<Level> mLogLevel;
};

}  // namespace jorvel
