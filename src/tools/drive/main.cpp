// jorvel-drive: the real game without a window, played by a script on a virtual clock.

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>

#include "app/application.h"
#include "app/command_line.h"
#include "app/main_loop.h"
#include "engine/base/date_time.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "platform/device/local_device.h"
#include "tools/drive/driver.h"

namespace jorvel {
namespace {

constexpr char kFirstMoment[] = "2030-03-04T03:00:00Z";

struct DriveOptions {
  GameOptions game;
  uint32_t seed = 1;
  std::string now;
  std::string script;
};

std::filesystem::path ClockFile() { return Settings::Current().DataFolder() / "driver_clock.txt"; }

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
  // As a player who closes the game and opens it again: what was not saved is gone, and the clock runs on.
  driver.SetRelaunch(
      [&](const std::function<void()>& whileClosed) { launch(std::ceil(Time::wallClock()), whileClosed); });
  const bool passed = options.script == "-" ? driver.RunScript(std::cin) : driver.RunFile(options.script);
  SimulateFullDisk(false);
  if (const std::error_code error =
          ReplaceFile(ClockFile(), AsBytes(fmt::format("{}\n", std::ceil(Time::wallClock()))))) {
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
  app.add_option("SCRIPT", options.script, "A file of commands, or - for standard input")
      ->required()
      ->check(CLI::ExistingFile | CLI::IsMember({"-"}));
  app.footer(jorvel::Driver::Usage());
  return jorvel::RunProgram(app, argc, argv, [&] { return jorvel::Drive(options); });
}
