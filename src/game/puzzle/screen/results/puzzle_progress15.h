// The daytime road between two stages: a block of fifteen, on which the partner walks from the cleared one to the next.
#pragma once

#include "game/city/time_zone.h"
#include "game/master/shop/reward_datas.h"
#include "game/puzzle/screen/results/progress_road.h"

namespace jorvel {

class Partner;

// The first stage ahead in a city that brings a partner, a story or the city's end.
struct RoadMark {
  int stageId = 0;
  // A partner's item id, `StageBlock::kGoalMark` or `StageBlock::kStoryMark`.
  int mark = 0;
  // The partner's reward, as the table has it.
  RewardData reward;

  // None when the city has no table, or nothing lies ahead.
  static std::optional<RoadMark> Next(int cityId, Define::City::TimeZone zone);
};

struct StageBlock {
  static constexpr int kSize = 15;
  static constexpr int kGoalMark = RoadMarks::kGoalMark;
  static constexpr int kStoryMark = RoadMarks::kStoryMark;

  struct Slot {
    // Zero for a stage of another city.
    int number = 0;
    bool cleared = false;
    // A partner's item id, one of the two marks, or zero.
    int mark = 0;
  };

  // The block that holds the stage, with the next thing to look forward to if that lies in it.
  static StageBlock Around(int stageId, Define::City::TimeZone zone);
  static bool IsCleared(int stageId, Define::City::TimeZone zone);

  std::array<Slot, kSize> slots;
  size_t nowIndex = 0;
  std::string cityName;
};

class PuzzleProgress15 : public ProgressRoad<PuzzleProgressButton, StageBlock::kSize> {
 public:
  // The cleared stage must not be the block's last. The road stays on the screen afterwards, until `ReturnStart`.
  void Init(int partnerId, StageBlock block, Callback<> finished);
  void ReturnStart(Callback<> finished);

  static void Describe(ComponentFields<PuzzleProgress15>& f);

 private:
  void Update() override;
  Task<> DisplayCoroutine(int partnerId, Callback<> finished);
  Task<> MakePartner(int partnerId);
  Task<> MakeMark(size_t slot);
  Task<> Walk();
  Task<> Hold(float seconds);

  Ref<SceneObject> mCityNameBase;
  Ref<Text> mCityName;

  StageBlock mBlock;
  Ref<Partner> mPartner;
  bool mSkipFlag = false;
};

}  // namespace jorvel
