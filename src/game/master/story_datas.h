// Which story scene plays at which stage, and the script of one scene.
#pragma once

#include "engine/codec/record.h"

namespace jorvel {

struct StoryDemoDatas {
  struct StoryDemoData {
    // What the save remembers the scene by.
    int32_t uniqueid = 0;
    // The script that is played.
    int32_t storyid = 0;
    int32_t cityid = 0;
    int32_t timezone = 0;
    int32_t stageorderid = 0;
    // A Direction2: before the stage or after it.
    int32_t timing = 0;
    int32_t playiconcharaid = 0;

    static void Describe(ArrayFields<StoryDemoData>& f);
  };

  int32_t version = 0;
  OrderedMap<int32_t, StoryDemoData> datas;

  static void Describe(ArrayFields<StoryDemoDatas>& f);
};

struct TalkDatas {
  struct TalkData {
    std::string command;
    std::vector<std::string> parameters = std::vector<std::string>(8);

    static void Describe(MapFields<TalkData>& f);
  };

  int32_t version = 0;
  std::vector<TalkData> datas;

  static Bytes Serialize(const TalkDatas& script);
  // Bytes that are no script give an empty one.
  static TalkDatas Deserialize(ByteSpan bytes);

  static void Describe(MapFields<TalkDatas>& f);
};

}  // namespace jorvel
