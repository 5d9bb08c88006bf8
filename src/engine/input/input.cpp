/*
 * Turns raw input events, queued at any time, into a state that holds still for a frame. The Queue
 * methods append to one queue; Run, in the input phase, first ages the last frame's state and then
 * applies events from the front until an Apply returns false. That event stays at the front and
 * holds back all that follow it, so order is kept even between different fingers. Text input and
 * the clipboard bypass the queue and go to the host at once, if there is one.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/scene/agenda.h"
#include "engine/scene/component.h"
#include "engine/scene/time.h"
#include "engine/scene/updates.h"

namespace jorvel {

void Input::StartTextInput(Rect caret) {
  // Set with or without a host, so textInputActive() also works where there is no window.
  mTextInputActive = true;
  if (mHost) mHost->StartTextInput(caret);
}

// A finger that rests on the screen may be long-pressing, so frames go on until it lifts.
Input::Input() {
  Agenda::Get().Add("input", [this] { return isIdle() ? Agenda::kNothing : 0; });
}

void Input::StopTextInput() {
  mTextInputActive = false;
  if (mHost) mHost->StopTextInput();
}

std::string Input::clipboard() const { return mHost ? mHost->ReadClipboard() : mPrivateClipboard; }

void Input::SetClipboard(std::string text) {
  if (mHost) {
    mHost->WriteClipboard(text);
  } else {
    // Written only while there is no host, so text copied through a host does not turn up here
    // later.
    mPrivateClipboard = std::move(text);
  }
}

void Input::QueueTouchDown(int fingerId, Vector2 position) {
  mQueue.emplace_back(Touch{fingerId, TouchPhase::Began, position});
}
void Input::QueueTouchMove(int fingerId, Vector2 position) {
  mQueue.emplace_back(Touch{fingerId, TouchPhase::Moved, position});
}
void Input::QueueTouchUp(int fingerId, Vector2 position) {
  mQueue.emplace_back(Touch{fingerId, TouchPhase::Ended, position});
}
void Input::QueueCancelTouches() { mQueue.emplace_back(CancelTouches{}); }
void Input::QueueWheel(Vector2 position, Vector2 notches) { mQueue.emplace_back(Wheel{position, notches}); }
void Input::QueueBackKey(bool held) { mQueue.emplace_back(BackKey{held}); }
void Input::QueueText(std::string text) { mQueue.emplace_back(TextEvent{TextEvent::Kind::Text, std::move(text)}); }
void Input::QueueComposition(std::string text) {
  mQueue.emplace_back(TextEvent{TextEvent::Kind::Composition, std::move(text)});
}
void Input::QueueEditKey(EditKey key, bool shift) {
  mQueue.emplace_back(TextEvent{TextEvent::Kind::Key, {}, key, shift});
}
void Input::QueuePause(int frames) { mQueue.emplace_back(Pause{frames}); }

void Input::QueueTap(Vector2 position) {
  // Both events may be queued in one frame: the lift finds the touch still Began and waits for the
  // next.
  QueueTouchDown(kMouseFinger, position);
  QueueTouchUp(kMouseFinger, position);
}

void Input::QueueDrag(Vector2 from, Vector2 to, int frames, int restFrames) {
  QueueTouchDown(kMouseFinger, from);
  // With 4 frames the finger goes to 0.25, 0.5, 0.75 and 1 of the way, so the last step lands on
  // `to`. With 0 frames the loop is skipped, nothing is divided by zero, and the lift carries the
  // whole jump.
  for (int step = 1; step <= frames; ++step) {
    QueuePause();
    QueueTouchMove(kMouseFinger, Lerp(from, to, static_cast<float>(step) / static_cast<float>(frames)));
  }
  // The 1 takes the lift to the frame after the last move; with a restFrames of 2 the finger is
  // Stationary for two frames and lifts in the third.
  QueuePause(1 + restFrames);
  QueueTouchUp(kMouseFinger, to);
}

void Input::QueueBackKeyPress() {
  QueueBackKey(true);
  QueueBackKey(false);
}

void Input::Run(Phase phase) {
  if (phase != Phase::Input) return;
  BeginFrame();
  // Popped only once it has been applied. The event is passed by reference because a Pause counts
  // down in place while it waits.
  while (!mQueue.empty() && std::visit([this](auto& event) { return Apply(event); }, mQueue.front())) {
    mQueue.pop_front();
  }
  const bool active =
      !mTouches.empty() || mWheelDelta != Vector2(0) || mBackKeyHeld || mBackKeyChanged || !mTextEvents.empty();
  if (active) mActivity.Emit();
}

bool Input::isBlocked() const { return Time::realTime() < mBlockedUntil; }

void Input::BeginFrame() {
  // Lifted touches have been listed for one frame by now. They must go before the loop below,
  // which would otherwise make them Stationary and so down again.
  std::erase_if(mTouches, [](const Touch& touch) { return !touch.isDown(); });
  for (Touch& touch : mTouches) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {0, 0};
  }
  mTextEvents.clear();
  mWheelDelta = {0, 0};
  mBackKeyChanged = false;
}

bool Input::Apply(const Touch& event) {
  const auto touch = std::ranges::find(mTouches, event.fingerId, &Touch::fingerId);
  if (touch == mTouches.end()) {
    // A press that is blocked is dropped, not delayed. The rest of its gesture then finds no touch
    // and is dropped as well, even if the block ends in between.
    if (event.phase == TouchPhase::Began && !isBlocked()) mTouches.push_back(event);
    return true;
  }
  // Stationary means that nothing has happened to this finger in this frame. Moves may follow
  // moves, since they add up; anything else waits, so that readers see each phase for a frame.
  const bool movesOn = touch->phase == TouchPhase::Moved && event.phase == TouchPhase::Moved;
  if (touch->phase != TouchPhase::Stationary && !movesOn) return false;
  if (event.phase == TouchPhase::Began) {
    // The finger's lift was lost: end the old touch first.
    touch->phase = TouchPhase::Canceled;
    // The press stays queued; by the next frame the canceled touch is erased and the press starts
    // a new one.
    return false;
  }
  // A move to the same place leaves the touch Stationary.
  if (event.phase == TouchPhase::Moved && event.position == touch->position) return true;
  touch->phase = event.phase;
  // Must come before the position is overwritten. Moves from x = 10 to 13 and then 17 in one frame
  // give a delta of 7.
  touch->deltaPosition += event.position - touch->position;
  touch->position = event.position;
  return true;
}

bool Input::Apply(CancelTouches) {
  // A touch that began in this frame is seen as Began first and canceled in the next.
  if (std::ranges::any_of(mTouches, [](const Touch& touch) { return touch.phase == TouchPhase::Began; })) return false;
  for (Touch& touch : mTouches) {
    if (touch.isDown()) touch.phase = TouchPhase::Canceled;
  }
  return true;
}

bool Input::Apply(const Wheel& event) {
  mWheelPosition = event.position;
  mWheelDelta += event.notches;
  return true;
}

bool Input::Apply(BackKey event) {
  // Repeats of the current state are dropped. A block stops presses but lets the release of a held
  // key through; the release of a blocked press is dropped as a repeat.
  if (event.held == mBackKeyHeld || (event.held && isBlocked())) return true;
  // A second change waits, or a quick press and release would cancel out before backKeyPressed()
  // could show it.
  if (mBackKeyChanged) return false;
  mBackKeyHeld = event.held;
  mBackKeyChanged = true;
  return true;
}

bool Input::Apply(TextEvent& event) {
  mTextEvents.push_back(std::move(event));
  return true;
}

// A pause of 2 reads 2, then 1, and holds the queue both times; in the third frame it reads 0 and
// is popped.
bool Input::Apply(Pause& event) { return event.frames-- <= 0; }

void WakeOnInput(Component& component) {
  Input::Get().activity().Add(&component, [&component] { WakeUpdates(component); });
}

}  // namespace jorvel
