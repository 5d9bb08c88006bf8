// jorvel-playtest: the bot plays stages on the game's own rules, and says how often it wins.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <thread>

#include "app/command_line.h"
#include "engine/base/log.h"
#include "tools/playtest/playtest.h"

namespace jorvel {
namespace {

// "A-B" or "A".
void ReadRange(const std::string& text, PlaytestOptions& options) {
  int first = 0;
  int last = 0;
  char dash = 0;
  char rest = 0;
  // The fourth conversion is there to catch a tail. "7" reads 1 item and means 7 to 7, "3-12"
  // reads 3, while "3-" reads 2 and "3-12x" reads 4, and both are refused.
  const int read = std::sscanf(text.c_str(), "%d%c%d%c", &first, &dash, &last, &rest);
  if (read == 1) last = first;
  if (!(read == 1 || (read == 3 && dash == '-')) || first < 1 || last < first) {
    throw CLI::ValidationError(fmt::format("--stages takes display numbers such as 1-12, not \"{}\"", text));
  }
  options.firstStage = first;
  options.lastStage = last;
}

// The score that this share of the wins reaches; 0 without a win.
int ScoreReachedBy(std::vector<int> scores, int percent) {
  if (scores.empty()) return 0;
  std::ranges::sort(scores, std::greater());
  // The scores run from high to low. With 11 of them, 10 percent gives index 1, the second best,
  // 50 gives index 5 and 90 gives index 9. Multiplying before dividing keeps the share from being
  // cut to 0.
  return scores[(scores.size() - 1) * static_cast<size_t>(percent) / 100];
}

void Print(const std::vector<StageTally>& tallies, bool json) {
  // Only the table has a heading, so that with --json each line of output is an object.
  if (!json) {
    fmt::print("{:>5} {:>5} {:>6} {:>6} {:>6} {:>6}   winning scores: {:>7} {:>7} {:>7}\n", "stage", "zone", "plays",
               "wins", "3 star", "stuck", "top 10%", "half", "90%");
  }
  for (const StageTally& tally : tallies) {
    const bool day = tally.variant.timeZone == Define::City::TimeZone::Day;
    if (json) {
      // Doubled braces print as single ones. The stage here is its id, whereas the table shows the
      // display number, and the scores are left out.
      fmt::print("{{\"stage\": {}, \"zone\": {}, \"plays\": {}, \"wins\": {}, \"three_stars\": {}, \"stuck\": {}}}\n",
                 tally.variant.stageId, static_cast<int>(tally.variant.timeZone), tally.plays, tally.wins,
                 tally.threeStars, tally.stuck);
    } else {
      // The max keeps a tally without plays from dividing by zero.
      fmt::print("{:>5} {:>5} {:>6} {:>5.0f}% {:>6} {:>6}   {:>22} {:>7} {:>7}\n", tally.displayId,
                 day ? "day" : "night", tally.plays, 100.0 * tally.wins / std::max(tally.plays, 1), tally.threeStars,
                 tally.stuck, ScoreReachedBy(tally.winningScores, 10), ScoreReachedBy(tally.winningScores, 50),
                 ScoreReachedBy(tally.winningScores, 90));
    }
  }
}

}  // namespace
}  // namespace jorvel

int main(int argc, char** argv) {
  CLI::App app("Lets a bot play Jorvel's stages on the game's own rules, and counts its wins.", "jorvel-playtest");
  jorvel::PlaytestOptions options;
  // hardware_concurrency may answer 0 when it does not know, and at least one worker is needed.
  options.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string stages = "1-60";
  bool json = false;
  app.add_option("--stages", stages, "Display numbers, such as 1-12 (default: 1-60)")->type_name("A-B");
  app.add_option("--plays", options.plays, "Plays of each stage by day and by night (default: 200)")
      ->check(CLI::Range(1, 1000000));
  app.add_option("--seed", options.seed, "Seeds the plays (default: 1)");
  app.add_option("--jobs", options.workers, "Worker processes (default: one a core)")->check(CLI::Range(1, 1024));
  app.add_flag("--json", json, "Print one JSON object a line, for each stage by day and by night");
  return jorvel::RunProgram(app, argc, argv, [&] {
    // Has to wait until the command line is parsed, as the text still holds the default before
    // that.
    jorvel::ReadRange(stages, options);
    jorvel::Log::SetPrintLevel(jorvel::Log::Level::Warning);
    try {
      jorvel::Print(jorvel::RunPlaytest(options), json);
      // Success means that the plays were carried out; lost and stuck ones do not change the exit
      // code.
      return 0;
    } catch (const jorvel::WorkerFailed& failure) {
      fmt::print(stderr, "jorvel-playtest: {}\n", failure.what());
      return 1;
    }
  });
}
