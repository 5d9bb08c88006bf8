#include "game/shop/item_helper.h"

#include "game/core/time/date_time_util.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"

namespace jorvel::ItemHelper {

int64_t GetFreeItemDeadline(int limitDays) { return DateTimeUtil::GetDayChangeTime(limitDays); }

Grant CalRewardValues(int itemId, int count, int insteadItemId, int insteadCount) {
  const Data::User::Item& items = *Data::UserData::Instance().mItem;
  const Grant instead{insteadItemId, insteadCount};
  const auto drawn = [&](int id) { return id == 0 ? instead : Grant{id, 1}; };

  const auto id = static_cast<Id>(itemId);
  if (id >= Id::RandomPlayerIcon_Jorvel001 && id <= Id::RandomPlayerIcon_Max999) {
    return drawn(items.BoxGachzAdidevPlayerIcon(itemId));
  }
  if (id >= Id::RandomPhotoframe_Normal001 && id <= Id::RandomPhotoframe_Max999) {
    return drawn(items.BoxGachaPhotoframe(itemId));
  }
  return items.CheckHaveUniqueItem(itemId) ? instead : Grant{itemId, count};
}

}  // namespace jorvel::ItemHelper
