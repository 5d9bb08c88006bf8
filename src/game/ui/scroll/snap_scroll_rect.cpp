/*
 * Lets nested scroll views share one finger, and settles a pager on whole pages. Each view adds up
 * the drag until it passes a threshold; the first to do so takes the drag and sets `exclusion` in
 * the views registered with it, until the drag ends or the view is disabled. The pager turns its
 * page indices into `targetPosition`, and `Update` glides there while no drag is under way.
 * `isDragging` means that the view has taken the drag, `mIsDragging` merely that one is under way.
 */
#include "game/ui/scroll/snap_scroll_rect.h"

#include "engine/prefab/fields.h"

namespace jorvel {
namespace {

// Both in normalised positions.
constexpr float kAtRest = 1e-5f;
// `Settle` jumps the last stretch from here, so a glide ends and reports its finish instead of
// creeping on.
constexpr float kCloseEnough = 0.009f;

// Three pages lie 0.5 apart, at 0, 0.5 and 1. A count of one or less gives 1 and avoids dividing
// by zero.
float PerPage(int pageCount) { return 1 / static_cast<float>(std::max(pageCount - 1, 1)); }

bool ReceivesDrags(Component* component) {
  return dynamic_cast<IBeginDragHandler*>(component) || dynamic_cast<IDragHandler*>(component) ||
         dynamic_cast<IEndDragHandler*>(component);
}

}  // namespace

REGISTER_COMPONENT(ExclusionScrollRect);
REGISTER_COMPONENT(SnapScrollRect);
REGISTER_COMPONENT(MultiScroller);

void ExclusionScrollRect::Describe(ComponentFields<ExclusionScrollRect>& f) {
  f.Base<ScrollRect>();
  f("exclusionScrollRects", &ExclusionScrollRect::exclusionScrollRects);
  f("deltaThrX", &ExclusionScrollRect::deltaThrX);
  f("deltaThrY", &ExclusionScrollRect::deltaThrY);
}

// Works one way only: this view will lock out the other, not the reverse.
void ExclusionScrollRect::AddExclusionScrollRect(Ref<ExclusionScrollRect> scrollRect) {
  std::erase_if(exclusionScrollRects, [](const Ref<ExclusionScrollRect>& view) { return !view; });
  exclusionScrollRects.push_back(scrollRect);
}

void ExclusionScrollRect::OnDrag(const PointerEventData& event) {
  if (exclusion) return;
  // The sum is signed, so a finger that trembles back and forth does not add up to a drag. Once
  // the drag is taken, coming back under the threshold does not give it up.
  sumdelta += event.delta;
  const bool farEnough =
      (horizontal() && std::abs(sumdelta.x) > deltaThrX) || (vertical() && std::abs(sumdelta.y) > deltaThrY);
  if (farEnough) SetDragTaken(true);
  if (isDragging) ScrollRect::OnDrag(event);
}

void ExclusionScrollRect::OnEndDrag(const PointerEventData& event) {
  ScrollRect::OnEndDrag(event);
  sumdelta = {0, 0};
  SetDragTaken(false);
}

// No end of the drag reaches a view that is hidden in the middle of it.
void ExclusionScrollRect::OnDisable() {
  ScrollRect::OnDisable();
  sumdelta = {0, 0};
  SetDragTaken(false);
}

void ExclusionScrollRect::SetDragTaken(bool taken) {
  // Only the view that took the drag may release the others. If one of two locked-out views is
  // hidden in mid-drag, it returns here and leaves the other locked.
  if (std::exchange(isDragging, taken) == taken) return;
  for (const Ref<ExclusionScrollRect>& view : exclusionScrollRects) {
    if (view) view->exclusion = taken;
  }
}

void SnapScrollRect::Describe(ComponentFields<SnapScrollRect>& f) {
  f.Base<ExclusionScrollRect>();
  f("hIndex", &SnapScrollRect::hIndex);
  f("vIndex", &SnapScrollRect::vIndex);
  f("hPageNum", &SnapScrollRect::hPageNum);
  f("vPageNum", &SnapScrollRect::vPageNum);
  f("smoothness", &SnapScrollRect::smoothness);
  f("scrollWeight", &SnapScrollRect::scrollWeight);
  f("ignoreDrag", &SnapScrollRect::ignoreDrag);
  f("mOnChangeIndex", &SnapScrollRect::mOnChangeIndex);
  f("mOnScrollFinish", &SnapScrollRect::mOnScrollFinish);
  f.Handler("SetHIndex", &SnapScrollRect::SetHIndex);
  f.Handler("SetVIndex", &SnapScrollRect::SetVIndex);
}

void SnapScrollRect::SetIndex(Axis axis, int index, bool immediate) {
  const bool across = axis == Axis::Horizontal;
  if (index < 0 || index >= (across ? hPageNum : vPageNum)) return;
  (across ? hIndex : vIndex) = index;
  // Raises no `mOnChangeIndex`, which is left to drags.
  targetPosition = GetSnapPosition();
  if (immediate) SetNormalizedPosition(targetPosition);
  WakeUpdates(*this);
}

void SnapScrollRect::ScrollTo(int x, int y) {
  hIndex = x;
  vIndex = y;
  // The target is worked out in `Update`, so a `SetPageNum` later in the same frame still counts.
  forcePositionUpdate = true;
  WakeUpdates(*this);
}

void SnapScrollRect::SetPageNum(int hPage, int vPage) {
  hPageNum = hPage;
  vPageNum = vPage;
  WakeUpdates(*this);
}

// An axis without pages keeps its present position. With 5 pages, index 3 lies at 0.75.
Vector2 SnapScrollRect::GetSnapPosition() {
  Vector2 position = normalizedPosition();
  if (horizontal() && hPageNum > 0) position.x = PerPage(hPageNum) * static_cast<float>(hIndex);
  if (vertical() && vPageNum > 0) position.y = PerPage(vPageNum) * static_cast<float>(vIndex);
  return position;
}

void SnapScrollRect::Update() {
  const bool hasPages = (horizontal() && hPageNum > 1) || (vertical() && vPageNum > 1);
  if (hasPages && !mIsDragging) Settle();
  // Coming after `Settle`, a new target is first followed in the next frame.
  if (std::exchange(forcePositionUpdate, false)) targetPosition = GetSnapPosition();
}

bool SnapScrollRect::IsMoving() {
  const bool hasPages = (horizontal() && hPageNum > 1) || (vertical() && vPageNum > 1);
  // Multiplying by the two flags drops an axis that does not scroll. `Settle` measures the same
  // way against the same limit, so the two agree on when the view is at rest.
  const Vector2 way = (targetPosition - normalizedPosition()) * Vector2(horizontal(), vertical());
  return ExclusionScrollRect::IsMoving() || mIsDragging || forcePositionUpdate ||
         (hasPages && glm::length(way) >= kAtRest);
}

void SnapScrollRect::Settle() {
  const Vector2 way = (targetPosition - normalizedPosition()) * Vector2(horizontal(), vertical());
  if (glm::length(way) < kAtRest) return;
  // At a smoothness of 10 and 60 frames a second, five sixths of the way are left after each
  // frame; a frame of 0.1 seconds or more lands at once.
  const Vector2 left = way * (1 - Clamp01(smoothness * Time::deltaTime()));
  if (glm::length(left) >= kCloseEnough) return SetNormalizedPosition(targetPosition - left);
  SetNormalizedPosition(targetPosition);
  mOnScrollFinish.Emit(hIndex, vIndex);
}

void SnapScrollRect::OnBeginDrag(const PointerEventData& event) {
  ExclusionScrollRect::OnBeginDrag(event);
  mIsDragging = true;
}

void SnapScrollRect::OnDrag(const PointerEventData& event) {
  // Ignored drags are not added up either, so such a pager never takes the drag from its lists.
  if (!ignoreDrag) ExclusionScrollRect::OnDrag(event);
}

void SnapScrollRect::OnEndDrag(const PointerEventData& event) {
  // A drag that never moved this view may have caught it between two pages, and must not turn it back.
  const bool wasMoved = isDragging;
  // This clears `isDragging`, which is why it is read beforehand.
  ExclusionScrollRect::OnEndDrag(event);
  if (wasMoved) UpdateIndex();
  // After `UpdateIndex`, so that the glide heads for the new page.
  targetPosition = GetSnapPosition();
  mIsDragging = false;
}

void SnapScrollRect::OnDisable() {
  ExclusionScrollRect::OnDisable();
  mIsDragging = false;
}

void SnapScrollRect::UpdateIndex() {
  const Vector2Int before(hIndex, vIndex);
  if (horizontal()) hIndex = PageAfterDrag(horizontalNormalizedPosition(), hIndex, hPageNum);
  if (vertical()) vIndex = PageAfterDrag(verticalNormalizedPosition(), vIndex, vPageNum);
  // One call covers both axes. Pulling beyond the last page changes no index, and so raises
  // nothing.
  if (Vector2Int(hIndex, vIndex) != before) mOnChangeIndex.Emit(hIndex, vIndex);
}

int SnapScrollRect::PageAfterDrag(float position, int page, int pageCount) const {
  if (pageCount < 2) return page;
  // Measured in pages from the current one. With 3 pages, on page 1, a position of 0.56 gives
  // 0.12, which passes a weight of 0.1 and turns to page 2; 0.46 gives -0.08 and stays.
  const float dragged = position / PerPage(pageCount) - static_cast<float>(page);
  const int step = dragged >= scrollWeight ? 1 : dragged <= -scrollWeight ? -1 : 0;
  return std::clamp(page + step, 0, pageCount - 1);
}

// Receivers on this very object hear of the drag from the event system.
void MultiScroller::Start() {
  if (!transform().parent()) return;
  // Collected once, so a later change of parent is not noticed.
  mReceivers = transform().parent()->sceneObject().GetComponentsInParent<Component>();
  std::erase_if(mReceivers, [](const Ref<Component>& component) {
    // Another `MultiScroller` further up would pass the drag on to receivers that are already in
    // this list, and they would get it twice.
    return !ReceivesDrags(component.get()) || component.As<MultiScroller>();
  });
}

}  // namespace jorvel
