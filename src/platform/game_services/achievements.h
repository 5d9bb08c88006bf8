// The ids of the game's achievements, as the game services know them.
#pragma once

#include <array>

namespace jorvel::Achievement {

inline constexpr const char* kStageWon = "stage_won";
inline constexpr const char* kToDoClaimed = "todo_claimed";
inline constexpr const char* kStarChestOpened = "star_chest_opened";
inline constexpr const char* kPartnerMet = "partner_met";
inline constexpr const char* kGiftSent = "gift_sent";
inline constexpr const char* kCityCleared = "city_cleared";
inline constexpr const char* kCityClearedDayAndNight = "city_cleared_day_and_night";

inline constexpr std::array kAll{kStageWon, kToDoClaimed, kStarChestOpened,       kPartnerMet,
                                 kGiftSent, kCityCleared, kCityClearedDayAndNight};

}  // namespace jorvel::Achievement
