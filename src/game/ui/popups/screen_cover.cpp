#include "game/ui/popups/screen_cover.h"

#include "engine/animation/animator.h"
#include "engine/animation/starting_animators.h"
#include "engine/prefab/fields.h"
#include "engine/ui/canvas.h"
#include "game/ui/bars/cockpit_header.h"

namespace jorvel {
namespace {

// The canvas that sorts the object among the others: the nearest that is a root or sorts by itself. Null for an object
// that no canvas holds, which a camera draws.
Canvas* SortingCanvas(Transform& transform) {
  for (Canvas* canvas = Canvas::Of(transform); canvas;) {
    if (canvas->isRootCanvas() || canvas->overrideSorting()) return canvas;
    canvas = Canvas::Of(*canvas->transform().parent());
  }
  return nullptr;
}

// The sibling indices from the root down: one object comes before another in hierarchy order when its path is less.
std::vector<int> PlaceInHierarchy(const Transform& transform) {
  std::vector<int> place;
  for (const Transform* at = &transform; at; at = at->parent().get()) place.push_back(at->siblingIndex());
  std::ranges::reverse(place);
  return place;
}

bool IsDrawnBefore(Transform& object, Transform& cover, Canvas& coverCanvas) {
  Canvas* canvas = SortingCanvas(object);
  // Every camera draws before the overlays.
  if (!canvas || canvas->renderMode() != RenderMode::Overlay) return coverCanvas.renderMode() == RenderMode::Overlay;
  if (coverCanvas.renderMode() != RenderMode::Overlay) return false;
  if (canvas != &coverCanvas) return canvas->sortingOrder() < coverCanvas.sortingOrder();
  return PlaceInHierarchy(object) < PlaceInHierarchy(cover);
}

}  // namespace

REGISTER_COMPONENT(ScreenCover);

void ScreenCover::Cover() {
  Canvas* coverCanvas = SortingCanvas(transform());
  if (mCovering || !coverCanvas) return;
  mCovering = true;
  for (const Ref<Animator>& animator : SceneObject::FindAllOfType<Animator>()) Hold(*animator, *coverCanvas);
  // And those that begin beneath it later, such as a board's idle hint, before their first step.
  mStarting = AnimatorsStarting().Add(this, [this](Animator& animator) {
    if (Canvas* canvas = SortingCanvas(transform())) Hold(animator, *canvas);
  });
  // Its pulse of infinite life is a tween, which the header holds itself.
  for (const Ref<CockpitHeader>& header : SceneObject::FindAllOfType<CockpitHeader>()) {
    if (header->transform().IsChildOf(transform())) continue;
    if (!IsDrawnBefore(header->transform(), transform(), *coverCanvas)) continue;
    header->Cover();
    mHeaders.push_back(header);
  }
}

void ScreenCover::Hold(Animator& animator, Canvas& coverCanvas) {
  if (animator.transform().IsChildOf(transform())) return;
  if (!IsDrawnBefore(animator.transform(), transform(), coverCanvas)) return;
  animator.Hold();
  mHeld.push_back(animator);
}

void ScreenCover::Uncover() {
  mCovering = false;
  mStarting.Dispose();
  for (const Ref<Animator>& animator : std::exchange(mHeld, {})) {
    if (animator && !animator->isDestroyed()) animator->Release();
  }
  for (const Ref<CockpitHeader>& header : std::exchange(mHeaders, {})) {
    if (header && !header->isDestroyed()) header->Uncover();
  }
}

}  // namespace jorvel
