// Draws step-by-step tutorials over the live screen: one circle, one box, one cursor, one talk window, and any number
// of arrows. It holds no script; callers make these calls in turn. The overlays go with their parent's scene.
//
// Every callback runs once, even when the overlay cannot be loaded or is not there, so that a tutorial always ends.
#pragma once

#include "game/assets/keys/addressable_keys.h"
#include "game/core/lifetime/singleton_component.h"
#include "game/story/tutorial/tutorial_window.h"

namespace jorvel {

class TutorialUIManager : public SingletonComponent<TutorialUIManager> {
 public:
  enum class ARROWKIND { DOWN, DOWN_SMALL };

  // Of an arrow beside the circle or the box, in place of where its prefab has it.
  struct ArrowPose {
    Vector3 position{};
    float scale = 1;
    float degrees = 0;
  };

  struct Move {
    Vector3 position{};
    bool isRelative = false;
    bool isWorld = false;
    float scale = 1;
    float seconds = 0;
  };

  // At scale 1 the circle's hole is 160 across, and the box's 100 square.
  void DisplayTutorialCircle(const TutorialPlace& place, float scale, Callback<> shown = {});
  void MoveAnimationTutorialCircle(const Move& move, Callback<> moved = {});
  void ScaleAnimationTutorialCircle(float scale, float seconds, Callback<> scaled = {});
  void EnableTutorialCircleArrowL(Vector3 offset = {});
  void EnableTutorialCircleArrowL(const ArrowPose& pose) { ShowArrow(mTutorialCircle, Side::Left, pose); }
  void EnableTutorialCircleArrowR(std::optional<ArrowPose> pose = {}) { ShowArrow(mTutorialCircle, Side::Right, pose); }
  void DisableTutorialCircleArrowL() { HideArrow(mTutorialCircle, Side::Left); }
  void DisableTutorialCircleArrowR() { HideArrow(mTutorialCircle, Side::Right); }
  void DestroyTutorialCircle() { mTutorialCircle.Destroy(); }

  void DisplayTutorialBox(const TutorialPlace& place, float scale, Callback<> shown = {});
  void MoveAnimationTutorialBox(const Move& move, Callback<> moved = {});
  void ScaleAnimationTutorialBox(Vector2 scale, float seconds, Callback<> scaled = {});
  void EnableTutorialBoxArrowL(std::optional<ArrowPose> pose = {}) { ShowArrow(mTutorialBox, Side::Left, pose); }
  void EnableTutorialBoxArrowR(std::optional<ArrowPose> pose = {}) { ShowArrow(mTutorialBox, Side::Right, pose); }
  void DisableTutorialBoxArrowL() { HideArrow(mTutorialBox, Side::Left); }
  void DisableTutorialBoxArrowR() { HideArrow(mTutorialBox, Side::Right); }
  void DestroyTutorialBox() { mTutorialBox.Destroy(); }

  void DisplayTutorialCursor(const TutorialPlace& place, Callback<> shown = {});
  void DestroyTutorialCursor() { mTutorialCursor.Destroy(); }

  void AddTutorialArrowWorld(const TutorialPlace& place, ARROWKIND kind, Vector3 scale = Vector3(1),
                             Callback<> shown = {});
  void DestroyAllTutorialArrows();

  void SetTutorialWindow(const TutorialPlace& place, TutorialWindow::Speech speech, Callback<> opened = {});
  void SetTutorialWindowFilter(bool on);
  // Without a window, `closed` does not run.
  void DestroyTutorialWindow(TutorialWindow::CloseType type = TutorialWindow::CloseType::None, Callback<> closed = {});

  // Empty while there is none.
  Ref<Transform> circle() const { return mTutorialCircle.shown; }
  Ref<Transform> box() const { return mTutorialBox.shown; }

  // For a whole tap: a touch that begins from now on, and ends.
  static Task<> TapWait();
  static Task<> TapOrTimeWait(float seconds);

  bool IsInitilized = false;

 private:
  enum class Side { Left, Right };

  struct Overlay {
    // Also disowns one that is still loading.
    void Destroy();

    Ref<Transform> shown;
    int generation = 0;
  };

  void Start() override { IsInitilized = true; }

  // `ready` gets an empty Ref when the overlay failed to load, or was destroyed or replaced meanwhile.
  void Display(Overlay& overlay, AddressableKeyEnum prefab, const TutorialPlace& place, Callback<Ref<Transform>> ready);
  void ShowArrow(const Overlay& overlay, Side side, std::optional<ArrowPose> pose);
  void HideArrow(const Overlay& overlay, Side side);
  static Ref<Transform> ArrowOf(const Overlay& overlay, Side side);

  Overlay mTutorialCircle;
  Overlay mTutorialBox;
  Overlay mTutorialCursor;
  Overlay mTutorialWindow;
  std::vector<Ref<Transform>> mTutorialArrows;
  int mArrowGeneration = 0;
};

}  // namespace jorvel
