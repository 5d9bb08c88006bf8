// jorvel-drive: the real game without a window, played by a script on a virtual clock.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/application.h"
#include "app/command_line.h"
#include "app/main_loop.h"
#include "engine/base/date_time.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/codec/json.h"
#include "engine/scene/time.h"
#include "platform/device/local_device.h"
#include "tools/drive/driver.h"

namespace jorvel {
namespace {

constexpr char kFirstMoment[] = "2030-03-04T03:00:00Z";
// The exit of a run that was cut or closed as asked, before its script ended.
constexpr int kStoppedAsAsked = 3;

struct DriveOptions {
  GameOptions game;
  uint32_t seed = 1;
  std::string now;
  std::string script;
  bool listWrites = false;
  std::optional<int64_t> cutAfterWrite;
  std::optional<double> closeAt;
};

std::filesystem::path ClockFile() { return Settings::Current().DataFolder() / "driver_clock.txt"; }

std::string ClockText() { return fmt::format("{}\n", std::ceil(Time::wallClock())); }

// Answers one line of JSON on the standard output, in one write, even from a worker; whatever the stream held
// unflushed, a line cut short, is left behind with the process. The clock is kept for the next run as at the end of a
// script, by hand: it is the driver's file, not the game's, and no write of the game may follow.
[[noreturn]] void StopWith(const Value& answer, const std::string& clock = ClockText()) {
  std::ofstream(ClockFile(), std::ios::trunc) << clock;
  const std::string line = "\n" + WriteJson(answer) + "\n";
  std::ignore = ::write(STDOUT_FILENO, line.data(), line.size());
  ::_exit(kStoppedAsAsked);
}

// Counts the writes of the data folder, lists them on the standard error, and ends the process after the one asked
// for as a kill would: no other write, no teardown; the answer names the line under way, which has not answered, once
// the driver has begun. The count so far.
std::atomic<int64_t> gWrites = 0;
std::atomic<const Driver*> gDriver = nullptr;

void WatchWrites(const DriveOptions& options) {
  if (!options.listWrites && !options.cutAfterWrite) return;
  WatchCompletedWrites(
      [&options, folder = Settings::Current().DataFolder().lexically_normal()](const std::filesystem::path& file) {
        const std::filesystem::path inFolder =
            std::filesystem::absolute(file).lexically_normal().lexically_relative(folder);
        if (inFolder.empty() || *inFolder.begin() == "..") return;
        const int64_t count = ++gWrites;
        if (options.listWrites) fmt::print(stderr, "write {} {}\n", count, inFolder.string());
        if (count == options.cutAfterWrite) {
          const Driver* driver = gDriver;
          StopWith(Value::Map{{"ok", true},
                              {"command", "(cut)"},
                              {"write", count},
                              {"file", inFolder.string()},
                              {"during", driver ? driver->command() : std::string()}});
        }
      });
}

double StartOfClock(const DriveOptions& options) {
  if (options.now.empty()) {
    if (!Settings::Current().serverUrl.empty()) return SystemWallClock();
    if (const std::optional<Bytes> stopped = ReadFile(ClockFile()))
      return std::atof(std::string(AsText(*stopped)).c_str());
  }
  const std::optional<DateTime> time = DateTime::ParseIso(options.now.empty() ? kFirstMoment : options.now);
  if (!time) throw ValueError(fmt::format("--now takes a time such as {}", kFirstMoment));
  return static_cast<double>(time->ToUnixSeconds());
}

int Drive(const DriveOptions& options) {
  Settings::Current() = options.game.ToSettings();
  Log::SetPrintLevel(Log::Level::Warning);
  WatchWrites(options);
  std::optional<Application> application;
  const auto launch = [&](double wallClock, const std::function<void()>& whileClosed) {
    application.reset();
    if (whileClosed) whileClosed();
    LocalDevice::Current().ForgetIds();
    application.emplace(EngineOptions{.seed = options.seed, .deterministic = true, .wallClock = wallClock});
    application->StartGame();
  };
  launch(StartOfClock(options), {});
  Driver driver(std::cout);
  gDriver = &driver;
  // As a player who closes the game and opens it again: what was not saved is gone, and the clock runs on.
  driver.SetRelaunch(
      [&](const std::function<void()>& whileClosed) { launch(std::ceil(Time::wallClock()), whileClosed); });
  if (options.closeAt) {
    driver.SetStopAt(*options.closeAt, [&] {
      const std::string during = driver.command();
      const std::string clock = ClockText();
      application.reset();
      StopWith(Value::Map{{"ok", true}, {"command", "(closed)"}, {"at", *options.closeAt}, {"during", during}}, clock);
    });
  }
  const bool passed = options.script == "-" ? driver.RunScript(std::cin) : driver.RunFile(options.script);
  WatchCompletedWrites({});
  gDriver = nullptr;
  if (options.listWrites) {
    std::cout << WriteJson(Value::Map{{"ok", passed},
                                      {"command", "(end)"},
                                      {"writes", gWrites.load()},
                                      {"played", driver.playedSeconds()}})
              << std::endl;
  }
  SimulateFullDisk(false);
  if (const std::error_code error = ReplaceFile(ClockFile(), AsBytes(ClockText()))) {
    Log::Warning("The clock cannot be kept for the next run: {}", error.message());
  }
  return passed ? 0 : 1;
}

}  // namespace
}  // namespace jorvel

int main(int argc, char** argv) {
  CLI::App app("Plays Jorvel from a script, without a window and on a virtual clock.", "jorvel-drive");
  jorvel::DriveOptions options;
  options.game.AddTo(app);
  app.add_option("--seed", options.seed, "Seeds the game and the monkey");
  app.add_option("--now", options.now, "When the clock starts (default: where the last run stopped)")
      ->type_name("TIME");
  app.add_flag("--list-writes", options.listWrites,
               "Lists each write of the data folder on the standard error: write N PATH");
  app.add_option("--cut-after-write", options.cutAfterWrite,
                 "Ends the game right after the Nth write of the data folder, as a kill would (exit 3)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  app.add_option("--close-at", options.closeAt,
                 "Closes the game as a player does after SECONDS of play (skips not counted), then stops (exit 3)")
      ->type_name("SECONDS")
      ->check(CLI::NonNegativeNumber);
  app.add_option("SCRIPT", options.script, "A file of commands, or - for standard input")
      ->required()
      ->check(CLI::ExistingFile | CLI::IsMember({"-"}));
  app.footer(jorvel::Driver::Usage());
  return jorvel::RunProgram(app, argc, argv, [&] { return jorvel::Drive(options); });
}
