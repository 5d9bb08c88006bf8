// What the player's hands do. The window (or the driver, or a test) queues raw events at any time; they take effect
// only in Phase::Input, so everything read here holds still for a whole frame.
// The mouse is one more finger. Positions are screen pixels from the lower left corner.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/async/event.h"
#include "engine/base/math.h"
#include "engine/scene/engine.h"

namespace jorvel {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position{0};
  Vector2 deltaPosition{0};

  bool isDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

enum class EditKey { Enter, Backspace, Delete, Left, Right, Up, Down, Home, End, SelectAll, Copy, Cut, Paste };

// One thing typed into an input field.
struct TextEvent {
  enum class Kind {
    Text,         // `text` was committed
    Composition,  // `text` is what the input method is composing now; empty when it stops
    Key,
  };

  Kind kind = Kind::Text;
  std::string text;
  EditKey key = EditKey::Enter;
  bool shift = false;
};

// What input fields need of the window.
class TextInputHost {
 public:
  virtual ~TextInputHost() = default;

  // `caret` is in screen pixels; the input method puts its candidates beside it. Called again when it moves.
  virtual void StartTextInput(Rect caret) = 0;
  virtual void StopTextInput() = 0;
  virtual std::string ReadClipboard() = 0;
  virtual void WriteClipboard(const std::string& text) = 0;
};

class Component;

class Input : public System {
 public:
  static constexpr int kMouseFinger = 0;
  // One notch of the wheel counts as two fingers spreading by this much.
  static constexpr float kPinchPixelsPerNotch = 20;

  static Input& Get() { return Engine::Get<Input>(); }

  Input();

  // This frame's fingers, oldest first. A finger that lifted is listed once more, as Ended or Canceled.
  std::span<const Touch> touches() const { return mTouches; }
  int touchCount() const { return static_cast<int>(mTouches.size()); }

  // Notches turned in this frame: y is positive away from the player, x to the right.
  Vector2 wheelDelta() const { return mWheelDelta; }
  Vector2 wheelPosition() const { return mWheelPosition; }
  // The wheel read as a pinch, for screens that zoom: pixels by which two fingers would have spread in this frame.
  float wheelPinch() const { return mWheelDelta.y * kPinchPixelsPerNotch; }

  bool backKeyHeld() const { return mBackKeyHeld; }
  bool backKeyPressed() const { return mBackKeyHeld && mBackKeyChanged; }

  std::span<const TextEvent> textEvents() const { return mTextEvents; }
  void StartTextInput(Rect caret);
  void StopTextInput();
  bool textInputActive() const { return mTextInputActive; }
  // Without a host the clipboard is private to this engine.
  std::string clipboard() const;
  void SetClipboard(std::string text);
  // The host must clear this before it dies.
  void SetTextInputHost(TextInputHost* host) { mHost = host; }

  // Until that real time, no new touch or back key press begins.
  void BlockUntil(double realTime) { mBlockedUntil = realTime; }
  bool isBlocked() const;

  // Raw events. A finger does one thing a frame (begin, move or end), as does the back key; what follows waits, so a
  // click within one frame is spread over two. Events for a finger that is not down are dropped.
  void QueueTouchDown(int fingerId, Vector2 position);
  void QueueTouchMove(int fingerId, Vector2 position);
  void QueueTouchUp(int fingerId, Vector2 position);
  // Takes every finger away without a click, as when the window loses them.
  void QueueCancelTouches();
  void QueueWheel(Vector2 position, Vector2 notches);
  void QueueBackKey(bool held);
  void QueueText(std::string text);
  void QueueComposition(std::string text);
  void QueueEditKey(EditKey key, bool shift = false);
  // Holds back what is queued after it for that many frames.
  void QueuePause(int frames = 1);

  // Whole gestures, for the driver and tests. They are over once `isIdle()`.
  void QueueTap(Vector2 position);
  // Moves in `frames` even steps, then rests for `restFrames` before lifting.
  void QueueDrag(Vector2 from, Vector2 to, int frames = 12, int restFrames = 0);
  void QueueBackKeyPress();
  // Nothing is queued and no finger is listed.
  bool isIdle() const { return mQueue.empty() && mTouches.empty(); }
  // Sent in the input phase of each frame in which a finger is listed, the wheel turns, the back key is held or
  // changes, or text arrives: what wakes a component that follows the player's hands and rests between their moves.
  Event<>& activity() { return mActivity; }

  void Run(Phase phase) override;

 private:
  struct CancelTouches {};
  struct Wheel {
    Vector2 position;
    Vector2 notches;
  };
  struct BackKey {
    bool held;
  };
  struct Pause {
    int frames;
  };
  using RawEvent = std::variant<Touch, CancelTouches, Wheel, BackKey, TextEvent, Pause>;

  void BeginFrame();
  // Each returns false when the event has to wait for the next frame.
  bool Apply(const Touch& event);
  bool Apply(CancelTouches);
  bool Apply(const Wheel& event);
  bool Apply(BackKey event);
  bool Apply(TextEvent& event);
  bool Apply(Pause& event);

  std::deque<RawEvent> mQueue;
  std::vector<Touch> mTouches;
  std::vector<TextEvent> mTextEvents;
  Vector2 mWheelDelta{0};
  Vector2 mWheelPosition{0};
  double mBlockedUntil = 0;
  bool mBackKeyHeld = false;
  bool mBackKeyChanged = false;
  bool mTextInputActive = false;
  TextInputHost* mHost = nullptr;
  std::string mPrivateClipboard;
  Event<> mActivity;
};

// From now on, for as long as it lives, the component is woken (engine/scene/updates.h) in each frame that has
// something from the player's hands, in time for that frame's updates.
void WakeOnInput(Component& component);

}  // namespace jorvel
