/*
 * Turns the command line into settings and runs a program's body under one set of handlers. AddTo
 * binds the options to the struct's own members, so parsing fills them in place, and ToSettings
 * then layers them over the config file, taking an empty string as an option not given.
 */
#include "app/command_line.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/server_folder.h"
#include "engine/base/value.h"

namespace jorvel {
namespace {

void ApplySize(Settings& settings, const std::string& size) {
  constexpr int kSmallest = 64;
  constexpr int kLargest = 8192;
  char extra = 0;
  // The trailing %c catches leftovers: "1280x720" fills two fields and passes, while "1280x720p"
  // fills three and is refused.
  const bool parsed =
      std::sscanf(size.c_str(), "%5dx%5d%c", &settings.windowWidth, &settings.windowHeight, &extra) == 2;
  const auto [shorter, longer] = std::minmax(settings.windowWidth, settings.windowHeight);
  if (!parsed || shorter < kSmallest || longer > kLargest) {
    throw ValueError(fmt::format("--size takes WIDTHxHEIGHT, each from {} to {}", kSmallest, kLargest));
  }
}

}  // namespace

void GameOptions::AddTo(CLI::App& app) {
  app.add_option("--data-dir", dataDir, "Where the save and the downloads are kept")->type_name("D");
  app.add_option("--server", server, "Play on this jorvel-server instead of the built-in one")->type_name("URL");
  app.add_option("--lang", language, "The language, in place of the locale's")->check(CLI::IsMember({"en", "ja"}));
  app.add_option("--size", size, "The size of the window")->type_name("WxH");
  app.add_flag("--mute", mute, "Play no sound");
  app.add_option("--config", config, "A JSON file of settings")->type_name("F");
}

Settings GameOptions::ToSettings() const {
  Settings settings;
  if (!config.empty()) settings.Load(config);
  if (!dataDir.empty()) settings.dataDir = dataDir;
  if (!server.empty()) settings.Apply(Value::Map{{"serverUrl", server}});
  if (!language.empty()) settings.language = language;
  if (!size.empty()) ApplySize(settings, size);
  // Or-ed, so that a config file which mutes still does so without the flag.
  settings.mute |= mute;
  // The default folder is the built-in server's, whichever server comes first.
  const std::string claimant = ServerFolderName(settings.dataDir.empty() ? std::string() : settings.serverUrl);
  // Comes last, as it needs the final server and folder, and overwrites the dataDir tested just
  // above.
  settings.dataDir = FolderOfServer(settings.DataFolder(), settings.serverUrl, claimant);
  return settings;
}

int RunProgram(CLI::App& app, int argc, char** argv, const std::function<int()>& body) {
  try {
    app.parse(argc, argv);
    return body();
  } catch (const CLI::Success& help) {
    // What --help throws is a std::exception too, so it has to be caught first, or asking for help
    // would exit with 2.
    return app.exit(help);
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}: {}\n", app.get_name(), error.what());
    return 2;
  }
}

}  // namespace jorvel
