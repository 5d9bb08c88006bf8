/*
 * Places tutorial overlays over the running game and animates them on request. Circle, box, cursor
 * and window each have an `Overlay` slot, filled through `Display`, which destroys the old
 * occupant and loads the new one; arrows added in the world go into a list instead. Loading is
 * asynchronous, so each slot, and the list, has a generation number that rises on destruction and
 * tells a finished load whether it is still wanted. Calls that move, scale or point at an overlay
 * do nothing to one that has not arrived, so callers wait for the `shown` callback first.
 */
#include "game/story/tutorial/tutorial_ui_manager.h"

#include "engine/prefab/fields.h"
#include "engine/tween/tween.h"
#include "game/assets/res_manager.h"
#include "game/core/extensions.h"
#include "game/flow/game_main.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

constexpr float kBobDistance = 30;
constexpr float kSmallBobDistance = 0.5f;
constexpr float kBobSeconds = 0.3f;

// Swings the arrow out by `by` and back for ever, 0.3 seconds each way, even while game time is
// stopped. The old tween is killed first, because two relative tweens on one arrow would add up.
void Bob(Transform& arrow, Vector3 by) {
  Tweens::Of(arrow).Kill();
  arrow.TweenLocalMove(by, kBobSeconds).Relative().Loops(Tween::kForever, LoopType::Yoyo).Unscaled();
}

void LoadAndPlace(Key prefab, const TutorialPlace& place, std::function<bool()> stillWanted,
                  Callback<Ref<Transform>> ready) {
  const auto loaded = [=](std::shared_ptr<Prefab> asset) {
    // Tested after the load, not before it, since the parent may have been destroyed or the
    // overlay dismissed in the meantime. `ready` still runs, with nothing, so that the caller's
    // script goes on.
    if (!asset || !place.parent || !stillWanted()) return ready(nullptr);
    Transform& overlay = asset->Instantiate(place.parent)->transform();
    place.ApplyTo(overlay);
    ready(overlay);
  };
  ResManager::Instance().AddressableLoadAsset<Prefab>(prefab, loaded, ResManager::CachePriority::Scene);
}

// With no target the callback runs at once, so a script waiting for it does not hang.
void Scale(Ref<Transform> target, Vector3 scale, float seconds, Callback<> scaled) {
  if (!target) return scaled();
  target->TweenScale(scale, seconds).Unscaled().OnComplete(std::move(scaled));
}

void Glide(Ref<Transform> overlay, const TutorialUIManager::Move& move) {
  if (!overlay) return;
  Tween tween = move.isWorld ? overlay->TweenMove(move.position, move.seconds).Unscaled()
                             : overlay->TweenLocalMove(move.position, move.seconds);
  if (move.isRelative) tween.Relative();
}

Ref<Transform> FrameOf(Ref<Transform> box) { return box ? box->Find("Box") : nullptr; }

}  // namespace

REGISTER_COMPONENT(TutorialUIManager);

// Raising the generation is what disowns a pending load: one begun at generation 3 finds 4 when it
// finishes and is dropped. It rises even when nothing is shown.
void TutorialUIManager::Overlay::Destroy() {
  ++generation;
  if (shown) std::exchange(shown, nullptr)->sceneObject().Destroy();
}

void TutorialUIManager::Display(Overlay& overlay, Key prefab, const TutorialPlace& place,
                                Callback<Ref<Transform>> ready) {
  overlay.Destroy();
  // The generation is read after `Destroy` has raised it, so it belongs to this request alone.
  // `self` is tested first because `overlay` is a member of the manager and may not be touched
  // once that has gone.
  const auto stillWanted = [self = Ref(*this), &overlay, generation = overlay.generation] {
    return self && overlay.generation == generation;
  };
  LoadAndPlace(prefab, place, stillWanted, [&overlay, ready](Ref<Transform> made) {
    if (made) overlay.shown = made;
    ready(made);
  });
}

void TutorialUIManager::DisplayTutorialCircle(const TutorialPlace& place, float scale, Callback<> shown) {
  Display(mTutorialCircle, Key::TutorialCircle, place, [scale, shown](Ref<Transform> made) {
    if (made) made->SetLocalScale({scale, scale, 1});
    shown();
  });
}

// `moved` hangs on the scaling, not on the glide. `move.scale` is applied too, so a circle shown
// at scale 2 and moved with the default shrinks to 1.
void TutorialUIManager::MoveAnimationTutorialCircle(const Move& move, Callback<> moved) {
  Glide(circle(), move);
  ScaleAnimationTutorialCircle(move.scale, move.seconds, std::move(moved));
}

void TutorialUIManager::ScaleAnimationTutorialCircle(float scale, float seconds, Callback<> scaled) {
  Scale(circle(), Vector3(scale), seconds, std::move(scaled));
}

void TutorialUIManager::EnableTutorialCircleArrowL(Vector3 offset) {
  // The shift comes before the bob starts, as the bob is relative to where the arrow stands at
  // that moment.
  if (const Ref<Transform> arrow = ArrowOf(mTutorialCircle, Side::Left)) {
    arrow->SetLocalPosition(arrow->localPosition() + offset);
  }
  ShowArrow(mTutorialCircle, Side::Left, std::nullopt);
}

void TutorialUIManager::DisplayTutorialBox(const TutorialPlace& place, float scale, Callback<> shown) {
  Display(mTutorialBox, Key::TutorialBox, place, [scale, shown](Ref<Transform> made) {
    if (const Ref<Transform> frame = FrameOf(made)) frame->SetLocalScale({scale, scale, 1});
    shown();
  });
}

void TutorialUIManager::MoveAnimationTutorialBox(const Move& move, Callback<> moved) {
  Glide(box(), move);
  ScaleAnimationTutorialBox(Vector2(move.scale), move.seconds, std::move(moved));
}

// Scales only the child named "Box", so the arrows beside it keep their size, while
// `MoveAnimationTutorialBox` glides the root and takes them along.
void TutorialUIManager::ScaleAnimationTutorialBox(Vector2 scale, float seconds, Callback<> scaled) {
  Scale(FrameOf(box()), Vector3(scale, 1), seconds, std::move(scaled));
}

Ref<Transform> TutorialUIManager::ArrowOf(const Overlay& overlay, Side side) {
  return overlay.shown ? overlay.shown->Find(side == Side::Left ? "arrow_l" : "arrow_r") : nullptr;
}

void TutorialUIManager::ShowArrow(const Overlay& overlay, Side side, std::optional<ArrowPose> pose) {
  const Ref<Transform> arrow = ArrowOf(overlay, side);
  if (!arrow) return;
  // The two sides bob in opposite directions, the left arrow towards positive x and the right one
  // towards negative x.
  Vector3 bob(side == Side::Left ? kBobDistance : -kBobDistance, 0, 0);
  if (pose) {
    // The circle is scaled as a whole, arrows included; the box scales only its frame.
    const float scale = pose->scale / overlay.shown->localScale().x;
    // Dividing by the root's scale gives the arrow the size asked for: with the circle at 2, a
    // pose scale of 1 becomes a local 0.5. The bob is turned by the same angle because it moves in
    // the parent's axes; at 90 degrees, (30, 0) becomes (0, 30).
    arrow->Rotate({0, 0, pose->degrees});
    arrow->SetLocalPosition(pose->position);
    arrow->SetLocalScale({scale, scale, 1});
    bob = FromEuler({0, 0, pose->degrees}) * bob;
  }
  arrow->sceneObject().SetActive(true);
  Bob(*arrow, bob);
}

void TutorialUIManager::HideArrow(const Overlay& overlay, Side side) {
  const Ref<Transform> arrow = ArrowOf(overlay, side);
  if (!arrow) return;
  Tweens::Of(*arrow).Kill();
  arrow->sceneObject().SetActive(false);
}

void TutorialUIManager::DisplayTutorialCursor(const TutorialPlace& place, Callback<> shown) {
  Display(mTutorialCursor, Key::TutorialCursor, place, [shown](Ref<Transform>) { shown(); });
}

void TutorialUIManager::AddTutorialArrowWorld(const TutorialPlace& place, ARROWKIND kind, Vector3 scale,
                                              Callback<> shown) {
  // Adding an arrow does not raise the generation, so several can load side by side; only
  // `DestroyAllTutorialArrows` calls them all off.
  const auto stillWanted = [self = Ref(*this), generation = mArrowGeneration] {
    return self && self->mArrowGeneration == generation;
  };
  LoadAndPlace(Key::TutorialArrow, place, stillWanted, [this, kind, scale, shown](Ref<Transform> arrow) {
    if (arrow) {
      const bool small = kind == ARROWKIND::DOWN_SMALL;
      arrow->SetLocalScale(scale);
      if (small) SetLayerRecursively(arrow, "Default");
      Bob(*arrow, {0, small ? kSmallBobDistance : kBobDistance, 0});
      mTutorialArrows.push_back(arrow);
    }
    shown();
  });
}

void TutorialUIManager::DestroyAllTutorialArrows() {
  ++mArrowGeneration;
  for (const Ref<Transform>& arrow : std::exchange(mTutorialArrows, {})) {
    // An arrow may already have gone together with its parent.
    if (arrow) arrow->sceneObject().Destroy();
  }
}

void TutorialUIManager::SetTutorialWindow(const TutorialPlace& place, TutorialWindow::Speech speech,
                                          Callback<> opened) {
  Display(mTutorialWindow, Key::TutorialWindow, place, [=](Ref<Transform> made) {
    made ? made->GetComponent<TutorialWindow>()->SetWindow(place, speech, opened) : opened();
  });
}

void TutorialUIManager::SetTutorialWindowFilter(bool on) {
  if (mTutorialWindow.shown) mTutorialWindow.shown->GetComponent<TutorialWindow>()->SetFilter(on);
}

void TutorialUIManager::DestroyTutorialWindow(TutorialWindow::CloseType type, Callback<> closed) {
  // Takes the window out of its slot first, so that `Destroy` only calls off a pending load and
  // leaves the window alive to play its closing move. It then destroys itself.
  const Ref<Transform> window = std::exchange(mTutorialWindow.shown, nullptr);
  mTutorialWindow.Destroy();
  if (window) window->GetComponent<TutorialWindow>()->CloseWindow(type, std::move(closed));
}

// Waits for the press and then the release, so lifting a finger that was already down does not
// count as a tap.
Task<> TutorialUIManager::TapWait() {
  co_await WaitUntil([] { return GameMain::Instance().mTouchDownTrg; });
  co_await WaitUntil([] { return GameMain::Instance().mTouchUpTrg; });
}

Task<> TutorialUIManager::TapOrTimeWait(float seconds) { co_await WhenAny(TapWait(), WaitSeconds(seconds)); }

}  // namespace jorvel
