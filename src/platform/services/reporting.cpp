/*
 * Turns reporting calls into single lines of text. Both classes format their own lines and pass
 * them to AppendToLog, which finds the file anew for each line, so no handle or buffer is held
 * between calls and each log fills and rolls over separately.
 */
#include "platform/services/reporting.h"

#include <fmt/format.h>

#include <tuple>

#include "engine/base/files.h"
#include "platform/device/device.h"

namespace jorvel {
namespace {

constexpr uintmax_t kMaxLogBytes = 256 << 10;

// A full log becomes NAME.old. A line that cannot be written is dropped, as a report that does not arrive would be.
void AppendToLog(std::string_view name, std::string line) {
  const std::filesystem::path file = Device::Current().DataPath() / "Logs" / name;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // The size is tested before the append, so a log may pass the limit by its last line. A missing
  // file sets `error` and yields the largest possible size, hence the second test.
  if (std::filesystem::file_size(file, error) > kMaxLogBytes && !error) {
    // An earlier .old is replaced, so at most two files remain for each name.
    std::filesystem::rename(file, file.string() + ".old", error);
  }
  // Keeps one entry to one line, even when a value contains a line break.
  std::ranges::replace(line, '\n', ' ');
  line += '\n';
  std::ignore = AppendFile(file, AsBytes(line));
}

class LocalAnalytics : public Analytics {
 public:
  void SetUserId(std::string_view id) override { Write(fmt::format("user {}", id)); }
  void LogEvent(std::string_view name) override { Write(fmt::format("event {}", name)); }

 private:
  static void Write(std::string line) { AppendToLog("analytics.log", std::move(line)); }
};

// The key and the token stay out of the log.
class LocalAttribution : public Attribution {
 public:
  void Start(std::string_view /*developerKey*/, std::string_view appId) override {
    Write(fmt::format("start {}", appId));
  }
  std::string DeviceId() override { return "local"; }
  void SetCustomerUserId(std::string_view id) override { Write(fmt::format("user {}", id)); }
  void RegisterUninstallToken(std::string_view /*token*/) override { Write("token"); }

  void Send(std::string_view event, const Values& values) override {
    std::string line = fmt::format("event {}", event);
    // Pairs keep the caller's order: event x with a=1 and b=2 gives "event x a=1 b=2".
    for (const auto& [key, value] : values) line += fmt::format(" {}={}", key, value);
    Write(std::move(line));
  }

 private:
  static void Write(std::string line) { AppendToLog("attribution.log", std::move(line)); }
};

}  // namespace

std::unique_ptr<Analytics> Analytics::MakeDefault() { return std::make_unique<LocalAnalytics>(); }
std::unique_ptr<Attribution> Attribution::MakeDefault() { return std::make_unique<LocalAttribution>(); }

}  // namespace jorvel
