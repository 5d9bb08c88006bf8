/*
 * Builds wording keys from item ids, looks names up by them, and lists the fields by which the
 * three tables are read. A name is looked up at each call, not kept in the row, so it follows the
 * wording in force. Icons and frames share a fallback step that partners do not have.
 */
#include "game/master/collection/collection_datas.h"

#include <fmt/format.h>

#include "game/master/master_text.h"

namespace jorvel {
namespace {

// An empty text counts as missing, and only then is the second key looked up. If icon 30012 has no
// wording, PLAYERICON_30012 gives an empty text and the name of PLAYERICON_30000 is returned.
std::string WordingOr(std::string_view key, std::string_view fallbackKey) {
  std::string text = MasterText::Wording(key);
  return text.empty() ? MasterText::Wording(fallbackKey) : text;
}

}  // namespace

// The id is written without padding, so 7 gives PARTNER_7.
std::string PartnerDatas::PartnerData::KeyName() const { return fmt::format("PARTNER_{}", id); }
std::string PartnerDatas::PartnerData::LocalizedName() const { return MasterText::Wording(KeyName()); }

std::string PlayerIconDatas::PlayerIconData::KeyName() const { return fmt::format("PLAYERICON_{}", id); }
std::string PlayerIconDatas::PlayerIconData::LocalizedName() const { return WordingOr(KeyName(), "PLAYERICON_30000"); }

std::string PhotoFrameDatas::PhotoFrameData::KeyName() const { return fmt::format("PHOTOFRAME_{}", id); }
std::string PhotoFrameDatas::PhotoFrameData::LocalizedName() const { return WordingOr(KeyName(), "PHOTOFRAME_40000"); }

void PartnerDatas::Describe(MapFields<PartnerDatas>& f) {
  f("version", &PartnerDatas::version);
  f("datas", &PartnerDatas::datas);
}

void PartnerDatas::PartnerData::Describe(MapFields<PartnerData>& f) {
  f("id", &PartnerData::id);
  f("areaid", &PartnerData::areaid);
  f("countryid", &PartnerData::countryid);
  f("showid", &PartnerData::showid);
}

void PlayerIconDatas::Describe(MapFields<PlayerIconDatas>& f) {
  f("version", &PlayerIconDatas::version);
  f("datas", &PlayerIconDatas::datas);
}

void PlayerIconDatas::PlayerIconData::Describe(MapFields<PlayerIconData>& f) {
  f("id", &PlayerIconData::id);
  f("showid", &PlayerIconData::showid);
  f("boxgachaid", &PlayerIconData::boxgachaid);
}

void PhotoFrameDatas::Describe(MapFields<PhotoFrameDatas>& f) {
  f("version", &PhotoFrameDatas::version);
  f("datas", &PhotoFrameDatas::datas);
}

void PhotoFrameDatas::PhotoFrameData::Describe(MapFields<PhotoFrameData>& f) {
  f("id", &PhotoFrameData::id);
  f("boxgachaid", &PhotoFrameData::boxgachaid);
}

}  // namespace jorvel
