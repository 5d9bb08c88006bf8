// What a new player starts with, and the limits on it.
#pragma once

#include <limits>
#include <string_view>

namespace jorvel::Define::Player {

inline constexpr int FIRST_MAX_LIFE = 5;
inline constexpr int FIRST_MAX_EXTENDLIFE = std::numeric_limits<int>::max();  // Lives held above the cap.
inline constexpr int FIRST_LIFE = 5;
inline constexpr int FIRST_EXTENDLIFE = 0;
inline constexpr int LIFE_RECOVER_SEC = 900;  // Not what the life timer uses: the item record has its own span.
inline constexpr int FIRST_FILM = 5;
inline constexpr int SOURVENIRBOX_LOCK_SEC = 43200;
inline constexpr int NAME_LENGTH = 24;
inline constexpr int FIRST_PLAYERICON_MIN = 30001;
inline constexpr int FIRST_PLAYERICON_MAX = 30010;
inline constexpr std::string_view NAME_DEFAULT_FORMAT = "PL{0}";

}  // namespace jorvel::Define::Player
