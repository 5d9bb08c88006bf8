/*
 * Feeds touches, wheel, text and keys into the input queue and checks what each stepped frame
 * shows of them. Queued events change nothing until a frame is stepped, and a finger shows one
 * phase a frame, so a quick press and release takes several frames to play out.
 */
#include "engine/input/input.h"

#include "support/engine_test.h"

namespace jorvel {
namespace {

class InputTest : public EngineTest {
 protected:
  // The phases of the first finger, frame by frame, until the queue is empty.
  std::vector<TouchPhase> PlayOut() {
    std::vector<TouchPhase> phases;
    while (!input.isIdle()) {
      StepFrames();
      if (input.touchCount() > 0) phases.push_back(input.touches()[0].phase);
    }
    return phases;
  }

  Input& input = Input::Get();
};

using enum TouchPhase;

TEST_F(InputTest, ClicksWithinOneFrameAreSpreadOut) {
  input.QueueTap({5, 5});
  input.QueueTap({9, 9});
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(PlayOut(), (std::vector{Began, Ended, Began, Ended}));
}

TEST_F(InputTest, MovesOfOneFrameAddUpButNeverShiftThePress) {
  // A move for a finger that is not down leaves no trace. The two after the press wait a frame and
  // merge: from (10, 10) to (30, 15) gives a delta of (20, 5).
  input.QueueTouchMove(0, {1, 1});
  input.QueueTouchDown(0, {10, 10});
  input.QueueTouchMove(0, {20, 10});
  input.QueueTouchMove(0, {30, 15});
  StepFrames();
  EXPECT_EQ(input.touches()[0].position, Vector2(10, 10));
  StepFrames();
  EXPECT_EQ(input.touches()[0].deltaPosition, Vector2(20, 5));
  StepFrames();
  EXPECT_EQ(input.touches()[0].phase, Stationary);
  EXPECT_EQ(input.touches()[0].deltaPosition, Vector2(0));
}

TEST_F(InputTest, LostFingersAreCancelled) {
  input.QueueTouchDown(0, {1, 1});
  // A second press without a release cancels the first. The release queued after the cancelling
  // finds no finger down and adds no phase.
  input.QueueTouchDown(0, {2, 2});
  input.QueueCancelTouches();
  input.QueueTouchUp(0, {2, 2});
  EXPECT_EQ(PlayOut(), (std::vector{Began, Canceled, Began, Canceled}));
}

TEST_F(InputTest, KeysWheelAndTextLastOneFrame) {
  input.QueueWheel({3, 4}, {0, 1});
  input.QueueWheel({3, 4}, {0, 2});
  input.QueueText("a");
  input.QueueEditKey(EditKey::Backspace);
  input.QueueBackKeyPress();
  StepFrames();
  EXPECT_TRUE(input.backKeyPressed());
  EXPECT_EQ(input.wheelDelta(), Vector2(0, 3));
  ASSERT_EQ(input.textEvents().size(), 2u);
  EXPECT_EQ(input.textEvents()[1].key, EditKey::Backspace);
  StepFrames();
  EXPECT_FALSE(input.backKeyHeld());
  EXPECT_EQ(input.wheelPinch(), 0);
  EXPECT_TRUE(input.textEvents().empty());
}

}  // namespace
}  // namespace jorvel
