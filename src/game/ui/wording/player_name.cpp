/*
 * Recognises a name that is blank or has the default form, and swaps it for a wording on display.
 */
#include "game/ui/wording/player_name.h"

#include <algorithm>

#include "engine/text/unicode.h"
#include "game/core/define/player.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {

bool IsDefaultPlayerName(std::string_view name) {
  constexpr std::string_view kFormat = Define::Player::NAME_DEFAULT_FORMAT;
  constexpr std::string_view kPrefix = kFormat.substr(0, kFormat.find("{0}"));
  if (Unicode::Trim(name).empty()) return true;
  // The bare prefix counts as a chosen name: "PL" gives false, "PL12" true and "PL12a" false.
  if (!name.starts_with(kPrefix) || name.size() == kPrefix.size()) return false;
  return std::ranges::all_of(name.substr(kPrefix.size()), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ShownPlayerName(std::string_view name) {
  return IsDefaultPlayerName(name) ? LocalizeManager::GetWording("COMMON_PLAYER_NO_NAME") : std::string(name);
}

}  // namespace jorvel
