// The components that every screen has rest while nothing happens, and are woken by what concerns them.
#include "engine/input/input.h"
#include "game/actionlog/action_log_manager.h"
#include "support/awake.h"
#include "support/launch_test.h"

namespace jorvel {
namespace {

class RestingTest : public LaunchTest {
 protected:
  // Each test starts a second after an idle launch, so that what the launch itself set going is
  // not mistaken for a component that fails to rest.
  RestingTest() {
    LaunchIdle();
    Play("wait 1");
  }

  // Returns names rather than a yes or no, so that a failed IsEmpty prints which components were
  // still awake.
  static std::vector<std::string> BusyOfTheShared() {
    std::vector<std::string> busy;
    for (const char* name :
         {"GameMain", "GameStateManager", "GameStateDebug", "PopupManager", "ActionLogManager", "ConnectingPanel"}) {
      if (IsAwake(name)) busy.emplace_back(name);
    }
    return busy;
  }
};

TEST_F(RestingTest, AnIdleScreenLeavesTheSharedComponentsAtRest) { EXPECT_THAT(BusyOfTheShared(), testing::IsEmpty()); }

TEST_F(RestingTest, TheInputWakesWhatReadsItInTheFrameItComes) {
  GameMain& game = GameMain::Instance();
  Input::Get().QueueTouchDown(Input::kMouseFinger, {100, 100});
  // Barely longer than a sixtieth of a second, so a touch noticed late fails the test.
  Play("wait 0.02");
  EXPECT_TRUE(game.mTouchCnd);
  Input::Get().QueueTouchUp(Input::kMouseFinger, {100, 100});
  Play("wait 0.02");
  EXPECT_FALSE(game.mTouchCnd);

  // The key is queued once, before the first of up to three short steps; the trigger is read after
  // each, and the loop ends at the first that shows it, before a further step could clear it.
  bool heard = false;
  for (int frame = 0; frame < 3 && !heard; ++frame) {
    if (frame == 0) Input::Get().QueueBackKeyPress();
    Play("wait 0.016");
    heard = game.BackKeyTrgStoryDemo();
  }
  EXPECT_TRUE(heard);
  Play("wait 0.1");
  EXPECT_THAT(BusyOfTheShared(), testing::IsEmpty());
}

TEST_F(RestingTest, ARecordWakesTheLogToSaveItAndAskingForAStateWakesTheManager) {
  ActionLogManager::Instance().SendLog(Define::ActionLog::KIND::installs, Value::Map{}, false, false);
  // No Play has run since SendLog, so the call itself must have woken the manager.
  EXPECT_TRUE(IsAwake("ActionLogManager"));
  Play("wait 0.02");
  EXPECT_FALSE(IsAwake("ActionLogManager"));

  states().SetNextGameState(StateType::Transition);
  EXPECT_TRUE(IsAwake("GameStateManager"));
  // The requested Transition leads on to Debug; rest is expected a second after that.
  Play("until state Debug\nwait 1");
  EXPECT_THAT(BusyOfTheShared(), testing::IsEmpty());
}

}  // namespace
}  // namespace jorvel
