// jorvel-load: many players at once against a stand-in server on loopback. Exits with 1 on any error, lost write or
// leak of one player's data to another.

#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "app/command_line.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "server/server.h"
#include "tools/load/load.h"

namespace jorvel {
namespace {

int Run(int argc, char** argv) {
  CLI::App app("Plays many players at once against a stand-in server on loopback, and checks what they get back.",
               "jorvel-load");
  LoadOptions options{.contentFolder = ShippedContentFolder()};
  bool json = false;
  app.add_option("--data-dir", options.dataFolder, "An empty folder for the server's database")
      ->type_name("D")
      ->required();
  app.add_option("--clients", options.clients, "How many players at once")->check(CLI::Range(1, 1000));
  app.add_option("--seconds", options.seconds, "How long they play")->check(CLI::Range(0.1, 3600.0));
  app.add_option("--rounds", options.rounds, "At most this many rounds each")->check(CLI::Range(1, 1'000'000));
  app.add_option("--seed", options.seed, "Names the players and picks whom they ask");
  app.add_option("--idle", options.idle, "Beside them, connections that send nothing")->check(CLI::Range(0, 5000));
  app.add_option("--slow", options.slow, "And connections that send a byte a second")->check(CLI::Range(0, 5000));
  app.add_option("--content", options.contentFolder, "The baked content (default: the build's)")->type_name("D");
  app.add_flag("--json", json, "Print one JSON object");
  return RunProgram(app, argc, argv, [&] {
    Log::SetPrintLevel(Log::Level::Warning);
    if (std::filesystem::exists(options.dataFolder) && !std::filesystem::is_empty(options.dataFolder)) {
      throw CLI::ValidationError(fmt::format("--data-dir {} is not empty", options.dataFolder.string()));
    }
    try {
      // Each player's connection is open at both of its ends in this process, and so is each idle or slow one.
      server::RaiseOpenFileLimit();
      const LoadReport report = RunLoad(options);
      fmt::print("{}", json ? report.ToJson() : report.ToText());
      return report.Passed() ? 0 : 1;
    } catch (const std::exception& error) {
      fmt::print(stderr, "jorvel-load: {}\n", error.what());
      return 2;
    }
  });
}

}  // namespace
}  // namespace jorvel

int main(int argc, char** argv) { return jorvel::Run(argc, argv); }
