#include "engine/scene/time.h"
#include "game/core/define/jorvel.h"
#include "game/core/time/date_time_util.h"
#include "game/save/items/item.h"
#include "game/save/record_helpers.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"

namespace jorvel::Data::User {
namespace {

// How far the clock's end of infinite life may lie beyond the play time that is left, in seconds.
constexpr double kInfiniteLifeSlack = 60;

}  // namespace

int Item::LifeCount() const { return SaturatedSum(NormalLifeCount, ExtendLifeCount); }

void Item::AddLifeCount(int count) {
  NormalLifeCount = SaturatedSum(NormalLifeCount, count);
  if (NormalLifeCount <= MaxNormalLifeCount) return;
  const int64_t excess = int64_t{NormalLifeCount} - MaxNormalLifeCount;
  ExtendLifeCount = std::min(SaturatedSum(ExtendLifeCount, excess), MaxExtendLifeCount);
  NormalLifeCount = MaxNormalLifeCount;
}

bool Item::SubLifeCount(int count) {
  ExtendLifeCount = SaturatedSum(ExtendLifeCount, -count);
  if (ExtendLifeCount >= 0) return true;

  if (IsNormalLifeFull()) OldestLifeUseTime = std::max(OldestLifeUseTime, DateTimeUtil::Now());
  NormalLifeCount = std::max(SaturatedSum(NormalLifeCount, ExtendLifeCount), 0);
  ExtendLifeCount = 0;
  return false;
}

// Below zero once a life is due and not yet given back; above a whole wait after the clock was turned back.
int64_t Item::SecondsUntilNextLife() const {
  return DateTimeUtil::BetweenSeconds(DateTimeUtil::Now(), OldestLifeUseTime.AddSeconds(LifeRecoverSec));
}

// Screens read this in the frame that the clock jumps, before the lives due have been given back.
int64_t Item::GetLifeRecoverSec() const { return std::clamp<int64_t>(SecondsUntilNextLife(), 0, LifeRecoverSec); }

DateTime Item::GetFullRecoverDateTime() const {
  if (IsNormalLifeFull()) return DateTimeUtil::UnitTimeEpoch;
  return OldestLifeUseTime.AddSeconds((static_cast<double>(MaxNormalLifeCount) - NormalLifeCount) * LifeRecoverSec);
}

void Item::UpdateLifeCount() {
  if (IsNormalLifeFull()) return;
  // A clock turned back would otherwise hold the next life until the old time came round again, years away.
  if (const DateTime now = DateTimeUtil::Now(); OldestLifeUseTime > now) OldestLifeUseTime = now;
  const int64_t untilNext = SecondsUntilNextLife();
  if (untilNext > 0) return;

  const int64_t periods = 1 + -untilNext / LifeRecoverSec;
  NormalLifeCount = std::min(SaturatedSum(NormalLifeCount, periods), MaxNormalLifeCount);
  OldestLifeUseTime = OldestLifeUseTime.AddSeconds(static_cast<double>(periods * LifeRecoverSec));
  LastPlayTime = DateTimeUtil::Now();
  if (UserDataManager::HasInstance()) UserDataManager::Instance().Save();
}

void Item::AddInfinityLifeTime(int64_t seconds) {
  CountInfinityLifePlayTime();
  if (const DateTime now = DateTimeUtil::Now(); mInfilintyLifeExpireDate < now) {
    mInfilintyLifeExpireDate = now;
    mInfilintyLifeReminingPlayTime = 0;
  }
  const auto more = static_cast<double>(seconds);
  mInfilintyLifeExpireDate = mInfilintyLifeExpireDate.AddSeconds(more);
  mInfilintyLifeReminingPlayTime = std::max(0.0, mInfilintyLifeReminingPlayTime + more);
  if (seconds > 0) mIsInfinityLifeState = true;
}

int64_t Item::GetInfinityLifeRemineSec() const {
  const auto byClock = static_cast<double>(DateTimeUtil::BetweenSeconds(DateTimeUtil::Now(), mInfilintyLifeExpireDate));
  return static_cast<int64_t>(std::max(0.0, std::min(byClock, mInfilintyLifeReminingPlayTime)));
}

void Item::UpdateInfinityLifeReminingPlayTime(double playedSeconds) {
  double& playTime = mInfilintyLifeReminingPlayTime;
  playTime = std::max(0.0, playTime - playedSeconds);

  const DateTime now = DateTimeUtil::Now();
  const auto byClock = static_cast<double>(DateTimeUtil::BetweenSeconds(now, mInfilintyLifeExpireDate));
  if (byClock - playTime >= kInfiniteLifeSlack) mInfilintyLifeExpireDate = now.AddSeconds(std::trunc(playTime));
  if (now > mInfilintyLifeExpireDate) playTime = 0;
}

void Item::CountInfinityLifePlayTime() {
  const double now = Time::unscaledTime();
  const double played = mInfinityLifeCountedTo ? now - *mInfinityLifeCountedTo : 0;
  mInfinityLifeCountedTo = now;
  UpdateInfinityLifeReminingPlayTime(played);
}

int64_t Item::GetInfinityLifeTime(AnyId item, int count) {
  return int64_t{count} * ItemHelper::InfinityHeartSecond(item) * Define::Jorvel::MINUTES_TO_SECOND;
}

}  // namespace jorvel::Data::User
