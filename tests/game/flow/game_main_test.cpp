/*
 * Checks, from an idle launch, which local notifications are posted while the game is paused, and
 * what an orderly quit does before the engine ends. Both are read from the local device, which
 * records the notifications and the opened pages.
 */
#include "game/save/items/item.h"
#include "platform/device/local_device.h"
#include "support/launch_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;

class GameMainTest : public LaunchTest {
 protected:
  GameMainTest() { LaunchIdle(); }

  // The reminders are read between the pause and the resume, and the engine runs again before the
  // ids are returned, so the caller can play on.
  static std::vector<int> RemindersWhileAway() {
    Engine::Current().SetPaused(true);
    std::vector<int> ids;
    for (const LocalNotification& reminder : LocalDevice::Current().notifications) {
      EXPECT_FALSE(reminder.title.empty() || reminder.message.empty());
      ids.push_back(reminder.id);
    }
    Engine::Current().SetPaused(false);
    return ids;
  }
};

TEST_F(GameMainTest, RemindersSuitThePlayerAndOutliveASoftReboot) {
  EXPECT_THAT(RemindersWhileAway(), ElementsAre(4000, 4001, 4002, 4003, 4004, 4005));

  Play("goto Transition\nuntil state Debug");
  player().mLatestClearStageID = 1001060;
  // With a later stage cleared and one life spent, 1000 takes the place of 4000; the other five
  // stay.
  Data::UserData::Instance().mItem->SubLifeCount(1);
  EXPECT_THAT(RemindersWhileAway(), ElementsAre(1000, 4001, 4002, 4003, 4004, 4005));
}

TEST_F(GameMainTest, AnOrderlyQuitWaitsForTheLogOpensItsPageAndLeavesNoReminders) {
  GameMain::ApplicationQuit("https://example.org/update");
  GameMain::ApplicationQuit();
  Play("wait 0.4");
  EXPECT_FALSE(Engine::Current().quitRequested());
  Until([] { return Engine::Current().quitRequested(); });
  EXPECT_THAT(LocalDevice::Current().openedUrls, ElementsAre("https://example.org/update"));
  Engine::Current().NotifyQuit();
  EXPECT_THAT(LocalDevice::Current().notifications, testing::IsEmpty());
}

}  // namespace
}  // namespace jorvel
