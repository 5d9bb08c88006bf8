/*
 * Checks the mode changes that photo mode's parts share, using a part whose entry into Focus can
 * be held open. ChangeMode works only while the gate is open; it then publishes the exit, empties
 * the mode-bound bag, publishes the enter and runs the new mode's routine, which opens the gate
 * again. The fixture records both streams in one list, so tests can compare their order.
 */
#include "game/photo/photogram_object.h"

#include "support/engine_test.h"

namespace jorvel {
namespace {

using Mode = PhotogramObject::StateMode;
using testing::ElementsAre;

// A part whose Focus routine stays busy until released; every other mode keeps the default.
struct Part : PhotogramObject {
  using PhotogramObject::IsStability;
  using PhotogramObject::OnStateEnter;
  using PhotogramObject::OnStateExit;
  using PhotogramObject::SetCanChangeMode;
  using PhotogramObject::StateDisposable;

  // The gate stays closed until a stepped frame sees the released flag, so a test must both set it
  // and step.
  Task<> OnFocus_Enter() override {
    ++focusEntries;
    co_await WaitUntil([this] { return released; });
    SetCanChangeMode(true);
    SetStability();
  }

  int focusEntries = 0;
  bool released = false;
};

class PhotogramObjectTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    mPart->OnStateEnter().Subscribe([this](Mode mode) { mEvents.push_back("enter " + Name(mode)); });
    mPart->OnStateExit().Subscribe([this](Mode mode) { mEvents.push_back("exit " + Name(mode)); });
  }

  static std::string Name(Mode mode) { return std::to_string(static_cast<int>(mode)); }

  Ref<Part> mPart = Make<Part>();
  std::vector<std::string> mEvents;
};

TEST_F(PhotogramObjectTest, AClosedGateRefusesAChangeAndPublishesNothing) {
  // A new part starts with its gate closed and refuses changes until SetCanChangeMode(true).
  EXPECT_TRUE(mPart->IsBusy());
  EXPECT_FALSE(mPart->ChangeMode(Mode::Sleep));
  EXPECT_EQ(mPart->Mode(), Mode{});
  EXPECT_TRUE(mEvents.empty());

  mPart->SetCanChangeMode(true);
  EXPECT_TRUE(mPart->ChangeMode(Mode::Focus));
  // No frame has been stepped yet: the routine starts within ChangeMode itself.
  EXPECT_EQ(mPart->focusEntries, 1);
  EXPECT_EQ(mPart->PrevMode(), Mode{});
  const Subscription held = Subscription::Begin();
  mPart->StateDisposable() += held;

  // Still entering Focus: the change is refused, and what lives in Focus stays.
  EXPECT_FALSE(mPart->ChangeMode(Mode::Photographing));
  StepFrames();
  EXPECT_FALSE(mPart->ChangeMode(Mode::Photographing));
  EXPECT_EQ(mPart->Mode(), Mode::Focus);
  EXPECT_TRUE(held.IsActive());
  EXPECT_FALSE(mPart->IsStability());
  // Mode 0 is the initial one and 2 is Focus. The two refused changes have added nothing to this
  // single pair.
  EXPECT_THAT(mEvents, ElementsAre("exit 0", "enter 2"));

  mPart->released = true;
  StepFrames();
  EXPECT_FALSE(mPart->IsBusy());
  EXPECT_TRUE(mPart->IsStability());
  EXPECT_TRUE(mPart->ChangeMode(Mode::Photographing));
  EXPECT_EQ(mPart->PrevMode(), Mode::Focus);
  EXPECT_FALSE(held.IsActive());
  // A default routine opens the gate before the change returns.
  EXPECT_TRUE(mPart->CanChangeMode());
}

TEST_F(PhotogramObjectTest, TheModeBoundBagIsEmptiedBetweenTheExitAndTheEnter) {
  mPart->SetCanChangeMode(true);
  ASSERT_TRUE(mPart->ChangeMode(Mode::Sleep));
  for (const Mode mode : {Mode::Sleep, Mode::StoreAlbum}) {
    // The subscription records the moment it ends.
    mPart->StateDisposable() += Subscription::OnDispose([this] { mEvents.push_back("bag emptied"); });
    // Drops the events of the change before, so that the list holds just those of the next one.
    mEvents.clear();
    ASSERT_TRUE(mPart->ChangeMode(mode));
    // PrevMode is read after the change, so it is the mode just left. Emptying the bag before the
    // enter keeps what a handler adds for the new mode from being ended at once.
    EXPECT_THAT(mEvents, ElementsAre("exit " + Name(mPart->PrevMode()), "bag emptied", "enter " + Name(mode)));
  }
  // The same mode entered again counts as a change.
  EXPECT_EQ(mPart->PrevMode(), Mode::Sleep);
  EXPECT_EQ(mPart->Mode(), Mode::StoreAlbum);
}

TEST_F(PhotogramObjectTest, DestructionCompletesBothStreamsAndEndsTheModeBoundBag) {
  int completed = 0;
  mPart->OnStateEnter().Subscribe(nullptr, [] {}, [&] { ++completed; });
  mPart->OnStateExit().Subscribe(nullptr, [] {}, [&] { ++completed; });
  mPart->SetCanChangeMode(true);
  mPart->ChangeMode(Mode::Sleep);
  const Subscription held = Subscription::Begin();
  mPart->StateDisposable() += held;

  mPart->sceneObject().Destroy();
  StepFrames();
  // One completion for each stream.
  EXPECT_EQ(completed, 2);
  EXPECT_FALSE(held.IsActive());
}

}  // namespace
}  // namespace jorvel
