// The numbers by which views ask their animators for an animation.
#pragma once

#include <string_view>

#include "engine/base/enum_names.h"
#include "game/core/containers/enum_comparer.h"

namespace jorvel::Define::Anime {

// Integer animator parameters: a view writes the first to ask, and reads the second to learn what is playing.
inline constexpr std::string_view VARNAME_ANIMREQUEST = "AnimRequest";
inline constexpr std::string_view VARNAME_ANIMIDX = "AnimIdx";

// Puzzle pieces.
enum class PO_ANIMIDX { NONE, WAIT, TAP, CRUSH, FLOAT, FLOATEND, OFFWAIT, SHAKE, APPEAL, NUM };

// Partners.
enum class PATNER_ANIMIDX {
  NONE = 0,
  IDLE1 = 10,
  IDLE2,
  HIT1 = 20,
  HIT2,
  HIT3,
  HIT4,
  PINCH = 30,
  ITEM = 40,
  START = 50,
  WIN = 60,
  LOSE = 70,
  // In the city.
  C_STAY1 = 1000,
  C_WALK,
  C_STOP,
  C_RUN,
  C_STAY2,
  C_STAY3,
  C_STOPW,
  C_STOPR,
  // Poses for photos.
  S_PAUSE1 = 2000,
  S_PAUSE2,
  S_PAUSE3,
  S_PAUSE4,
  S_PAUSE5,
  NUM,
};

// The bird gauge of the puzzle screen.
enum class FKGAUGE_ANIMIDX { NONE, ANIME1, ANIME2, ANIME3, START };

// The stage buttons of the map.
enum class MAPBTN_ANIMIDX { NONE, WAIT_NOTCLEAR, WAIT_CLEAR, CLEAR, CLEAR2, OPEN, HIDE, NUM };

using PartnerAnimIdxComparer = EnumComparer<PATNER_ANIMIDX>;

}  // namespace jorvel::Define::Anime

template <>
struct jorvel::EnumRange<jorvel::Define::Anime::PATNER_ANIMIDX> {
  static constexpr int kMin = 0;
  static constexpr int kMax = static_cast<int>(Define::Anime::PATNER_ANIMIDX::NUM);
};
