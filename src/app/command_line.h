// The options that every program which runs the game shares, and the way all programs report a failure.
#pragma once

#include <functional>
#include <string>

#include "platform/settings.h"

namespace CLI {
class App;
}

namespace jorvel {

struct GameOptions {
  std::string dataDir;
  std::string server;
  std::string language;
  std::string size;
  std::string config;
  bool mute = false;

  void AddTo(CLI::App& app);
  // The defaults, then the config file, then the other options. Throws ValueError on an unfit value.
  Settings ToSettings() const;
};

// Parses the arguments and runs `body`, whose result is the exit code. A failure is printed as one line, then handed to
// `failed` when there is one, and gives 2.
int RunProgram(CLI::App& app, int argc, char** argv, const std::function<int()>& body,
               const std::function<void(const std::exception&)>& failed = {});

}  // namespace jorvel
