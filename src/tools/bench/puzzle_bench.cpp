// What a frame of a busy stage costs: the real game's update and its draw lists before any pixel is painted, the same
// frames painted, and the allocations of a frame while the board is at rest.

#include <ctime>
#include <sstream>

#include "app/application.h"
#include "engine/render/render_system.h"
#include "game/puzzle/puzzle_game.h"
#include "platform/settings.h"
#include "tools/bench/benchmark.h"
#include "tools/bench/frame_costs.h"
#include "tools/drive/driver.h"

namespace jorvel {
namespace {

constexpr int kFrames = 3600;
// The stage is given its moves back whenever they fall to the first of these, so that it stays busy through the painted
// frames too: tapping as soon as the board lets it, a minute spends its 99 moves, and each painted frame would then
// show the out-of-moves offer over a dimmed board.
constexpr int kFewestMoves = 50;
constexpr int kMoves = 99;
// Long enough for the board's idle hint to come and go, after the game's own start-up has passed.
constexpr int kRestFrames = 900;
constexpr double kStartUpSeconds = 10;

// Every combination lies ready, and the goals are out of reach.
constexpr std::string_view kOpenStage =
    "sketch 99 COLOR_R:999 COLOR_B:999; S S S S S S S S S;"
    "? ? ? ? ? ? ? ? ?; ? - | ? ? ? * * ?; ? ? ? ? Fr ? ? ? ?; ? Mr * ? ? ? ? ? ?; ? ? ? ? ? ? * - ?;"
    "? ? ? ? ? ? ? ? ?; ? Mg Mb ? ? ? My | ?; ?/B2 ?/B2 ? ? ? ? ? ?/C2 ?/C2; W3 W3 W3 ? ? ? W3 W3 W3\n"
    "wait 5\n";

// The floor runs left and the near wall carries pieces up, as in a stage of the first city: the board's gravity lights
// set off every few seconds while it rests.
constexpr std::string_view kGravityStage =
    "sketch 99 COLOR_R:999; ~ S S S S S S S S;"
    "?/^ ? ? ? ? ? ? ? ?; ?/^ ? ? ? ? ? ? ? ?; ?/^ ? ? ? ? ? ? ? ?; ?/^ ? ? ? ? ? ? ? ?; ?/^ ? ? ? ? ? ? ? ?;"
    "?/^ ? ? ? ? ? ? ? ?; ?/^ ? ? ? ? ? ? ? ?; ?/^ ? ? ? ? ? ? ? ?; ?/^ ?/< ?/< ?/< ?/< ?/< ?/< ?/< ?/<\n"
    "wait 5\n";

// A special if there is one, and otherwise the largest group.
void TapBestPiece(PuzzleGame& game) {
  const auto worth = [&](const PuzzleObject* piece) -> size_t {
    if (piece->IsSPKind()) return PuzzleBoard::kCellCount;
    return game.CanCrushPOForEvaluation(piece) ? game.Links().GetPOLink(*piece)->size() : 0;
  };
  game.ClickPuzzleObject(std::ranges::max(game.Board().GetPuzzleObjects(), {}, worth)->mBoardPos);
}

// Opens the stage and lets it come to rest, past its start-up.
Ref<PuzzleGame> OpenAtRest(Driver& driver, std::string_view stage, const std::ostringstream& answers) {
  std::istringstream script{std::string(stage)};
  if (!driver.RunScript(script)) throw std::runtime_error("The stage did not open: " + answers.str());
  const Ref<PuzzleGame> game = SceneObject::FindOfType<PuzzleGame>();
  driver.Until([&] { return game->CanClickTimingForEvaluation(); }, "the board to come to rest");
  driver.Wait(kStartUpSeconds);
  return game;
}

void PlayStage(BenchReport& report) {
  Application application({.seed = 1, .deterministic = true, .wallClock = 1.8e9});
  std::ostringstream answers;
  Driver driver(answers);
  application.StartGame();
  OpenAtRest(driver, kGravityStage, answers);
  FrameCosts::ReportAllocations(report, "puzzle_gravity_rest", kRestFrames, [&] { driver.Step(); });

  const Ref<PuzzleGame> game = OpenAtRest(driver, kOpenStage, answers);
  FrameCosts::ReportAllocations(report, "puzzle_rest", kRestFrames, [&] { driver.Step(); });

  FrameCosts costs;
  const auto busyFrame = [&] {
    if (game->mMoveNum < kFewestMoves) game->AddMoveNum(kMoves - game->mMoveNum);
    const bool tap = game->CanClickTimingForEvaluation();
    costs.Step(driver, [&] {
      if (tap) TapBestPiece(*game);
    });
  };
  for (int frame = 0; frame < kFrames; ++frame) busyFrame();
  costs.Report(report, "puzzle");
  FrameCosts::ReportPainted(report, "puzzle", busyFrame);
}

void MeasurePuzzle(BenchReport& report) {
  const ScopedSettings settings;
  settings->dataDir = FreshBenchFolder("puzzle");
  settings->mute = true;
  PlayStage(report);
  std::filesystem::remove_all(settings->dataDir);
}

const Benchmark kPuzzle("puzzle", "a minute of a busy stage, without painting", MeasurePuzzle);

}  // namespace
}  // namespace jorvel
