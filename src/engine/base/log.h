// The one log of every program. Safe to call from any thread.
// An error means a fault in the program or its content: tests and the driver fail on one that they did not expect.
// What the world does to us (no network, a damaged file) is a warning.
#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jorvel::Log {

enum class Level { Error, Warning, Info, Debug };

void Write(Level level, std::string_view message);

// Records less severe than this are not printed on the terminal. The listener and the file still hear them.
void SetPrintLevel(Level level);

// From now on every record down to Info is also written to this file, which is emptied first; the file that stood
// there is kept beside it as NAME.previous. False, and no file, when it cannot be written.
bool OpenFile(const std::filesystem::path& file);
// Writes what is left and stops writing to the file.
void CloseFile();

// Replaces the one listener; an empty function removes it. It must not log.
void SetListener(std::function<void(Level, std::string_view)> listener);

// The errors logged since the last call; only the first few are kept.
std::vector<std::string> TakeErrors();

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Debug, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace jorvel::Log
