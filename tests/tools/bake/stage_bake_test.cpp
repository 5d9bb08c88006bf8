// The baker turns a drawn stage into its two records, and refuses a stage that cannot be played or won.
#include <gmock/gmock.h>

#include <fstream>

#include "engine/base/files.h"
#include "support/test_files.h"
#include "tools/bake/bake.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;

class StageBakeTest : public testing::Test {
 protected:
  StageBakeTest() {
    fs::create_directories(mSources / "data" / "puzzle");
    fs::copy_file(SourceDir() / "content/data/puzzle/PuzzleObjectExchangeData.yaml",
                  mSources / "data/puzzle/PuzzleObjectExchangeData.yaml");
    // The tiles' only pictures.
    fs::create_directories(mSources / "art/PuzzleBoardAtlas");
    for (const char* name : {"piece_back", "piece_back_edge"}) {
      std::ofstream(mSources / "art/PuzzleBoardAtlas" / fmt::format("{}.svg", name))
          << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";
    }
  }

  // The problems of a stage with these goals, scores, spawns and rows.
  std::vector<std::string> Problems(std::string_view goals, std::string_view board, std::string_view more = "",
                                    std::string_view stars = "[500, 6000, 12000]") {
    fs::create_directories(mSources / "stages");
    // `more` is put in front of `board:` as it is, so it must be empty or end with a line break.
    // The rows of the board belong to a YAML block and need their indent of two spaces.
    std::ofstream(mSources / "stages/007_test.stage") << fmt::format(
        "number: 7\ncolors: 3\nmoves: 20\ngoals: {}\nstars: {}\n{}board: |\n{}", goals, stars, more, board);
    return Bake({mSources, mFolder / "baked", mFolder / "cache"}).problems;
  }

  TempDir mFolder;
  const fs::path mSources = mFolder / "content";
};

TEST_F(StageBakeTest, APlayableStageBakes) {
  // The goals match the board exactly: two `W1` cells for the boxes, and one `D` with an `X` at
  // the foot of its column for the doll.
  EXPECT_THAT(Problems("{WOODBOX: 2, DOLL_A: 1, COLOR_R: 10}", "  S S S\n  ? D ?\n  W1 ? W1\n  X X X\n"), IsEmpty());
  EXPECT_THAT(Problems("{BUBBLE: 2}", "  S S\n  ? ?\n  r/B1 g/B1\n",
                       "spawns: [{Kind: WOODBOX1, SpawnKind: RATIO, SpawnRatio: 5}]\n"),
              IsEmpty());
  // Boxes and cookies of no colour yet count for the coloured goals: they take a colour when the board is built.
  EXPECT_THAT(Problems("{COLOR_WOODBOX: 2, COLOR_JAMCOOKIE: 1}",
                       "  S S S\n  COLOR_WOODBOX_RANDOM_1 COLOR_WOODBOX_RANDOM_3 COLOR_JAMCOOKIE_RANDOM_1\n"),
              IsEmpty());
}

TEST_F(StageBakeTest, AStageThatCannotBePlayedOrWonIsRefused) {
  // Cells are counted from the bottom left, so `(1, 0)` in the first case is the last cell of the
  // lowest row, shut off by the two `#` above it. A box counts once whatever its number: `W1 W2`
  // holds 2. A doll counts if its column leads to an `X`: of the two in `D D`, the left one stands
  // over `#`, which leaves 1.
  const struct {
    std::string_view goals, board, more, problem, stars = "[500, 6000, 12000]";
  } cases[] = {
      {"{COLOR_R: 5}", "  S #\n  ? #\n  ? ?\n", "", "no spawn point fills the cell (1, 0)"},
      {"{COLOR_R: 5}", "  S S\n  ?/wi0 ?\n  ? ?\n", "", "only one end"},
      {"{COLOR_Y: 5}", "  S S\n  ? ?\n", "", "does not deal COLOR_Y"},
      {"{WOODBOX: 3}", "  S S\n  W1 W2\n", "", "the goal asks for 3 WOODBOX, and the board holds 2"},
      {"{DOLL_A: 1}", "  S S\n  D ?\n  ? ?\n", "", "the goal asks for 1 DOLL_A, and the board holds 0"},
      {"{DOLL_A: 2}", "  S S\n  D D\n  # ?\n  # X\n", "", "the goal asks for 2 DOLL_A, and the board holds 1"},
      {"{COLOR_R: 5}", "  S S\n  ? ?\n", "spawns: [{Kind: COLOR_WOODBOX_RANDOM_2, SpawnKind: RATIO}]\n",
       "COLOR_WOODBOX_RANDOM_2 cannot be spawned"},
      {"{COLOR_R: 5}", "  S S\n  ? ?\n", "", "must rise", "[500, 500, 12000]"},
  };
  for (const auto& stage : cases) {
    const std::vector<std::string> problems = Problems(stage.goals, stage.board, stage.more, stage.stars);
    // Exactly one problem shows that the stage is sound apart from the fault under test, and that
    // one fault does not set off further messages.
    ASSERT_EQ(problems.size(), 1u) << stage.problem;
    EXPECT_THAT(problems[0], HasSubstr(stage.problem));
  }
}

}  // namespace
}  // namespace jorvel
