// The stages of one city. A table is loaded when it is first needed and kept for the rest of the run.
#pragma once

#include "engine/async/callback.h"
#include "engine/codec/record.h"
#include "game/city/time_zone.h"
#include "game/master/shop/reward_datas.h"

namespace jorvel {

// A stage by day or by night.
struct PuzzleStage {
  using RewardData = jorvel::RewardData;

  // The PuzzleStageData that is played.
  int32_t stagedataid = 0;
  int32_t offsetturnnum = 0;
  int32_t bgid = 1;
  std::vector<RewardData> rewarddatas;

  static void Describe(MapFields<PuzzleStage>& f);
};

// One stage point of the map.
struct Stage {
  int32_t stageid = 0;
  int32_t orderid = 0;
  int32_t displayid = 0;
  // Day, then night; either may be null.
  std::array<std::shared_ptr<PuzzleStage>, 2> puzzlestages;

  // Null when the stage has no such variant.
  std::shared_ptr<PuzzleStage> GetPuzzleStage(Define::City::TimeZone timeZone) const;

  static void Describe(MapFields<Stage>& f);
};

struct StageDatas {
  static constexpr std::string_view ADDRESS_FORMAT = "CityStageData{0:D3}";

  int32_t version = 0;
  int32_t cityid = 0;
  // By stage id; none is null.
  OrderedMap<int32_t, std::shared_ptr<Stage>> stages;

  // Calls one of the two, at once for a table that is already loaded. Either may be empty.
  static void Load(int cityId, Callback<std::shared_ptr<StageDatas>> finished, Callback<> failed);

  // Each is null when there is no such stage.
  std::shared_ptr<Stage> GetStage(int stageId) const;
  std::shared_ptr<PuzzleStage> GetPuzzleStage(int stageId, Define::City::TimeZone timeZone) const;
  std::shared_ptr<Stage> GetFinalStage() const;

  static void Describe(MapFields<StageDatas>& f);

 private:
  void DropNullStages();
};

}  // namespace jorvel
