// The one check of a stage's rules, which the puzzle and the stage's start popup both make before anything draws them.
#include "game/puzzle/flow/stage_rules.h"
#include "game/flow/game_main.h"
#include "game/master/stages/puzzle_object_datas.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/save/files/crypt_utils.h"
#include "support/logged_errors.h"
#include "support/puzzle_test.h"

namespace jorvel {
namespace {

using Define::Puzzle::PO_CONDITION_KIND;
using Define::Puzzle::PO_KIND;

class StageRulesTest : public PuzzleTest {
 protected:
  // Sends the rules through the same steps as a served file: packed, encrypted, then handed to a
  // source that answers at once, whatever name it is asked for. The 7 is the stage number that the
  // warning shows as StageData000007. A null result means that the rules were refused.
  std::shared_ptr<PuzzleStageData> Load(const PuzzleStageData& rules, const PuzzleObjectDatas* pieces) {
    const Bytes served = CryptUtils::EncryptRJ128(ToLz4MessagePack(rules));
    const auto source = [served](const std::string&, const auto& done) { done(served); };
    return Finish(LoadPlayableRules(source, 7, pieces));
  }
};

TEST_F(StageRulesTest, RulesThatThePuzzleCannotPlayAreRefusedWithAWarningAndNoError) {
  const PuzzleObjectDatas& pieces = *GameMain::Statics().mPuzzleObjectDatas;
  struct Case {
    const char* fault;
    std::function<void(PuzzleStageData&)> spoil;
  };
  const Case cases[] = {
      {"goal 28 is unknown", [](PuzzleStageData& rules) { rules.mClearConditions = {{PO_CONDITION_KIND{28}, 1}}; }},
      {"no piece of kind", [](PuzzleStageData& rules) { rules.mSPSpawnDatas = {{.Kind = PO_KIND::NUM}}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // A fresh copy for each case, so that one fault cannot hide behind the one before.
    PuzzleStageData rules = stage();
    c.spoil(rules);
    EXPECT_THAT(FindRulesFault(rules, &pieces), testing::Optional(testing::HasSubstr(c.fault)));
    // The loader's warning carries the same fault text that FindRulesFault returns, after the
    // stage's name.
    ExpectLoggedWarning(fmt::format("StageData000007 cannot be played: {}", c.fault));
    EXPECT_EQ(Load(rules, &pieces), nullptr);
  }

  PuzzleStageData playable = stage();
  playable.mClearConditions = {{PO_CONDITION_KIND{1}, 5}};
  const std::shared_ptr<PuzzleStageData> loaded = Load(playable, &pieces);
  ASSERT_NE(loaded, nullptr);
  // The source held only the list of goals; the dictionary is built from it while loading, one
  // entry for the one goal.
  EXPECT_EQ(loaded->mClearConditionDicts.size(), 1) << "handed over initialised";
  PuzzleStageData unmade = stage();
  unmade.mSPSpawnDatas = {{.Kind = PO_KIND::NUM}};
  // The same spawn is refused above when the table is given, so no fault here means only that none
  // was found in what could be checked.
  EXPECT_EQ(FindRulesFault(unmade, nullptr), std::nullopt) << "without the table of pieces, spawns are not judged";
}

}  // namespace
}  // namespace jorvel
