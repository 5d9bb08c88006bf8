// The AR kinds as the server reads them: long maps whose own members come first.
#include "engine/codec/message_pack.h"
#include "game/actionlog/action_log_manager.h"
#include "game/save/player/action_log_saves.h"
#include "support/game_test.h"

namespace jorvel {
namespace {

using ActionLogARRecordsTest = GameTest;

// Clears the queue first, so that the record at 0 is the one that send has just added.
Bytes QueuedBytes(const std::function<void()>& send) {
  Data::User::ActiionLogSaves& saves = *Data::UserData::Instance().mActionLogSaves;
  saves.InitWork();
  send();
  return ValueToMessagePack(saves.mActionLogList.at(0)->log);
}

// 0xDE opens a MessagePack map whose count takes two bytes, high byte first; the short form ends
// at 15 entries. Each count is the kind's own members and the 22 common ones: 3 + 22 = 25 for
// ar_menu.
TEST_F(ActionLogARRecordsTest, EachIsASixteenBitMapWithItsOwnMembersFirst) {
  struct Case {
    std::function<void()> send;
    uint8_t entries;
  };
  const std::vector<Case> cases{
      {[] { ActionLogManager::Send_ar_load({}, false); }, 27},
      {[] { ActionLogManager::Send_ar_open({}, false); }, 29},
      {[] { ActionLogManager::Send_ar_menu({}, false); }, 25},
      {[] { ActionLogManager::Send_ar_snap_step({}, false); }, 25},
      {[] { ActionLogManager::Send_ar_snap_finish({}, false); }, 27},
  };
  for (const Case& each : cases) {
    const Bytes bytes = QueuedBytes(each.send);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xDE);
    EXPECT_EQ(bytes[1], 0x00);
    EXPECT_EQ(bytes[2], each.entries);
  }
  const Bytes menu = QueuedBytes([] { ActionLogManager::Send_ar_menu({}, false); });
  // 0x19 is the 25 entries, 0xA4 a text of 4 bytes, and the last 0x00 the value of type.
  const Bytes start{0xDE, 0x00, 0x19, 0xA4, 't', 'y', 'p', 'e', 0x00};
  EXPECT_TRUE(std::equal(start.begin(), start.end(), menu.begin()));
}

// Members are matched by name: type has no counterpart, so its 4 is dropped, and step, which the
// bytes lack, stays 0.
TEST_F(ActionLogARRecordsTest, AMenuRecordReadAsASnapshotStepKeepsAllButItsType) {
  const Bytes menu = QueuedBytes(
      [] { ActionLogManager::Send_ar_menu({.type = 4, .type_total_count = 7, .type_today_count = 2}, false); });
  const auto step = FromMessagePack<ActionLog::ActionLog_ar_snap_step>(menu);
  EXPECT_EQ(step.step, 0);
  EXPECT_EQ(step.type_total_count, 7);
  EXPECT_EQ(step.type_today_count, 2);
}

}  // namespace
}  // namespace jorvel
