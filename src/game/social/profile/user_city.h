// Where another player has got to, as the social screens name it.
#pragma once

#include <string>

namespace jorvel {

struct CityData;

namespace UserCity {

// The city of a player's latest stage. A stage of no city, or of a city that this game does not know (a newer game's,
// say), counts as the first city. Null only when the city table itself is missing.
const CityData* Of(int latestStageId);
// That city's name; empty without the table.
std::string NameOf(int latestStageId);

}  // namespace UserCity
}  // namespace jorvel
