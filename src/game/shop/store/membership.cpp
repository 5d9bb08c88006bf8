/*
 * Keeps the membership's record and hands out what each purchase brings. `Extend` sorts the
 * purchase by the old count and end, then updates the record, grants the rewards and logs the
 * charge. The rewards come after the update, because both their choice and their log entries use
 * the new count.
 */
#include "game/shop/store/membership.h"

#include "engine/text/format.h"
#include "game/actionlog/action_log_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/save/commerce/shop.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel::Membership {
namespace {

using Define::Item::AnyId;
using Define::Item::Id;

constexpr int64_t kDaySeconds = 86400;
// Bought again this soon after its end, it counts as unbroken.
constexpr int64_t kGraceSeconds = 3 * kDaySeconds;

// Logged as `charge_type` by number, 0 to 2, so the order must stay.
enum ChargeType { kFirst, kRenewal, kReturn };

Data::User::Shop::VipPurchaseInfo& Record() { return Data::UserData::Instance().mShop->mVipInfo.purchase; }

void Grant(const ItemHelper::Grant& reward, float dollars) {
  Data::User::Item& items = *Data::UserData::Instance().mItem;
  const int64_t now = DateTimeUtil::NowSeconds();
  const int before = items.GetItemNum(reward.itemId);
  UserDataManager::Instance().CheckAndAddEffectCoinHeart(reward.itemId, reward.count);
  if (reward.itemId == AnyId(Id::PaidCoin)) {
    items.AddPaidCoin(reward.count, dollars);
  } else {
    items.AddItem(reward.itemId, reward.count, now);
  }
  ActionLogManager::Send_item_gets({.item_id = reward.itemId,
                                    .item_num = reward.count,
                                    .num_before = before,
                                    .num_after = items.GetItemNum(reward.itemId),
                                    .source = ActionLog::GainSource::Membership,
                                    .source_id1 = std::to_string(Record().count),
                                    .get_id = now},
                                   false);
}

}  // namespace

// At the very second of `expiretime` the membership is already over.
bool IsInForce() { return DateTimeUtil::NowSeconds() < Record().expiretime; }

std::vector<ItemHelper::Grant> RewardsOf(int purchaseNumber) {
  const ItemHelper::Grant boosters{AnyId(Id::PaidBoosterAllCrush), kAllCrushBoosters};
  if (purchaseNumber > 1) return {boosters};
  return {{kFirstPartner, 1}, {AnyId(Id::PaidCoin), kFirstCoins}, boosters};
}

std::string PriceText(const std::string& formattedPrice) {
  return Format(LocalizeManager::GetWording("PURCHASE_MONTHLY_PRICE_FORMAT"), formattedPrice, kDays);
}

void Extend(float dollars) {
  auto& record = Record();
  const int64_t now = DateTimeUtil::NowSeconds();
  // Must be decided before the count and the end change. A purchase before the end, or up to
  // exactly three days after it, is a renewal; one second later it is a return, and the unbroken
  // count starts again at 1.
  const ChargeType type = record.count == 0 ? kFirst : now <= record.expiretime + kGraceSeconds ? kRenewal : kReturn;
  ++record.count;
  record.con_count = type == kRenewal ? record.con_count + 1 : 1;
  record.max_count = std::max(record.max_count, record.con_count);
  // Days that are left are kept: with 10 to go, the new end is 40 days away. After a lapse the 30
  // days run from now, even when the purchase counts as a renewal.
  record.expiretime = std::max(now, record.expiretime) + kDays * kDaySeconds;

  for (const ItemHelper::Grant& reward : RewardsOf(record.count)) Grant(reward, dollars);
  ActionLogManager::Send_charge_vip(
      {.charge_type = type, .count = record.count, .con_count = record.con_count, .max_count = record.max_count},
      false);
}

}  // namespace jorvel::Membership
