// How a player's name reads in lists and on cards. A player who has not chosen a name yet is named "PL" and the friend
// ID, which reads as a code to anyone else: such a name is shown as the neutral name of the wording instead. The stored
// name stays what it is; only the screen differs.
#pragma once

#include <string>
#include <string_view>

namespace jorvel {

// Whether `name` is none, or the one that a new player is given: "PL" and digits.
bool IsDefaultPlayerName(std::string_view name);
// The name itself, or the wording's name for a player without one.
std::string ShownPlayerName(std::string_view name);

}  // namespace jorvel
