/*
 * Carries one number, the scroll position, from frame to frame. Calls and pointer events only set
 * up state: a wheel turn, a timed scroll or pull back in `m_AutoScrollState`, a drag flag, or a
 * velocity. `Update` then picks one by rank: the wheel, the auto scroll, and, with no drag under
 * way, the pull back or coasting. A finger moves the position straight from `OnDrag`, while
 * `Update` measures its speed for the coast that follows. Updates rest once nothing is left to do,
 * so whatever starts a movement must call `WakeUpdates`.
 */
#include "game/ui/scroll/scroll_position_controller.h"

#include <cmath>

#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/core/values/ease_util.h"

namespace jorvel {
namespace {

// In items a second.
constexpr float kPullBackRestingSpeed = 0.01f;
// Decay alone would take very long to bring the velocity to zero, and `IsStill` waits for exactly
// zero, so `Coast` cuts it off here.
constexpr float kCoastRestingSpeed = 0.001f;
// The speed of a drag is averaged over about a tenth of a second.
constexpr float kSpeedSmoothing = 10;
// The wheel's turn is followed by this share of what is left a second, lets go this long after its last notch, and is
// there once this close.
constexpr float kWheelFollowRate = 20;
constexpr float kWheelRestSeconds = 0.15f;
constexpr float kWheelCloseEnough = 0.002f;

// The tolerance grows with the position, as the spacing of floats does: 0.001 at item 1000, and
// none at 0.
bool IsOnItem(float position) { return std::abs(position - std::rint(position)) <= 1e-6f * std::abs(position); }

}  // namespace

REGISTER_COMPONENT(ScrollPositionController);

void ScrollPositionController::Snap::Describe(ComponentFields<Snap>& f) {
  f("Enable", &Snap::Enable);
  f("VelocityThreshold", &Snap::VelocityThreshold);
  f("Duration", &Snap::Duration);
}

void ScrollPositionController::Describe(ComponentFields<ScrollPositionController>& f) {
  f("m_Viewport", &ScrollPositionController::m_Viewport);
  f("m_DirectionOfRecognize", &ScrollPositionController::m_DirectionOfRecognize);
  f("m_MovementType", &ScrollPositionController::m_MovementType);
  f("m_Elasticity", &ScrollPositionController::m_Elasticity);
  f("m_ScrollSensitivity", &ScrollPositionController::m_ScrollSensitivity);
  f("m_Inertia", &ScrollPositionController::m_Inertia);
  f("m_DecelerationRate", &ScrollPositionController::m_DecelerationRate);
  f("m_Snap", &ScrollPositionController::m_Snap);
  f("m_DataCount", &ScrollPositionController::m_DataCount);
  f("m_CanOperate", &ScrollPositionController::m_CanOperate);
}

// Only sets the scroll up; `ScrollOn` does the moving, from `m_DragStartScrollPosition` to the end
// stored here. The velocity is cleared so that no coast follows the arrival.
void ScrollPositionController::ScrollTo(float index, float duration, Ease ease) {
  WakeUpdates(*this);
  if (mWheel) StopDragging();
  const float end = CalculateDestinationIndex(index);
  m_AutoScrollState = {
      .Enable = true, .Duration = duration, .StartTime = Time::unscaledTime(), .EndScrollPosition = end, .Ease = ease};
  mVelocity = 0;
  m_DragStartScrollPosition = m_CurrentScrollPosition;
  // On a looping list the end may lie laps away, so it is wrapped for the listeners: with 5 items,
  // an end of 5 is item 0. The outer rounding keeps the cast from cutting 2.9999 down to 2.
  m_OnItemSelected.OnNext(static_cast<int>(std::rint(GetCircularPosition(std::rint(end)))));
}

void ScrollPositionController::JumpTo(float index) {
  WakeUpdates(*this);
  m_AutoScrollState.Reset();
  StopDragging();
  mIsSnapping = false;
  mVelocity = 0;
  const float position = CalculateDestinationIndex(index);
  m_OnItemSelected.OnNext(static_cast<int>(position));
  Arrive(position, position);
}

// The next `Update` hands this velocity to `Coast`, unless a finger is dragging.
void ScrollPositionController::Scroll(float velocity) {
  WakeUpdates(*this);
  if (mWheel) StopDragging();
  m_AutoScrollState.Reset();
  mVelocity = velocity;
}

void ScrollPositionController::SetSnap(bool value) {
  WakeUpdates(*this);
  m_Snap.Enable = value;
  // A list that is dragged or still moving needs nothing here, since `Coast` snaps it once it is
  // slow enough.
  if (!value || mIsDragging || mVelocity != 0) return;
  if (!BeginPullBackIfOverrun() && m_Inertia) ScrollTo(std::rint(m_CurrentScrollPosition), m_Snap.Duration);
}

// The velocity is left alone, so a list caught in mid-drag may still coast.
void ScrollPositionController::SetOperate(bool canOperate) {
  WakeUpdates(*this);
  m_CanOperate = canOperate;
  if (!canOperate) StopDragging();
}

void ScrollPositionController::StopDragging() {
  mIsDragging = false;
  mWheel.reset();
}

void ScrollPositionController::Wheel(float items) {
  // `mIsDragging` without `mWheel` means a finger, which the wheel must not disturb. A value that
  // is not finite would spoil the target for good.
  if (!m_CanOperate || !isActiveAndEnabled() || items == 0 || !std::isfinite(items) || (mIsDragging && !mWheel)) return;
  if (!mWheel) {
    m_AutoScrollState.Reset();
    mIsSnapping = false;
    mVelocity = 0;
    mIsDragging = true;
    mWheel = WheelTurn{.target = m_CurrentScrollPosition};
    m_OnBeginDrag.OnNext();
  }
  WakeUpdates(*this);
  // Notches add to the target, not to the position, so quick ones are not lost: two of 1 item from
  // position 2 aim at 4, even if the list has only reached 2.3.
  const float target = mWheel->target + items;
  mWheel->target = m_MovementType == MovementType::Unrestricted ? target : std::clamp(target, 0.0f, LastIndex());
  mWheel->stillSeconds = 0;
}

// Needs a wheel turn and a `deltaTime` above zero, which `Update` ensures. At 60 frames a second
// it covers a third of what is left in each frame; from 0.05 seconds a frame it covers all of it.
void ScrollPositionController::FollowWheel(float deltaTime) {
  const float left = mWheel->target - m_CurrentScrollPosition;
  if (left != 0) {
    const bool there = std::abs(left) < kWheelCloseEnough;
    const float position =
        there ? mWheel->target : m_CurrentScrollPosition + left * std::min(deltaTime * kWheelFollowRate, 1.0f);
    // Those who listen tell a moving list by its speed, as under a finger.
    mVelocity = (position - m_CurrentScrollPosition) / deltaTime;
    UpdatePosition(position);
  }
  mWheel->stillSeconds += deltaTime;
  // Comparing exactly works because the last step assigns the target itself.
  if (mWheel->stillSeconds < kWheelRestSeconds || m_CurrentScrollPosition != mWheel->target) return;
  // The wheel throws nothing: the list comes to rest where it was turned to.
  StopDragging();
  mVelocity = 0;
  m_OnEndDrag.OnNext();
  if (!m_Snap.Enable) return;
  // Set before `ScrollTo`, which raises `OnItemSelected`, so that a listener already finds
  // `IsSnapping` true.
  mIsSnapping = true;
  ScrollTo(std::rint(m_CurrentScrollPosition), m_Snap.Duration);
}

void ScrollPositionController::OnBeginDrag(const PointerEventData& event) {
  if (!m_CanOperate) return;
  mWheel.reset();
  m_PointerStartLocalPosition = PointerInViewport(event).value_or(Vector2(0));
  mIsDragging = true;
  m_DragStartScrollPosition = m_CurrentScrollPosition;
  m_AutoScrollState.Reset();
  WakeUpdates(*this);
  m_OnBeginDrag.OnNext();
}

void ScrollPositionController::OnDrag(const PointerEventData& event) {
  const std::optional<Vector2> pointer = PointerInViewport(event);
  // A drag that was ended by `StopDragging` stays dead until the next `OnBeginDrag`, though the
  // finger may go on moving.
  if (!mIsDragging || !pointer) return;
  // Leftwards and upwards are forwards.
  const Vector2 dragged = (*pointer - m_PointerStartLocalPosition) / m_Viewport->rect().size();
  const float forwards = m_DirectionOfRecognize == ScrollDirection::Horizontal ? -dragged.x : dragged.y;
  // A viewport without width or height makes the division above infinite or NaN.
  if (!std::isfinite(forwards)) return;
  // Reckoned from where the drag began, so errors do not add up. With a sensitivity of 4, half a
  // viewport's drag moves the list 2 items.
  float position = m_DragStartScrollPosition + m_ScrollSensitivity * forwards;
  const float offset = CalculateOffset(position);
  // This puts an overrun back on the end. Only an elastic list then goes beyond it again, by what
  // `GetRubberDelta` makes of the overrun.
  position += offset;
  if (m_MovementType == MovementType::Elastic) position -= GetRubberDelta(offset, m_ScrollSensitivity);
  UpdatePosition(position);
}

void ScrollPositionController::OnEndDrag(const PointerEventData&) {
  if (!m_CanOperate) return;
  mIsDragging = false;
  WakeUpdates(*this);
  m_OnEndDrag.OnNext();
}

void ScrollPositionController::Update() {
  const float deltaTime = Time::unscaledDeltaTime();
  // The speeds below divide by this.
  if (deltaTime <= 0) return;
  // Asked first, because a wheel turn also sets `mIsDragging`.
  if (mWheel) {
    FollowWheel(deltaTime);
  } else if (m_AutoScrollState.Enable) {
    m_AutoScrollState.Elastic ? PullBack(deltaTime) : ScrollOn();
  } else if (!mIsDragging) {
    const bool wantsSnap = m_Inertia && m_Snap.Enable && !IsOnItem(m_CurrentScrollPosition);
    const bool moves = CalculateOffset(m_CurrentScrollPosition) != 0 || mVelocity != 0 || wantsSnap;
    // A list at rest between two items comes here too: `Coast` finds its speed below the threshold
    // and starts the snap.
    if (moves && !BeginPullBackIfOverrun()) Coast(deltaTime);
  }
  if (!m_AutoScrollState.Enable && mIsDragging && !mWheel && m_Inertia) {
    const float speed = (m_CurrentScrollPosition - m_PrevScrollPosition) / deltaTime;
    // At 60 frames a second a sixth of the new speed is blended in, so one jerky frame does not
    // decide the throw.
    mVelocity = Lerp(mVelocity, speed, deltaTime * kSpeedSmoothing);
  }
  m_PrevScrollPosition = m_CurrentScrollPosition;
  if (IsStill()) RestUpdates(*this);
}

// Must cover whatever `Update` would still act on; a movement left out here would freeze halfway
// until the next wake.
bool ScrollPositionController::IsStill() const {
  const bool wantsSnap = m_Inertia && m_Snap.Enable && !IsOnItem(m_CurrentScrollPosition);
  return !mWheel && !m_AutoScrollState.Enable && !mIsDragging && mVelocity == 0 &&
         CalculateOffset(m_CurrentScrollPosition) == 0 && !wantsSnap;
}

bool ScrollPositionController::BeginPullBackIfOverrun() {
  if (m_MovementType != MovementType::Elastic || CalculateOffset(m_CurrentScrollPosition) == 0) return false;
  // The velocity is kept, so a fast throw runs on beyond the end before it turns back.
  m_AutoScrollState = {.Enable = true, .Elastic = true};
  m_OnItemSelected.OnNext(static_cast<int>(NearestItem(m_CurrentScrollPosition)));
  return true;
}

void ScrollPositionController::PullBack(float deltaTime) {
  // Worked out anew in each frame, so the pull follows an end that moves when the item count
  // changes.
  const float end = m_CurrentScrollPosition + CalculateOffset(m_CurrentScrollPosition);
  const float position = SmoothDamp(m_CurrentScrollPosition, end, mVelocity, m_Elasticity, deltaTime);
  if (std::abs(mVelocity) >= kPullBackRestingSpeed) return UpdatePosition(position);
  mVelocity = 0;
  mIsSnapping = false;
  m_AutoScrollState.Reset();
  Arrive(NearestItem(position), NearestItem(position));
}

void ScrollPositionController::ScrollOn() {
  // A copy, since the state is reset before its end position is used. Resetting before `Arrive`
  // also keeps a new scroll that a listener starts on arrival.
  const AutoScrollState scroll = m_AutoScrollState;
  const float elapsed = static_cast<float>(Time::unscaledTime() - scroll.StartTime);
  // A duration of 0 fails this test at once, so the scroll arrives without dividing by zero.
  if (elapsed < scroll.Duration) {
    const float share = EaseUtil::Easing(scroll.Ease, 0, 1, elapsed / scroll.Duration);
    return UpdatePosition(Lerp(m_DragStartScrollPosition, scroll.EndScrollPosition, share));
  }
  mIsSnapping = false;
  m_AutoScrollState.Reset();
  Arrive(scroll.EndScrollPosition, std::rint(scroll.EndScrollPosition));
}

void ScrollPositionController::Coast(float deltaTime) {
  // The power makes the decay independent of the frame rate: at a rate of 0.02, a speed of 10
  // falls to about 1.4 in half a second, in however many frames. Without inertia the list stops
  // dead.
  mVelocity *= m_Inertia ? std::pow(m_DecelerationRate, deltaTime) : 0;
  if (std::abs(mVelocity) < kCoastRestingSpeed) mVelocity = 0;
  if (m_Inertia && m_Snap.Enable && std::abs(mVelocity) < m_Snap.VelocityThreshold) {
    mIsSnapping = true;
    return ScrollTo(std::rint(m_CurrentScrollPosition), m_Snap.Duration);
  }
  if (mVelocity == 0) return;

  const float position = m_CurrentScrollPosition + mVelocity * deltaTime;
  // An elastic list may run past the end here; the next `Update` then pulls it back.
  const bool hitsEnd = m_MovementType == MovementType::Clamped && (position <= 0 || position >= LastIndex());
  if (!hitsEnd) return UpdatePosition(position);
  mVelocity = 0;
  mIsSnapping = false;
  const float end = NearestItem(position);
  m_OnItemSelected.OnNext(static_cast<int>(end));
  Arrive(end, end);
}

void ScrollPositionController::UpdatePosition(float position) {
  m_CurrentScrollPosition = position;
  m_OnUpdatePosition.OnNext(position);
}

void ScrollPositionController::Arrive(float position, float place) {
  UpdatePosition(position);
  m_OnArrivalPlace.OnNext(place);
}

std::optional<Vector2> ScrollPositionController::PointerInViewport(const PointerEventData& event) const {
  return RectUtility::ScreenPointToLocalPoint(*m_Viewport, event.position, event.pressCamera.get());
}

float ScrollPositionController::NearestItem(float position) const {
  return std::clamp(std::rint(position), 0.0f, LastIndex());
}

// With 5 items, 4.6 gives -0.6, -0.5 gives 0.5, and a position from 0 to 4 gives 0.
float ScrollPositionController::CalculateOffset(float position) const {
  return m_MovementType == MovementType::Unrestricted ? 0 : std::clamp(position, 0.0f, LastIndex()) - position;
}

float ScrollPositionController::CalculateDestinationIndex(float index) const {
  return m_MovementType == MovementType::Unrestricted ? CalculateClosestPosition(index)
                                                      : std::clamp(index, 0.0f, LastIndex());
}

float ScrollPositionController::CalculateClosestPosition(float index) const {
  // Whole laps are added to the index, so that a whole index gives an exactly whole position.
  const float length = LastIndex() + 1;
  const float target = GetCircularPosition(index);
  const float distance = target - GetCircularPosition(m_CurrentScrollPosition);
  // Rounding down, not towards zero, keeps this right for negative positions: with 5 items, -1 is
  // item 4 of lap -1.
  const float laps = std::floor(m_CurrentScrollPosition / length);
  // More than half a lap is shorter the other way round. With 5 items, going from position 9 to
  // item 0 gives a distance of -4, so a lap is added: 5 + 0 + 5 = 10, one step forwards. At
  // exactly half a lap there is no detour.
  const float detour = std::abs(distance) > length / 2 ? std::copysign(length, -distance) : 0;
  return laps * length + target + detour;
}

}  // namespace jorvel
