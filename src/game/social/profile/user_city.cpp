/*
 * Finds a city record by the city id taken out of a stage id; the name is built on that same
 * lookup, so both share one fallback.
 */
#include "game/social/profile/user_city.h"

#include "game/core/values/stage_id_helper.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"

namespace jorvel::UserCity {
namespace {

constexpr int kFirstCity = 1;

}  // namespace

const CityData* Of(int latestStageId) {
  const auto& cities = Masters().mCityDatas;
  if (!cities) return nullptr;
  const int city = StageIDHelper::ExtractionCityIDFromStageID(latestStageId);
  // Ids of zero or less go straight to the fallback.
  if (const CityData* found = city > 0 ? cities->datas.Find(city) : nullptr) return found;
  return cities->datas.Find(kFirstCity);
}

std::string NameOf(int latestStageId) {
  const CityData* city = Of(latestStageId);
  return city ? city->LocalizedName() : "";
}

}  // namespace jorvel::UserCity
