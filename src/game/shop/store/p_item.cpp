/*
 * Tells whether a product is within its dates, the start included and the end not, and formats it
 * as text.
 */
#include "game/shop/store/p_item.h"

#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"

namespace jorvel {

bool PItem::InTime() const {
  const DateTime now = DateTimeUtil::Now();
  return startTime <= now && now < endTime;
}

std::string PItem::ToString() const {
  return Format("<{0}><{1}> {2} {3}x{4}", StoreProductID, orderID, ItemNo, Cost, Amount);
}

}  // namespace jorvel
