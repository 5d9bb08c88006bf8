/*
 * Converts story scripts to and from MessagePack bytes, and lists the stored fields of the scripts
 * and of the table that places scenes at stages.
 */
#include "game/master/story_datas.h"

#include "game/master/master_tables.h"

namespace jorvel {

Bytes TalkDatas::Serialize(const TalkDatas& script) { return ToMessagePack(script); }

TalkDatas TalkDatas::Deserialize(ByteSpan bytes) {
  const auto script = DecodeMasterTable<TalkDatas>("A story script", bytes);
  // The fallback has version 0 and no lines, so a caller cannot tell undecodable bytes from a
  // script that is really empty.
  return script ? std::move(*script) : TalkDatas();
}

void StoryDemoDatas::Describe(ArrayFields<StoryDemoDatas>& f) {
  f("version", &StoryDemoDatas::version);
  f("datas", &StoryDemoDatas::datas);
}

void StoryDemoDatas::StoryDemoData::Describe(ArrayFields<StoryDemoData>& f) {
  f("uniqueid", &StoryDemoData::uniqueid);
  f("storyid", &StoryDemoData::storyid);
  f("cityid", &StoryDemoData::cityid);
  f("timezone", &StoryDemoData::timezone);
  f("stageorderid", &StoryDemoData::stageorderid);
  f("timing", &StoryDemoData::timing);
  f("playiconcharaid", &StoryDemoData::playiconcharaid);
}

void TalkDatas::Describe(MapFields<TalkDatas>& f) {
  f("version", &TalkDatas::version);
  f("datas", &TalkDatas::datas);
}

void TalkDatas::TalkData::Describe(MapFields<TalkData>& f) {
  f("command", &TalkData::command);
  // A line made in code starts with eight empty strings here, so indices 0 to 7 can be used until
  // the vector is replaced.
  f("parameters", &TalkData::parameters);
}

}  // namespace jorvel
