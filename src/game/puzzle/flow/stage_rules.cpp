/*
 * Loads a stage's rules by id and passes them on only after a check of their goals and spawns.
 */
#include "game/puzzle/flow/stage_rules.h"

#include "game/master/stages/puzzle_object_datas.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/puzzle/flow/load_record.h"
#include "game/puzzle/puzzle_define.h"

namespace jorvel {

std::optional<std::string> FindRulesFault(const PuzzleStageData& rules, const PuzzleObjectDatas* pieces) {
  for (const auto& goal : rules.mClearConditions) {
    // The cast turns a negative value into a huge one, so this single comparison catches both ends
    // of the range.
    if (static_cast<uint32_t>(goal.ConditionKind) >= Define::Puzzle::kConditionKindCount) {
      return fmt::format("goal {} is unknown", static_cast<int>(goal.ConditionKind));
    }
  }
  // Without the table the goals have still been checked, but the spawns are not.
  if (!pieces) return std::nullopt;
  for (const auto& spawn : rules.mSPSpawnDatas) {
    const auto made = [&](const PuzzleObjectDatas::PuzzleObjectData& piece) {
      return piece.isValidData && piece.Kind == spawn.Kind;
    };
    // One valid entry of the spawn's kind is enough. The first spawn without one ends the search
    // and is the one reported.
    if (std::ranges::none_of(pieces->mDatas, made)) {
      return fmt::format("no piece of kind {} can spawn", static_cast<int>(spawn.Kind));
    }
  }
  return std::nullopt;
}

Task<std::shared_ptr<PuzzleStageData>> LoadPlayableRules(PuzzleGame::RecordSource source, int stageDataId,
                                                         const PuzzleObjectDatas* pieces) {
  const std::string address = fmt::format(Define::Puzzle::STAGEDATA_ADDRESS_FORMAT, stageDataId);
  const std::shared_ptr<PuzzleStageData> rules = co_await LoadRecord<PuzzleStageData>(source, address);
  if (!rules) co_return nullptr;
  // Comes before Initialize, so refused rules are not initialised.
  if (const auto fault = FindRulesFault(*rules, pieces)) {
    Log::Warning("{} cannot be played: {}", address, *fault);
    co_return nullptr;
  }
  rules->Initialize();
  co_return rules;
}

}  // namespace jorvel
