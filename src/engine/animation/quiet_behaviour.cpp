/*
 * One shared set of names, filled by registration and read by lookups.
 */
#include "engine/animation/quiet_behaviour.h"

#include <set>

namespace jorvel {
namespace {

// Built on first use, so static initialisers elsewhere can add to it. It holds views: the names'
// characters must outlive it.
std::set<std::string_view>& QuietNames() {
  static std::set<std::string_view> names;
  return names;
}

}  // namespace

bool IsQuietStateBehaviour(std::string_view name) { return QuietNames().contains(name); }

bool AddQuietStateBehaviour(std::string_view name) { return QuietNames().insert(name).second; }

}  // namespace jorvel
