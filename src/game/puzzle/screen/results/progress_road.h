// What the two roads between stages are made of: a strip of stage buttons under a filter, and a mark that floats
// above the button of the next thing to look forward to. The daytime road is a block of fifteen, the night road six.
#pragma once

#include "engine/async/task.h"
#include "engine/scene/scene_object.h"
#include "game/assets/keys/addressable_keys.h"

namespace jorvel {

class Animator;
class CanvasGroup;
class Partner;
class Sprite;
class Text;

// A stage on a road.
class PuzzleProgressButton : public Component {
 public:
  void Init(int number, bool cleared);
  void OpenAnime();

  static void Describe(ComponentFields<PuzzleProgressButton>& f);

 protected:
  // The animator's "AnimRequest".
  enum class Look { Closed = 1, Cleared, Opening, FadingOut };
  void Request(Look look);

 private:
  Ref<Text> mNumber;
  Ref<Animator> mAnimator;
};

// A stage on the night road, which also fades out as the road goes.
class PuzzleProgressButtonSR : public PuzzleProgressButton {
 public:
  void FadeoutStart() { Request(Look::FadingOut); }
};

// Marks are an item's id, or one of these.
struct RoadMarks {
  static constexpr int kGoalMark = -1;
  static constexpr int kStoryMark = -2;

  static bool IsMark(int mark) { return mark > 0 || mark == kGoalMark || mark == kStoryMark; }
};

// The part of a road that its length does not change.
class ProgressRoadBase : public Component {
 public:
  static void Describe(ComponentFields<ProgressRoadBase>& f);

 protected:
  // Puts the mark from `prefab` on the button, with its picture on the image at `picturePath`: the item's icon, or the
  // road's own picture of a story or of the city's goal. Null when the prefab does not load.
  Task<Ref<Transform>> PlaceMark(Ref<Transform> button, int mark, AddressableKeyEnum prefab,
                                 std::string_view picturePath);
  // Where the walk ends: the next stage's button opens, with its sound, unless that stage is cleared already.
  static void OpenNext(PuzzleProgressButton& button, bool cleared);
  // The partner stands in one of its poses, drawn at random.
  static void StrikeAPose(Partner& partner);

  Ref<CanvasGroup> mFilterCB;
  Ref<Transform> mStageBase;
  std::shared_ptr<Sprite> mGoalSprite;
  std::shared_ptr<Sprite> mStorySprite;
};

template <class Button, size_t kSlots>
class ProgressRoad : public ProgressRoadBase {
 public:
  static void Describe(ComponentFields<ProgressRoad>& f) {
    f.template Base<ProgressRoadBase>();
    f("mStageButtons", &ProgressRoad::mStageButtons);
  }

 protected:
  Task<Ref<Transform>> MakeMarkOn(size_t slot, int mark, AddressableKeyEnum prefab, std::string_view picturePath) {
    mRewardIconEffects[slot] = co_await PlaceMark(mStageButtons[slot]->transform(), mark, prefab, picturePath);
    co_return mRewardIconEffects[slot];
  }

  std::array<Ref<Button>, kSlots> mStageButtons;
  std::array<Ref<Transform>, kSlots> mRewardIconEffects;
};

}  // namespace jorvel
