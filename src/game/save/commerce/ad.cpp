/*
 * Counts the watched videos of five kinds, each as a number paired with the time of its last view,
 * which tells the game day the number belongs to. Counting only raises the number and stamps the
 * time; the turn of the day is applied by UpdateViewCountDay, which has to run first. The getters
 * compare the days themselves and change nothing, so they hold whether or not that update has run.
 */
#include "game/save/commerce/ad.h"

#include "engine/base/far_marks.h"
#include "engine/scene/random.h"
#include "game/core/time/date_time_util.h"
#include "game/save/user_data.h"

namespace jorvel::Data::User {

using Define::Ad::PUZZLE_PRE_MOVIE_BONUSKIND;
using enum Define::AdFlag::Id;

Bytes Ad::Serialize(Ad& ad) { return ToMessagePack(ad); }

Ad Ad::Deserialize(ByteSpan bytes) { return FromMessagePack<Ad>(bytes); }

void Ad::Describe(ArrayFields<Ad>& f) {
  f.NeverBlank();
  f("mVideoAdViewCount", &Ad::mVideoAdViewCount);
  f("mVideoAdOfferCount", &Ad::mVideoAdOfferCount);
  f("mPresentCountDay", &Ad::mPresentCountDay);
  f("mPresentLastTime", &Ad::mPresentLastTime);
  f("mFreeHeartCountDay", &Ad::mFreeHeartCountDay);
  f("mFreeHeartLastTime", &Ad::mFreeHeartLastTime);
  f("mFlags", &Ad::mFlags);
  f("mPuzzlePreMovieBonusKind", &Ad::mPuzzlePreMovieBonusKind);
  f("mPuzzleForceCountDay", &Ad::mPuzzleForceCountDay);
  f("mPuzzleForceLastTime", &Ad::mPuzzleForceLastTime);
  f("mPreMovieCountDay", &Ad::mPreMovieCountDay);
  f("mPreMovieLastTime", &Ad::mPreMovieLastTime);
  f("mCoinDoubleUpCountDay", &Ad::mCoinDoubleUpCountDay);
  f("mCoinDoubleUpLastTime", &Ad::mCoinDoubleUpLastTime);
  f.OldestFormEnds();
  f("mDaysBegunAhead", &Ad::mDaysBegunAhead);
}

void Ad::Count(int32_t& count, DateTime& lastTime) {
  // No day is checked here: a count of 4 left from yesterday would become 5 and, with the new
  // time, pass for today's.
  ++count;
  lastTime = DateTimeUtil::Now();
}

void Ad::Clear(int32_t& count, DateTime& lastTime) {
  count = 0;
  lastTime = {};
}

// A view that a clock once far ahead dated is today's, as `UpdateViewCountDay` takes it back.
int Ad::Today(int32_t count, DateTime lastTime) {
  const DateTime now = DateTimeUtil::Now();
  if (IsFarAhead(lastTime, now)) return count;
  // Two times share a game day when the next day change after each is the same moment.
  return DateTimeUtil::GetNextDayChangeTime(lastTime) == DateTimeUtil::GetNextDayChangeTime(now) ? count : 0;
}

void Ad::UpdateViewCountDay() {
  const DateTime now = DateTimeUtil::Now();
  bool takenBack = false;
  const std::initializer_list<DateTime*> lastTimes = {&mPresentLastTime, &mPuzzleForceLastTime, &mPreMovieLastTime,
                                                      &mCoinDoubleUpLastTime, &mFreeHeartLastTime};
  for (DateTime* lastTime : lastTimes) {
    // The old time is copied because taking it back overwrites it, and the day to remember is the
    // far one.
    const DateTime far = *lastTime;
    if (!TakeBackFarMark(*lastTime, now, "The last video of a kind")) continue;
    RememberDayBegunAhead(mDaysBegunAhead, ToTimeStamp(DateTimeUtil::GetNextDayChangeTime(far)));
    takenBack = true;
  }
  // Saved at once only when this is the current user's own record; IsDisposed is asked before
  // Instance is touched.
  if (takenBack && !UserData::IsDisposed() && UserData::Instance().mAd.get() == this) {
    UserData::Instance().SaveViewedAdCount();
  }
  // On a day that was counted while the clock was far ahead, the counts go on as today's.
  if (WasDayBegunAhead(mDaysBegunAhead, ToTimeStamp(DateTimeUtil::GetNextDayChangeTime(now)), ToTimeStamp(now))) {
    for (DateTime* lastTime : lastTimes) {
      // Dating an old view now makes isPast false for it below, so its count is kept rather than
      // zeroed.
      if (DateTimeUtil::IsNextDayJorvel(*lastTime, now)) *lastTime = now;
    }
  }
  const auto isPast = [now](DateTime time) { return DateTimeUtil::IsNextDayJorvel(time, now); };
  if (isPast(mPresentLastTime)) mPresentCountDay = 0;
  if (isPast(mPuzzleForceLastTime)) mPuzzleForceCountDay = 0;
  if (isPast(mPreMovieLastTime)) mPreMovieCountDay = 0;
  if (isPast(mCoinDoubleUpLastTime)) mCoinDoubleUpCountDay = 0;
  if (isPast(mFreeHeartLastTime)) {
    mFreeHeartCountDay = 0;
    mFlags.Off(FreeHeartLimitOver);
  }
}

void Ad::GotFreeHeart(int dailyLimit) {
  Count(mFreeHeartCountDay, mFreeHeartLastTime);
  // Tested after counting, so with a limit of 3 the third video sets the flag; UpdateViewCountDay
  // clears it together with the count on a new day.
  if (mFreeHeartCountDay >= dailyLimit) mFlags.On(FreeHeartLimitOver);
}

int Ad::GetViewCountDay() const {
  return GetViewCountDay_Present() + GetViewCountDay_FreeHeart() + GetViewCountDay_PuzzleForce() +
         GetViewCountDay_PreMovie() + GetViewCountDay_CoinDoubleUp();
}

void Ad::PuzzlePreMovieNextSet(bool hit) {
  // Withdrawing drops only the request; the bonus drawn last and the watched flag stay as they
  // were.
  mFlags.Set(PuzzlePreMovieRequest, hit);
  if (!hit) return;
  const int drawn = EngineRandom::Range(0, static_cast<int>(PUZZLE_PRE_MOVIE_BONUSKIND::NUM));
  mPuzzlePreMovieBonusKind = static_cast<PUZZLE_PRE_MOVIE_BONUSKIND>(drawn);
  mFlags.Off(PuzzlePreMovieEffectWatched);
}

}  // namespace jorvel::Data::User
