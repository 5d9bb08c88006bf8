// The offers through which videos are shown, and what the save remembers of them.
#pragma once

#include <cstdint>

namespace jorvel::Define {

namespace Ad {

inline constexpr int FREEHEART_SHOPID = 1050;
inline constexpr int PRESENT_SHOPID = 1500;
inline constexpr int PREMOVIE_SHOPID = 1510;
inline constexpr int DOUBLEUP_SHOPID = 1520;
inline constexpr int FORCE_SHOPID = 1530;

// What the video before a stage grants.
enum class PUZZLE_PRE_MOVIE_BONUSKIND : int32_t { MISSILE, BOMB, NUM };

}  // namespace Ad

// The ad record's `mFlags`.
namespace AdFlag {
enum class Id : int32_t {
  PuzzlePreMovieRequest = 1 << 0,
  PuzzlePreMovieEffectWatched = 1 << 1,
  FreeHeartLimitOver = 1 << 2,  // The day's videos for a life are used up.
  // A video before a stage has earned its bonus, which the next stage started takes: the game may have been closed
  // on the video's last screen.
  PuzzlePreMovieBonusOwed = 1 << 3,
};
}  // namespace AdFlag

}  // namespace jorvel::Define

namespace jorvel {

// What a video is shown for; the ads manager's `UseType`. All are rewarded but PuzzleForce.
enum class VideoAdUseType : int32_t {
  Test,
  Present,
  BeforePuzzlePlay,
  Doubleup,
  PuzzleForce,
  FreeHeart,
  Length,
  CheckAllZone = 9999,
};

}  // namespace jorvel
