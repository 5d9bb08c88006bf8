// How many videos the player has watched: in all, and of each kind on this game day.
#pragma once

#include <vector>

#include "game/ads/ad_kinds.h"
#include "game/core/values/bit_flag.h"

namespace jorvel::Data::User {

class Ad {
 public:
  // Not compressed.
  static Bytes Serialize(Ad& ad);
  static Ad Deserialize(ByteSpan bytes);
  static void Describe(ArrayFields<Ad>& f);

  // Zeroes the counts of earlier game days. A last time that a clock once far ahead left is taken back to now, its
  // count today's, and on that far day the counts go on from the day before. Call it before counting a view.
  void UpdateViewCountDay();

  void GotPresent() { Count(mPresentCountDay, mPresentLastTime); }
  void GotPuzzleForce() { Count(mPuzzleForceCountDay, mPuzzleForceLastTime); }
  void GotPreMovie() { Count(mPreMovieCountDay, mPreMovieLastTime); }
  void GotCoinDoubleUp() { Count(mCoinDoubleUpCountDay, mCoinDoubleUpLastTime); }
  void GotFreeHeart(int dailyLimit);

  void ClearPresent() { Clear(mPresentCountDay, mPresentLastTime); }
  void ClearPuzzleForce() { Clear(mPuzzleForceCountDay, mPuzzleForceLastTime); }
  void ClearPreMovie() { Clear(mPreMovieCountDay, mPreMovieLastTime); }
  void ClearCoinDoubleUp() { Clear(mCoinDoubleUpCountDay, mCoinDoubleUpLastTime); }
  void ClearFreeHeart() { Clear(mFreeHeartCountDay, mFreeHeartLastTime); }

  // These are right without `UpdateViewCountDay`.
  int GetViewCountDay_Present() const { return Today(mPresentCountDay, mPresentLastTime); }
  int GetViewCountDay_PuzzleForce() const { return Today(mPuzzleForceCountDay, mPuzzleForceLastTime); }
  int GetViewCountDay_PreMovie() const { return Today(mPreMovieCountDay, mPreMovieLastTime); }
  int GetViewCountDay_CoinDoubleUp() const { return Today(mCoinDoubleUpCountDay, mCoinDoubleUpLastTime); }
  int GetViewCountDay_FreeHeart() const { return Today(mFreeHeartCountDay, mFreeHeartLastTime); }
  int GetViewCountDay() const;

  // Offers a video before the next stage, and draws its bonus; or withdraws the offer.
  void PuzzlePreMovieNextSet(bool hit);

  int32_t mVideoAdViewCount = 0;
  int32_t mVideoAdOfferCount = 0;
  // Of `Define::AdFlag::Id`.
  BitFlag mFlags{1};
  Define::Ad::PUZZLE_PRE_MOVIE_BONUSKIND mPuzzlePreMovieBonusKind{};

  // Each count is of the game day of its last time.
  int32_t mPresentCountDay = 0;
  DateTime mPresentLastTime;
  int32_t mPuzzleForceCountDay = 0;
  DateTime mPuzzleForceLastTime;
  int32_t mPreMovieCountDay = 0;
  DateTime mPreMovieLastTime;
  int32_t mCoinDoubleUpCountDay = 0;
  DateTime mCoinDoubleUpLastTime;
  int32_t mFreeHeartCountDay = 0;
  DateTime mFreeHeartLastTime;
  // The ends of the game days that a clock once far ahead counted videos on, newest first: on none of them do the
  // counts begin again (engine/base/far_marks.h).
  std::vector<int64_t> mDaysBegunAhead;

 private:
  static void Count(int32_t& count, DateTime& lastTime);
  static void Clear(int32_t& count, DateTime& lastTime);
  static int Today(int32_t count, DateTime lastTime);
};

}  // namespace jorvel::Data::User
