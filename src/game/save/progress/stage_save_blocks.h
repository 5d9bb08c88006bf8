// A "STAGES" block of the server backup: the results of five consecutive cities. It shares the live entries.
#pragma once

#include "game/save/progress/stage_saves.h"

namespace jorvel::Data::User {

struct ServerStageSaveBlock {
  static constexpr int CITYNUM = 5;

  int32_t version = 0;
  DateTime mSaveTimeStamp;
  std::string TagName;
  // By city id.
  OrderedMap<int32_t, StageSaves::StageSaveDict> mCityStageSaveDict;

  static std::string SerializeString(ServerStageSaveBlock& block);
  // Null for a text that is no such block.
  static std::shared_ptr<ServerStageSaveBlock> DeserializeFromString(std::string_view text);

  static void Describe(ArrayFields<ServerStageSaveBlock>& f);
};

}  // namespace jorvel::Data::User
