// The membership: thirty days at a time, each with its boosters, and a partner and coins the first time. It does not
// renew by itself. Its record is `mVipInfo` in the shop's save.
#pragma once

#include "game/shop/item_helper.h"

namespace jorvel::Membership {

inline constexpr int kDays = 30;
inline constexpr int kFirstPartner = 20002;
inline constexpr int kFirstCoins = 3000;
inline constexpr int kAllCrushBoosters = 3;

bool IsInForce();
// What the purchase with that number brings; the first is 1.
std::vector<ItemHelper::Grant> RewardsOf(int purchaseNumber);
// The price of one purchase, with the days that it brings: the membership is bought once at a time, not by the month.
std::string PriceText(const std::string& formattedPrice);
// Adds a period that was bought for so many dollars, and grants its rewards. The caller saves.
void Extend(float dollars);

}  // namespace jorvel::Membership
