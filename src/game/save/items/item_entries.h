// The entries of the item record's lists. Times are Unix seconds.
#pragma once

#include "engine/codec/record.h"

namespace jorvel::Data::User {

// What is left of the coins bought at one price.
struct PaidCoinInfo {
  int32_t mNum = 0;
  float mUnitPrice = 0;

  static void Describe(MapFields<PaidCoinInfo>& f);
};

// How one spending of coins was split.
struct CoinConsumeInfo {
  int32_t mFree = 0;
  int32_t mPaid = 0;
  // What the paid coins had cost.
  float mValue = 0;
  // As `Item::GetPaidCoinDetail` writes it.
  std::string mDetail;
};

// One time-limited booster that is gone.
struct DeadlineItemRecord {
  static constexpr int32_t kExpired = 0;
  static constexpr int32_t kUsed = 1;

  int64_t mDate = 0;
  int32_t mType = kExpired;
  int32_t mId = 0;
  int64_t mDeadline = 0;

  // Negative when this one is listed first: the later date, then the later deadline, then the higher id.
  int CompareTo(const DeadlineItemRecord& other) const;

  static void Describe(MapFields<DeadlineItemRecord>& f);
};

struct LockSourvenirBox {
  static constexpr int64_t kLockSeconds = 12 * 3600;

  int64_t mOpenTime = 0;
  // A row of RootBoxDatas.
  int32_t mId = 0;

  // From when it opens. A box that a clock once far ahead left locked for more than a day beyond one given now is
  // locked as one given now.
  int64_t OpenTime(int64_t now);
  bool CanOpen();
  bool CanOpen(int64_t now) { return now >= OpenTime(now); }

  static void Describe(MapFields<LockSourvenirBox>& f);
};

}  // namespace jorvel::Data::User
