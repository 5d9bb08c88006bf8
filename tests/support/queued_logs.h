// For tests of whatever reports to the action log: `EXPECT_EQ(QueuedLogs(KIND::enter).at(0)["type"], 3)`.
#pragma once

#include "game/save/player/action_log_saves.h"
#include "game/save/user_data.h"

namespace jorvel {

// The queued records of that kind, oldest first.
inline std::vector<Value> QueuedLogs(Define::ActionLog::KIND kind) {
  const Data::User::ActiionLogSaves& saves = *Data::UserData::Instance().mActionLogSaves;
  std::vector<Value> records;
  for (const auto* queue : {&saves.mActionLogCertaintySendList, &saves.mActionLogList}) {
    for (const auto& entry : *queue) {
      if (entry->kind == kind) records.push_back(entry->log);
    }
  }
  return records;
}

}  // namespace jorvel
