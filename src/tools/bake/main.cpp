/*
 * The command line of the baker. Declare binds the options to an Arguments, and Run fills in the
 * paths that were not given, calls Bake and prints either its problems or its figures. For a build
 * system, a successful run can also leave a stamp and a make rule that lists the sources. A bake
 * with problems returns before the stamp, so the build still sees the step as undone.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <CLI/CLI.hpp>
#include <fstream>

#include "app/command_line.h"
#include "platform/settings.h"
#include "tools/bake/bake.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

constexpr int kExitBadContent = 1;

struct Arguments {
  // Relative, so without --sources the folder is looked for in the working directory.
  BakeOptions bake{.sources = "content"};
  fs::path config;
  fs::path stamp;
  bool listMissing = false;
};

void Declare(CLI::App& app, Arguments& arguments) {
  app.add_option("--sources", arguments.bake.sources, "The folder to bake")->capture_default_str();
  app.add_option("--out", arguments.bake.tree, "Where the baked tree goes; by default where the game looks for it");
  app.add_option("--cache", arguments.bake.cache, "Where drawn art and sound are kept; by default in the baked tree")
      ->envname("JORVEL_BAKE_CACHE");
  app.add_option("--config", arguments.config, "A settings file, for other cipher keys");
  app.add_option("--stamp", arguments.stamp, "For the build: touch this file, and list the sources in FILE.d");
  app.add_option("--keys-without-content", arguments.bake.keysWithoutContent,
                 "The keys that may stay without content; by default keys/without_content.txt in the sources");
  app.add_flag("--list-missing", arguments.listMissing, "List the keys that have no content, by group");
}

std::string EscapeForMake(const fs::path& path) {
  std::string escaped;
  for (const char letter : fs::absolute(path).string()) {
    if (letter == ' ' || letter == '#') escaped += '\\';
    escaped += letter;
  }
  return escaped;
}

// Folders are listed too: their times change when a file is added.
void WriteStamp(const fs::path& stamp, const fs::path& sources) {
  // One make rule, with the stamp as its target. Each further source goes on a line of its own,
  // joined to the last by a backslash.
  std::ofstream list(stamp.string() + ".d");
  list << EscapeForMake(stamp) << ": " << EscapeForMake(sources);
  for (const fs::path& path : fs::recursive_directory_iterator(sources)) list << " \\\n " << EscapeForMake(path);
  list << '\n';
  // Rewriting the stamp moves its time forward. It comes after the list, so a stamp that is up to
  // date has a full list beside it.
  std::ofstream(stamp) << '\n';
}

void PrintMissing(std::span<const AddressableEntry* const> keys) {
  std::map<std::string_view, std::vector<std::string_view>> byGroup;
  for (const AddressableEntry* key : keys) byGroup[key->group].push_back(key->name);
  for (const auto& [group, names] : byGroup) fmt::print("{}: {}\n", group, fmt::join(names, " "));
}

// Takes a copy, since it replaces empty paths with their defaults.
int Run(Arguments arguments) {
  BakeOptions& options = arguments.bake;
  if (!fs::is_directory(options.sources)) throw ValueError(options.sources.string() + " is not a folder");
  // Must come before the content folder is asked for and before the bake, as both the folder and
  // the bundle password come from the current settings.
  if (!arguments.config.empty()) Settings::Current().Load(arguments.config);
  if (options.tree.empty()) options.tree = Settings::Current().ContentFolder();
  // Needs the tree, so the line above has to settle that first.
  if (options.cache.empty()) options.cache = options.tree / "cache";
  if (options.keysWithoutContent.empty()) options.keysWithoutContent = options.sources / "keys/without_content.txt";

  const BakeResult result = Bake(options);
  if (!result.problems.empty()) {
    fmt::print(stderr, "{}\n{} problem(s); nothing was baked\n", fmt::join(result.problems, "\n"),
               result.problems.size());
    return kExitBadContent;
  }
  // Includes the keys that are still being drawn, not only those that are unused.
  if (arguments.listMissing) PrintMissing(result.keysWithoutContent);
  const OutputFigures& output = result.output;
  fmt::print(
      "{} assets in {} bundles ({} new): {:.1f} MB built in, {:.1f} MB to download; {} keys without content, {} "
      "of them still to draw\n",
      result.assets, output.bundles, output.bundlesWritten, output.builtInBytes / 1e6, output.downloadBytes / 1e6,
      result.keysWithoutContent.size(), result.keysBeingDrawn.size());
  if (!arguments.stamp.empty()) WriteStamp(arguments.stamp, options.sources);
  return 0;
}

}  // namespace
}  // namespace jorvel

int main(int argc, char** argv) {
  CLI::App app("Bakes Jorvel's content into bundles and catalogs.", "jorvel-bake");
  jorvel::Arguments arguments;
  // The options hold references to the fields of arguments, so it has to outlive the parsing. The
  // lambda copies it only when it is called.
  jorvel::Declare(app, arguments);
  return jorvel::RunProgram(app, argc, argv, [&] { return jorvel::Run(arguments); });
}
