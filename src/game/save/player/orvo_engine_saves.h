// The memory of the puzzle assist, which helps a player who keeps losing. The puzzle keeps both members.
#pragma once

#include "engine/codec/record.h"

namespace jorvel::Data::User {

class OrvoEngineSaves {
 public:
  // This file is not compressed.
  static Bytes Serialize(const OrvoEngineSaves& saves) { return ToMessagePack(saves); }
  static OrvoEngineSaves Deserialize(ByteSpan bytes) { return FromMessagePack<OrvoEngineSaves>(bytes); }

  static void Describe(ArrayFields<OrvoEngineSaves>& f) {
    f.NeverBlank();
    f("mNo1ConsecutiveLoseCount", &OrvoEngineSaves::mNo1ConsecutiveLoseCount);
    f("mNo1LastExecuteTime", &OrvoEngineSaves::mNo1LastExecuteTime);
  }

  // Losses since the assist last acted, or the player last won.
  int32_t mNo1ConsecutiveLoseCount = 0;
  DateTime mNo1LastExecuteTime;
};

}  // namespace jorvel::Data::User
