/*
 * Slides a content rectangle inside a viewport and keeps the scrollbars in step. Drags, the wheel,
 * scrollbars and SetNormalizedPosition move the content directly; LateUpdate then adds coasting
 * and spring-back, updates the bars and emits the change. The movement rests on Measure, which
 * gives view and content in the viewport's units, and on Overrun, which gives the correction that
 * brings the content back to its limits. mVelocity is gathered during a drag and used up by Coast
 * after it.
 */
#include "engine/ui/widgets/scroll_rect.h"

#include <cmath>

#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_utility.h"

namespace jorvel {

REGISTER_COMPONENT(ScrollRect);

namespace {

constexpr Axis kAxes[] = {Axis::Horizontal, Axis::Vertical};
// Distances below this are rounding errors.
constexpr float kSlack = 0.01f;
// In units a second.
constexpr float kRestingSpeed = 1;
// The speed of a drag is averaged over about a tenth of a second.
constexpr float kSpeedSmoothing = 10;

}  // namespace

float GetRubberDelta(float stretch, float viewSize) {
  constexpr float kStiffness = 0.55f;
  if (viewSize <= 0) return 0;
  // Grows ever slower and stays below the view size: a stretch of 100 in a view of 200 gives about
  // 43.
  return std::copysign((1 - 1 / (std::abs(stretch) * kStiffness / viewSize + 1)) * viewSize, stretch);
}

void ScrollRect::Describe(ComponentFields<ScrollRect>& f) {
  f("content", &ScrollRect::mContent);
  f("viewport", &ScrollRect::mViewport).Optional();
  f("horizontal", &ScrollRect::mHorizontal);
  f("vertical", &ScrollRect::mVertical);
  f("movement", &ScrollRect::mMovementType);
  f("elasticity", &ScrollRect::mElasticity);
  f("inertia", &ScrollRect::mInertia);
  f("decelerationRate", &ScrollRect::mDecelerationRate);
  f("wheelStep", &ScrollRect::mWheelStep);
  f("horizontalScrollbar", &ScrollRect::mHorizontalScrollbar).Optional();
  f("verticalScrollbar", &ScrollRect::mVerticalScrollbar).Optional();
  f("autoHideScrollbars", &ScrollRect::mAutoHideScrollbars);
  f("onValueChanged", &ScrollRect::onValueChanged);
}

void ScrollRect::Awake() {
  if (mHorizontalScrollbar) mHorizontalScrollbar->mScrollRect = this;
  if (mVerticalScrollbar) mVerticalScrollbar->mScrollRect = this;
}

void ScrollRect::OnDisable() {
  mDragging = false;
  StopMovement();
}

ScrollRect::Extent ScrollRect::Measure() {
  const Rect view = viewport().rect();
  const Rect content = RectUtility::BoundsIn(viewport(), *mContent);
  // Content smaller than the view is padded to the view's size, shared out by its pivot. With 60
  // in a view of 100 and pivot y 1, the missing 40 go below, so the content counts as resting at
  // the top.
  const Vector2 lack = glm::max(view.size() - content.size(), 0.0f);
  const Vector2 corner = content.min() - lack * mContent->pivot();
  return {view, Rect::FromCorners(corner, corner + content.size() + lack)};
}

Vector2 ScrollRect::Extent::Normalized() const {
  Vector2 position;
  for (Axis axis : kAxes) {
    const float passed = Along(view.min() - content.min(), axis);
    const float range = Along(hidden(), axis);
    // 0 is the left or bottom end and 1 the right or top. With 200 hidden and 50 of it passed this
    // is 0.25; with nothing hidden there is no division.
    Along(position, axis) = range > kSlack ? passed / range : passed > kSlack ? 1 : 0;
  }
  return position;
}

Vector2 ScrollRect::Overrun(const Extent& extent, Vector2 move) const {
  Vector2 overrun{0};
  if (mMovementType == MovementType::Unrestricted) return overrun;
  for (Axis axis : kAxes) {
    if (!Scrolls(axis)) continue;
    const float gapAtStart = Along(extent.content.min() + move - extent.view.min(), axis);
    const float gapAtEnd = Along(extent.view.max() - extent.content.max() - move, axis);
    // The sign is that of the move that closes the gap: 30 of empty space at the start gives -30.
    // Since Measure pads the content, there is no gap at both ends at once.
    Along(overrun, axis) = gapAtStart > kSlack ? -gapAtStart : gapAtEnd > kSlack ? gapAtEnd : 0;
  }
  return overrun;
}

void ScrollRect::MoveContent(Vector2 move) {
  move *= Vector2(mHorizontal, mVertical);
  if (move != Vector2(0)) mContent->SetAnchoredPosition(mContent->anchoredPosition() + move);
}

Vector2 ScrollRect::normalizedPosition() { return mContent ? Measure().Normalized() : Vector2(0); }

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  for (Axis axis : kAxes) {
    if (Scrolls(axis)) ScrollTo(axis, Along(position, axis));
  }
}

void ScrollRect::ScrollTo(Axis axis, float position) {
  if (!mContent) return;
  // Sizes must be up to date before they are measured.
  Layout::Flush();
  const Extent extent = Measure();
  Vector2 anchored = mContent->anchoredPosition();
  // With 200 hidden, position 0.25 puts the content's start 50 before the view's.
  Along(anchored, axis) += Along(extent.view.min() - position * extent.hidden() - extent.content.min(), axis);
  mContent->SetAnchoredPosition(anchored);
  Along(mVelocity, axis) = 0;
  WakeUpdates(*this);
}

void ScrollRect::FollowScrollbar(const Scrollbar& bar) {
  ScrollTo(&bar == mHorizontalScrollbar.get() ? Axis::Horizontal : Axis::Vertical, bar.value());
}

void ScrollRect::OnPotentialDrag(const PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
  if (!mContent || !isActiveAndEnabled()) return;
  mPointerStart =
      RectUtility::ScreenPointToLocalPoint(viewport(), event.position, event.pressCamera.get()).value_or(Vector2(0));
  mContentStart = mContent->anchoredPosition();
  mDragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
  if (!mDragging || !mContent) return;
  const auto pointer = RectUtility::ScreenPointToLocalPoint(viewport(), event.position, event.pressCamera.get());
  if (!pointer) return;
  const Extent extent = Measure();
  // Worked out from where the drag began, not from the last event, so errors do not add up.
  Vector2 move = mContentStart + *pointer - mPointerStart - mContent->anchoredPosition();
  const Vector2 overrun = Overrun(extent, move);
  move += overrun;
  if (mMovementType == MovementType::Elastic) {
    // An overrun of -100 in a view of 200 first puts the content at its limit, then gives back 43,
    // so it trails the finger.
    move -= Vector2(GetRubberDelta(overrun.x, extent.view.width), GetRubberDelta(overrun.y, extent.view.height));
  }
  MoveContent(move);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { mDragging = false; }

void ScrollRect::OnScroll(const PointerEventData& event) {
  if (!mContent || mDragging) return;
  Vector2 move = -event.scrollDelta * mWheelStep;
  // Most wheels only turn one way; on a sideways list, down is forward.
  if (mHorizontal && !mVertical && move.x == 0) move.x = -move.y;
  StopMovement();
  // The wheel stops at the limit even when the movement is elastic.
  MoveContent(move + Overrun(Measure(), move));
}

void ScrollRect::LateUpdate() {
  if (!mContent) return RestUpdates(*this);
  Layout::Flush();
  const float deltaTime = Time::unscaledDeltaTime();
  if (deltaTime > 0 && !mDragging) Coast(deltaTime);
  if (deltaTime > 0 && mDragging && mInertia) {
    // At 0.02 s a frame, the newest speed counts for a fifth.
    mVelocity =
        Lerp(mVelocity, (mContent->anchoredPosition() - mLastPosition) / deltaTime, deltaTime * kSpeedSmoothing);
  }
  mLastPosition = mContent->anchoredPosition();

  const Extent extent = Measure();
  ShowOn(mHorizontalScrollbar, Axis::Horizontal, extent);
  ShowOn(mVerticalScrollbar, Axis::Vertical, extent);
  // Comparing whole extents also catches a change of size. mLastExtent must be fresh before
  // IsMoving reads it.
  if (std::exchange(mLastExtent, extent) != extent) onValueChanged.Emit(extent.Normalized());
  IsMoving() ? WakeUpdates(*this) : WatchUpdates(*this);
}

bool ScrollRect::IsMoving() { return mDragging || mVelocity != Vector2(0) || Overrun(mLastExtent) != Vector2(0); }

void ScrollRect::Coast(float deltaTime) {
  const Extent extent = Measure();
  const Vector2 overrun = Overrun(extent);
  Vector2 move{0};
  for (Axis axis : kAxes) {
    float& speed = Along(mVelocity, axis);
    const bool springsBack = mMovementType == MovementType::Elastic && Along(overrun, axis) != 0;
    if (springsBack) {
      Along(move, axis) = SmoothDamp(0, Along(overrun, axis), speed, mElasticity, deltaTime);
    } else {
      // The power makes the slowing independent of the frame rate: with a rate of 0.25, one second
      // or two halves both leave a quarter.
      speed *= mInertia ? std::pow(mDecelerationRate, deltaTime) : 0;
      Along(move, axis) = speed * deltaTime;
    }
    // Decay alone would linger near zero, and IsMoving would keep the updates running.
    if (std::abs(speed) < kRestingSpeed) speed = 0;
  }
  if (mMovementType == MovementType::Clamped) {
    const Vector2 back = Overrun(extent, move);
    move += back;
    mVelocity *= Vector2(back.x == 0, back.y == 0);
  }
  MoveContent(move);
}

void ScrollRect::ShowOn(const Ref<Scrollbar>& bar, Axis axis, const Extent& extent) const {
  if (!bar) return;
  const float length = Along(extent.content.size(), axis);
  // The handle shrinks while the content is stretched: view 100, content 400 and overrun 20 give
  // 0.2 instead of 0.25.
  const float shown = Along(extent.view.size(), axis) - std::abs(Along(Overrun(extent), axis));
  bar->SetSize(length > 0 ? shown / length : 1);
  bar->SetValueWithoutNotify(Along(extent.Normalized(), axis));
  if (mAutoHideScrollbars) bar->sceneObject().SetActive(Along(extent.hidden(), axis) > kSlack);
}

}  // namespace jorvel
