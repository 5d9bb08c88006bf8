#include "game/master/collection/character_datas.h"

#include "game/core/text/text_extensions.h"
#include "game/master/master_text.h"

namespace jorvel {

std::string CharacterData::CharacterNameKey() const { return fmt::format("CHARACTER_NAME_{:03}", character_id); }
std::string CharacterData::CharacterDescKey() const { return fmt::format("CHARACTER_DESC_{:03}", character_id); }
std::string CharacterData::LocalizedCharacterName() const { return MasterText::Wording(CharacterNameKey()); }

// A Japanese line may break between any two characters, so a space there holds together what it sets apart; an English
// line breaks only at its spaces, which stay.
std::string CharacterData::LocalizedCharacterDesc() const {
  std::string desc = MasterText::Wording(CharacterDescKey());
  return MasterText::IsJapanese() ? ConvertNoBreakSpace(desc) : desc;
}

void CharacterData::Describe(ArrayFields<CharacterData>& f) {
  f("character_id", &CharacterData::character_id);
  f("acquire_cityid", &CharacterData::acquire_cityid);
  f("acquire_stageorderid", &CharacterData::acquire_stageorderid);
  f("acquire_timezone", &CharacterData::acquire_timezone);
  f("friend_frame_id", &CharacterData::friend_frame_id);
  f("crayon_color_hex", &CharacterData::crayon_color_hex);
  f("sorting_order", &CharacterData::sorting_order);
}

void CharacterDatas::Describe(ArrayFields<CharacterDatas>& f) {
  f("version", &CharacterDatas::version);
  f("datas", &CharacterDatas::datas);
}

}  // namespace jorvel
