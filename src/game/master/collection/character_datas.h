// The story characters who become the player's friends.
#pragma once

#include "engine/codec/record.h"
#include "game/city/time_zone.h"

namespace jorvel {

struct CharacterData {
  int32_t character_id = 0;
  // The stage whose clear makes the character a friend.
  int32_t acquire_cityid = 0;
  int32_t acquire_stageorderid = 0;
  int32_t acquire_timezone = 0;
  int32_t friend_frame_id = 0;
  // 0xRRGGBB.
  uint32_t crayon_color_hex = 0;
  int32_t sorting_order = 0;

  Define::City::TimeZone AcquireTimeZone() const { return static_cast<Define::City::TimeZone>(acquire_timezone); }
  std::string CharacterNameKey() const;
  std::string CharacterDescKey() const;
  std::string LocalizedCharacterName() const;
  std::string LocalizedCharacterDesc() const;

  static void Describe(ArrayFields<CharacterData>& f);
};

struct CharacterDatas {
  int32_t version = 0;
  OrderedMap<int32_t, CharacterData> datas;

  static void Describe(ArrayFields<CharacterDatas>& f);
};

}  // namespace jorvel
