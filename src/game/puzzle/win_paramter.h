// The result of a won stage, as the win popup shows it.
#pragma once

#include <vector>

#include "game/city/time_zone.h"

namespace jorvel {

struct WinParamter {
  int stagenumber = 0;
  int stageid = 0;
  Define::City::TimeZone timezone{};
  int before_score = 0;
  int score = 0;
  int before_star = 0;
  int star = 0;
  int before_eventpoint = 0;
  int eventpoint = 0;
  bool firstclear = false;
  // A reward must be shown in the city.
  bool gotomap = false;
  // In the order of granting, side by side.
  std::vector<int> reward_itemids;
  std::vector<int> reward_values;
};

}  // namespace jorvel
