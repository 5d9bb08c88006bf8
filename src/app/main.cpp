// jorvel: the game.

#include <CLI/CLI.hpp>
#include <iostream>
#include <random>

#include "app/application.h"
#include "app/command_line.h"
#include "app/desktop.h"
#include "app/input_script.h"
#include "app/main_loop.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/render/window.h"
#include "platform/device/desktop_device.h"

namespace jorvel {
namespace {

// Beside the logs of the analytics and attribution stand-ins.
constexpr std::string_view kLogFile = "Logs/jorvel.log";

int Play(const GameOptions& options) {
  QuietSoundLibraries();
  const Settings& settings = Settings::Current() = options.ToSettings();
  const std::vector<InputScript::Line> script =
      settings.inputScript.empty() ? std::vector<InputScript::Line>() : InputScript::Read(settings.inputScript);
  Device::Install(std::make_shared<DesktopDevice>());
  // The terminal tells a player only what they can act on, unless a developer asks for more; the details go to the log
  // file, once the folder is ours.
  if (!settings.logDetail && !settings.logWork) Log::SetPrintLevel(Log::Level::Warning);
  Application application({.seed = std::random_device()(), .wallClock = SystemWallClock()});
  Log::OpenFile(settings.DataFolder() / kLogFile);

  const Vector2Int asked(settings.windowWidth, settings.windowHeight);
  const std::optional<Vector2Int> size = asked.x > 0 ? std::optional(asked) : std::nullopt;
  // The game starts and takes its first step while the window and its context are made, on a thread of their own.
  const Window::Opening opening = Window::BeginOpening("Jorvel", size);
  if (!settings.mute) AudioSystem::Get().SetOutput(OpenSoundDevice());
  application.StartGame();
  StepFirstFrame(application.engine());

  Window window("Jorvel", size);
  if (!window.isOnDisplay()) throw std::runtime_error("there is no display to open a window on");
  ShowWindowIcon(window);
  window.SetTintRepaints(settings.tintRepaints);
  window.Present();
  if (!settings.inputScript.empty()) {
    Engine::Get<InputScript>().Start(script, [&window] { return window.presentedFrames(); }, std::cout);
  }
  RunMainLoop(application.engine(), window);
  const InputScript* played = Engine::Find<InputScript>();
  return played && played->failed() ? 1 : 0;
}

}  // namespace
}  // namespace jorvel

int main(int argc, char** argv) {
  CLI::App app("Jorvel, a tap-to-crush puzzle trip round the world.", "jorvel");
  jorvel::GameOptions options;
  options.AddTo(app);
  // Besides the terminal's line, a box for a game started from the desktop's menu; a mistyped option is a matter for
  // the terminal alone.
  bool parsed = false;
  const auto play = [&] {
    parsed = true;
    return jorvel::Play(options);
  };
  const auto tellInWindow = [&](const std::exception& error) {
    if (parsed) jorvel::ShowStartFailure(error);
  };
  return jorvel::RunProgram(app, argc, argv, play, tellInWindow);
}
