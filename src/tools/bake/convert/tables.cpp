/*
 * Turns YAML tables into text assets that hold a typed record as MessagePack. ConvertTables hands
 * the files of a folder to AddTable, with the file's base name as the address. AddTable cuts the
 * trailing digits off the address to find a row of kTableKinds, and that row's encoder reads the
 * YAML into its record type and serializes it. The bytes go to Baking under the full address,
 * number included.
 */
#include <fmt/format.h>

#include "engine/prefab/resources.h"
#include "game/events/present_carnival_data.h"
#include "game/master/collection/ar_decoration_datas.h"
#include "game/master/collection/character_datas.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/collection/country_datas.h"
#include "game/master/mission_datas.h"
#include "game/master/network_error_datas.h"
#include "game/master/shop/orvo_engine_datas.h"
#include "game/master/shop/reward_datas.h"
#include "game/master/shop/sale_setting_datas.h"
#include "game/master/shop/shop_item_datas.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/master/stages/stage_datas.h"
#include "game/master/story_datas.h"
#include "game/puzzle/board_parameter_data.h"
#include "game/save/files/crypt_utils.h"
#include "tools/bake/convert/converters.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

template <class Record>
Bytes Plain(const Value& source) {
  return ToMessagePack(FromValue<Record>(source));
}

// Compression comes before the cipher, since enciphered bytes hardly compress. A reader has to
// undo the two in the opposite order.
template <class Record>
Bytes Enciphered(const Value& source) {
  return CryptUtils::EncryptRJ128(ToLz4MessagePack(FromValue<Record>(source)));
}

struct TableKind {
  // The address, without the number that it may end in.
  std::string_view family;
  // A plain function pointer, so that encoders for different records fit in one constexpr table.
  Bytes (*encode)(const Value& source);
};

// Rows are matched by the whole family name, so StageData does not catch CityStageData, and the
// order of the rows does not matter. Only digits are cut from an address, so EventMissionData_
// keeps its underscore here.
constexpr TableKind kTableKinds[] = {
    {"ARDecorationData", Plain<ARDecorationDatas>},
    {"BoardParamterData", Enciphered<BoardParameterData>},
    {"CharacterData", Plain<CharacterDatas>},
    {"CityData", Plain<CityDatas>},
    {"CityStageData", Plain<StageDatas>},
    {"CountryData", Plain<CountryDatas>},
    {"DailyMissionData", Plain<MissionDatas>},
    {"EventMissionData_", Plain<MissionDatas>},
    {"JorvelRankingRewardData", Plain<JorvelRankingRewardDatas>},
    {"JorvelStarTrunkData", Plain<StarTrunkDatas>},
    {"MissionData", Plain<MissionDatas>},
    {"NetworkErrorData", Plain<NetworkErrorDatas>},
    {"OrvoEngineData", Plain<OrvoEngineDatas>},
    {"PartnerData", Plain<PartnerDatas>},
    {"PhotoFrameData", Plain<PhotoFrameDatas>},
    {"PlayerCountryData", Plain<PlayerCountryDatas>},
    {"PlayerIconData", Plain<PlayerIconDatas>},
    {"PresentCarnivalData", Plain<PresentCarnivalData>},
    {"RootBoxData", Plain<RootBoxDatas>},
    {"SaleSettingDataEN", Plain<SaleSettingDatas>},
    {"SaleSettingDataJP", Plain<SaleSettingDatas>},
    {"SDMissionData", Plain<MissionDatas>},
    {"ShopData", Plain<ShopItemDatas>},
    {"SPBonus", Plain<StarTrunkDatas>},
    {"StageData", Enciphered<PuzzleStageData>},
    {"StageOptionData", Plain<StageOptionDatas>},
    {"StarTrunkData", Plain<StarTrunkDatas>},
    {"StoryData", Plain<TalkDatas>},
    {"StoryDemoData", Plain<StoryDemoDatas>},
};

}  // namespace

void AddTable(Baking& baking, const std::string& address, const Value& record, const SourceFile& file) {
  // Checked first, so that a misnamed file is reported as an unknown key and not as an unknown
  // record.
  if (AddressableKeyHelper::ConvertFromAddress(address) == kNoKey) {
    throw ValueError(fmt::format("there is no key {} in content/keys", address));
  }
  // EventMissionData_12 gives EventMissionData_, and StoryData stays whole. For a name of digits
  // alone, npos + 1 wraps to 0, so the family is empty and no row matches.
  const std::string family = address.substr(0, address.find_last_not_of("0123456789") + 1);
  const auto* kind = std::ranges::find(kTableKinds, family, &TableKind::family);
  if (kind == std::end(kTableKinds)) throw ValueError(fmt::format("the baker knows no record for {}", address));
  baking.Add(TextAsset::kKind, address, kind->encode(record), file.path);
}

void ConvertTables(Baking& baking, std::string_view folder) {
  baking.ForEachFile(folder, ".yaml",
                     [&](const SourceFile& file) { AddTable(baking, file.baseName(), ReadYamlFile(file.path), file); });
}

}  // namespace jorvel
