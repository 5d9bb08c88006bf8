/*
 * Orders the records of boosters that are gone, settles when a souvenir box opens, and lists the
 * members under which these entries are stored. Asking a box for its time can change and save it.
 */
#include "game/save/items/item_entries.h"

#include "engine/base/far_marks.h"
#include "game/core/time/date_time_util.h"
#include "game/save/user_data.h"

namespace jorvel::Data::User {

int DeadlineItemRecord::CompareTo(const DeadlineItemRecord& other) const {
  // The operands are swapped so that the greater comes first: a date of 200 against another's 100
  // compares 100 with 200 and returns -1.
  const auto order = std::tie(other.mDate, other.mDeadline, other.mId) <=> std::tie(mDate, mDeadline, mId);
  return (order > 0) - (order < 0);
}

int64_t LockSourvenirBox::OpenTime(int64_t now) {
  // A corrected time is saved at once, unless the user data is already disposed of.
  if (TakeBackFarMark(mOpenTime, now, now + kLockSeconds, "A souvenir box's opening") && !UserData::IsDisposed()) {
    UserData::Instance().SaveItemData();
  }
  return mOpenTime;
}

bool LockSourvenirBox::CanOpen() { return CanOpen(DateTimeUtil::NowSeconds()); }

void PaidCoinInfo::Describe(MapFields<PaidCoinInfo>& f) {
  f("mNum", &PaidCoinInfo::mNum);
  f("mUnitPrice", &PaidCoinInfo::mUnitPrice);
}

void DeadlineItemRecord::Describe(MapFields<DeadlineItemRecord>& f) {
  f("mDate", &DeadlineItemRecord::mDate);
  f("mType", &DeadlineItemRecord::mType);
  f("mId", &DeadlineItemRecord::mId);
  f("mDeadline", &DeadlineItemRecord::mDeadline);
}

void LockSourvenirBox::Describe(MapFields<LockSourvenirBox>& f) {
  f("mOpenTime", &LockSourvenirBox::mOpenTime);
  f("mId", &LockSourvenirBox::mId);
}

}  // namespace jorvel::Data::User
