// A few plays of a sample of the stages, so that a stage which the bot cannot finish is caught before the full
// playtest. The program itself is run once, for its output and its refusals.
#include "tools/playtest/playtest.h"

#include <gmock/gmock.h>

#include "engine/base/files.h"
#include "engine/codec/json.h"
#include "engine/prefab/resources.h"
#include "game/assets/catalog/baked_content.h"
#include "game/city/city_constants.h"
#include "game/core/values/stage_id_helper.h"
#include "game/puzzle/board/board_sketch.h"
#include "game/puzzle/puzzle_define.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

using Define::City::TimeZone;
using testing::HasSubstr;

// Plays of each sampled stage and zone. One win among them is enough, so a lower number makes it
// likelier that a hard stage fails by bad luck.
constexpr int kPlays = 5;

// The cities whose stages have boards of their own.
constexpr int kCitiesWithBoards[] = {1, 2, 3};

TEST(PlaytestTest, SampleStagesEndWithoutSticking) {
  BotPlays plays;
  for (const int cityId : kCitiesWithBoards) {
    const std::shared_ptr<StageDatas> city = ReadCityTable(cityId);
    ASSERT_TRUE(city) << cityId;
    const std::vector<std::shared_ptr<Stage>> stages = StagesInOrder(*city);
    // Takes the stages at 0, 7, 14 and so on, which spreads the sample over the whole city.
    for (size_t index = 0; index < stages.size(); index += 7) {
      for (const TimeZone timeZone : {TimeZone::Day, TimeZone::Night}) {
        const StageVariant variant{stages[index]->stageid, timeZone};
        int wins = 0;
        for (int play = 0; play < kPlays; ++play) {
          // The seed follows from fixed numbers, the variant and the play, so a play that gets
          // stuck can be repeated exactly from the message.
          const PlayResult result = plays.Play(variant, SeedOfPlay(1, variant, play));
          EXPECT_FALSE(result.stuck) << variant.stageId << " zone " << static_cast<int>(timeZone) << " play " << play;
          wins += result.won ? 1 : 0;
        }
        EXPECT_GT(wins, 0) << variant.stageId << " zone " << static_cast<int>(timeZone);
      }
    }
  }
}

// A city's numbers run on from the city before, and each stage plays the baked record of its number by day and, with
// fewer moves, by night.
TEST(PlaytestTest, EachCityHasAFullRowOfStagesWithTheirRecords) {
  BakedContent content;
  for (const int cityId : kCitiesWithBoards) {
    const std::shared_ptr<StageDatas> city = ReadCityTable(cityId);
    ASSERT_TRUE(city) << cityId;
    const std::vector<std::shared_ptr<Stage>> stages = StagesInOrder(*city);
    ASSERT_EQ(stages.size(), static_cast<size_t>(Define::City::kStagesPerCity)) << cityId;
    for (int order = 1; order <= Define::City::kStagesPerCity; ++order) {
      const Stage& stage = *stages[order - 1];
      // The second city's first stage has the number `kStagesPerCity` + 1. Day and night share
      // this number, and with it the baked records loaded below.
      const int displayId = (cityId - 1) * Define::City::kStagesPerCity + order;
      EXPECT_EQ(stage.stageid, StageIDHelper::OrderIDToStageID(cityId, order));
      EXPECT_EQ(stage.orderid, order);
      EXPECT_EQ(stage.displayid, displayId);
      const auto day = stage.GetPuzzleStage(TimeZone::Day);
      const auto night = stage.GetPuzzleStage(TimeZone::Night);
      // Stops the test here, as both pointers are followed in the next lines.
      ASSERT_TRUE(day && night) << stage.stageid;
      EXPECT_EQ(day->stagedataid, displayId);
      EXPECT_EQ(night->stagedataid, displayId);
      EXPECT_LT(night->offsetturnnum, day->offsetturnnum) << stage.stageid;
      EXPECT_TRUE(content.Load<TextAsset>(fmt::format(Define::Puzzle::STAGEDATA_ADDRESS_FORMAT, displayId)))
          << displayId;
      EXPECT_TRUE(content.Load<TextAsset>(fmt::format(Define::Puzzle::BOARDPARAMETERDATA_ADDRESS_FORMAT, displayId)))
          << displayId;
    }
  }
}

TEST(PlaytestTest, TheSameSeedPlaysTheSameGame) {
  BotPlays plays;
  const StageVariant variant{1001007, TimeZone::Night};
  const PlayResult first = plays.Play(variant, 42);
  // A game with another seed in between shows that `plays` carries nothing from one game into the
  // next: the third must equal the first even so.
  plays.Play(variant, 43);
  const PlayResult again = plays.Play(variant, 42);
  EXPECT_EQ(first.score, again.score);
  EXPECT_EQ(first.won, again.won);
}

// The output of the program, and the code that it ends with.
std::pair<std::string, int> RunProgram(const std::string& arguments) {
  // Holds the output until it has been read; the folder goes when the function returns, by which
  // time the text is a string of its own.
  const TempDir scratch;
  // Paths stand in single quotes against spaces, while the arguments are left bare for the shell
  // to split. Errors go into the same file as normal output, so a test sees both.
  const std::string command = fmt::format("'{}/bin/jorvel-playtest' {} > '{}/output' 2>&1", BuildDir().string(),
                                          arguments, scratch.path().string());
  const int status = std::system(command.c_str());
  // `std::system` returns a wait status, from which the exit code has to be taken. If no output
  // could be read, the text is empty.
  return {std::string(AsText(ReadFile(scratch / "output").value_or(Bytes()))), WEXITSTATUS(status)};
}

TEST(PlaytestTest, TheProgramPrintsALineForEachStageAndZone) {
  const auto [output, code] = RunProgram("--stages 2-3 --plays 2 --jobs 2 --json");
  ASSERT_EQ(code, 0) << output;
  std::vector<Value> lines;
  for (const std::string& line : BoardSketch::Split(output, '\n')) lines.push_back(ParseJson(line));
  // Two stages in two zones make 4 lines, ordered by stage and then by zone: the second line is
  // still stage 1001002, in zone 2, and the last is 1001003. With two jobs, that order must not
  // depend on which one ends first.
  ASSERT_EQ(lines.size(), 4u) << output;
  EXPECT_EQ(lines[0].At("stage").AsInt(), 1001002);
  EXPECT_EQ(lines[1].At("zone").AsInt(), 2);
  EXPECT_EQ(lines[3].At("stage").AsInt(), 1001003);
  for (const Value& line : lines) {
    EXPECT_EQ(line.At("plays").AsInt(), 2);
    // Three stars are counted among the wins, so they can never be more.
    EXPECT_LE(line.At("three_stars").AsInt(), line.At("wins").AsInt());
    EXPECT_EQ(line.At("stuck").AsInt(), 0);
  }
}

// Covers a range that runs backwards, a word in place of a number, a count of zero and a range of
// stages that do not exist.
TEST(PlaytestTest, BadInputIsOneLineAndCode2) {
  for (const char* arguments : {"--stages 5-2", "--stages x", "--plays 0", "--stages 900-901"}) {
    const auto [output, code] = RunProgram(arguments);
    EXPECT_EQ(code, 2) << arguments << ": " << output;
    // Counting line breaks in the joined output makes sure that no usage text or second message
    // follows the error.
    EXPECT_EQ(std::ranges::count(output, '\n'), 1) << arguments << ": " << output;
    EXPECT_THAT(output, HasSubstr("jorvel-playtest: ")) << arguments;
  }
}

}  // namespace
}  // namespace jorvel
