// Whole plays of a stage by the bot, on the rules alone: no scene, frame, picture or sound, so that a play takes
// milliseconds. The player has seen every lesson of the stages before, and uses no booster.
#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "engine/scene/ref.h"
#include "game/city/time_zone.h"
#include "game/master/stages/stage_datas.h"
#include "platform/settings.h"

namespace jorvel {

class Application;
class PuzzleGame;
class BotPresenter;
struct PuzzleStageData;
struct BoardParameterData;

struct StageVariant {
  int stageId = 0;
  Define::City::TimeZone timeZone = Define::City::TimeZone::Day;

  auto operator<=>(const StageVariant&) const = default;
};

struct PlayResult {
  bool won = false;
  int stars = 0;
  // At the end of the bonus; 0 for a loss.
  int score = 0;
  // Neither won nor lost, for want of a move that the game would take.
  bool stuck = false;
};

// A city's table as it is baked, with no engine. Null when the city has none.
std::shared_ptr<StageDatas> ReadCityTable(int cityId);
// Its stages, in order.
std::vector<std::shared_ptr<Stage>> StagesInOrder(const StageDatas& city);

// A started game on a data folder of its own, for one process: it holds the engine.
class BotPlays {
 public:
  // Throws std::runtime_error when the game cannot start.
  BotPlays();
  ~BotPlays();
  BotPlays(const BotPlays&) = delete;
  BotPlays& operator=(const BotPlays&) = delete;

  // Throws std::runtime_error when the stage or its records are missing.
  PlayResult Play(const StageVariant& variant, uint32_t seed);

 private:
  struct Records {
    std::shared_ptr<Stage> stage;
    std::shared_ptr<PuzzleStage> puzzleStage;
    std::shared_ptr<StageDatas> city;
    std::shared_ptr<PuzzleStageData> rules;
    std::shared_ptr<const BoardParameterData> board;
  };

  const Records& Load(const StageVariant& variant);
  void Begin(const Records& records, uint32_t seed);
  PlayResult PlayToTheEnd();

  std::filesystem::path mDataFolder;
  ScopedSettings mSettings;
  std::unique_ptr<Application> mApplication;
  std::map<StageVariant, Records> mRecords;
  Ref<PuzzleGame> mGame;
  std::shared_ptr<BotPresenter> mPresenter;
};

}  // namespace jorvel
