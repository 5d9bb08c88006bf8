// Stage ids, by which the save, the master data, the server and the log name a stage, and the numbers that the player
// sees, which run on from city to city.
//
// An id is 1000000 + city * 1000 + order, with the order counted from 1: stage 16 of city 1 is 1001016. The day and
// night plays of a stage share its id. The stages of the special mode have none, and give 0.
#pragma once

#include <span>

namespace jorvel::StageIDHelper {

inline constexpr int kBase = 1000000;
inline constexpr int kPerCity = 1000;
inline constexpr int kSpecialCityID = 999;

constexpr int StageIDToOrderID(int stageId) { return stageId % kPerCity; }
constexpr int ExtractionCityIDFromStageID(int stageId) { return stageId % kBase / kPerCity; }
constexpr int OrderIDToStageID(int cityId, int orderId) {
  return cityId == kSpecialCityID ? 0 : kBase + cityId * kPerCity + orderId;
}
constexpr bool IsCityStageID(int stageId, int cityId) {
  return stageId / kBase == 1 && ExtractionCityIDFromStageID(stageId) == cityId;
}

// These check no range: an order pushed past 999 or below 1 runs into the neighbouring city.
constexpr int AddOrderID(int stageId, int count) { return stageId + count; }
constexpr int SetOrderID(int stageId, int orderId) { return stageId / kPerCity * kPerCity + orderId; }
constexpr int AddCityID(int stageId, int count) { return stageId + count * kPerCity; }

// The display numbers of a city's first and last stage.
struct DisplayRange {
  int cityId = 0;
  int first = 0;
  int last = 0;
};

// An unknown city or number gives 0. Without `cities`, the game's loaded city options are used.
int StageIDToDisplayID(int stageId);
int StageIDToDisplayID(int stageId, std::span<const DisplayRange> cities);
int DisplayIDToStageID(int displayId);
int DisplayIDToStageID(int displayId, std::span<const DisplayRange> cities);

}  // namespace jorvel::StageIDHelper
