// The language of the game's wording. `LocalizeManager` sets it; it is kept here for the helpers below that manager.
#pragma once

#include "game/core/lifetime/game_static.h"

namespace jorvel {

// The numbers are sent to the help page.
enum class LANGUAGE { JAPANESE, ENGLISH };

struct WordingLanguage {
  LANGUAGE current = LANGUAGE::JAPANESE;
};

inline LANGUAGE CurrentLanguage() { return GameStatic<WordingLanguage>().current; }
inline void SetCurrentLanguage(LANGUAGE language) { GameStatic<WordingLanguage>().current = language; }

}  // namespace jorvel
