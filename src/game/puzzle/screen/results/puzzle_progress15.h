// The daytime road between two stages: a block of fifteen, on which the partner walks from the cleared one to the next.
#pragma once

#include "engine/async/task.h"
#include "engine/scene/scene_object.h"
#include "game/city/time_zone.h"
#include "game/master/shop/reward_datas.h"

namespace jorvel {

class Animator;
class CanvasGroup;
class Partner;
class Sprite;
class Text;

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
  static constexpr int kGoalMark = -1;
  static constexpr int kStoryMark = -2;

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

class PuzzleProgressButton : public Component {
 public:
  void Init(int number, bool cleared);
  void OpenAnime();

  static void Describe(ComponentFields<PuzzleProgressButton>& f);

 private:
  Ref<Text> mNumber;
  Ref<Animator> mAnimator;
};

class PuzzleProgress15 : public Component {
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

  Ref<CanvasGroup> mFilterCB;
  Ref<Transform> mStageBase;
  std::array<Ref<PuzzleProgressButton>, StageBlock::kSize> mStageButtons;
  std::shared_ptr<Sprite> mGoalSprite;
  std::shared_ptr<Sprite> mStorySprite;
  Ref<SceneObject> mCityNameBase;
  Ref<Text> mCityName;

  StageBlock mBlock;
  Ref<Partner> mPartner;
  std::array<Ref<Transform>, StageBlock::kSize> mRewardIconEffects;
  bool mSkipFlag = false;
};

}  // namespace jorvel
