/*
 * Converts between stage ids and display numbers by finding the city's DisplayRange and shifting
 * by its first number. The forms without `cities` build that list afresh from the master tables on
 * each call.
 */
#include "game/core/values/stage_id_helper.h"

#include <algorithm>
#include <vector>

#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"

namespace jorvel::StageIDHelper {
namespace {

// In the order of the table.
std::vector<DisplayRange> LoadedCities() {
  // Stays empty without the table, and every conversion then gives 0.
  std::vector<DisplayRange> cities;
  if (const auto& table = Masters().mStageOptionDatas) {
    for (const auto& [cityId, option] : table->cityoptions) {
      cities.push_back({cityId, option.displayid_min, option.displayid_max});
    }
  }
  return cities;
}

}  // namespace

int StageIDToDisplayID(int stageId) { return StageIDToDisplayID(stageId, LoadedCities()); }

int StageIDToDisplayID(int stageId, std::span<const DisplayRange> cities) {
  const auto city = std::ranges::find(cities, ExtractionCityIDFromStageID(stageId), &DisplayRange::cityId);
  // If city 2 is shown from 21, stage 1002005 gives 5 + 21 - 1 = 25.
  return city == cities.end() ? 0 : StageIDToOrderID(stageId) + city->first - 1;
}

int DisplayIDToStageID(int displayId) { return DisplayIDToStageID(displayId, LoadedCities()); }

int DisplayIDToStageID(int displayId, std::span<const DisplayRange> cities) {
  for (const DisplayRange& city : cities) {
    if (city.first <= displayId && displayId <= city.last) {
      // The reverse: 25 - 21 + 1 = 5. Where ranges overlap, the first city listed wins.
      return OrderIDToStageID(city.cityId, displayId - city.first + 1);
    }
  }
  return 0;
}

}  // namespace jorvel::StageIDHelper
