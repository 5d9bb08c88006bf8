/*
 * Adds and spends the player's coins, held as a free and a paid count beside a list of paid
 * batches with their unit prices. Bought coins join the back of the list and spending takes from
 * its front, so its order is the order of purchase. Counts and list are both changed before
 * listeners hear the new total.
 */
#include <fmt/format.h>

#include "game/save/items/item.h"
#include "game/save/record_helpers.h"

namespace jorvel::Data::User {
namespace {

// Batches of one price are summed, in the place of the first.
std::string ConvertPaidCoinDetailString(const std::vector<PaidCoinInfo>& batches) {
  // Batches of 10 at 0.5, 5 at 0.25 and 3 at 0.5 give 13 at 0.5, then 5 at 0.25.
  OrderedMap<float, int64_t> coinsByPrice;
  for (const PaidCoinInfo& batch : batches) coinsByPrice[batch.mUnitPrice] += batch.mNum;

  std::string entries;
  for (const auto& [price, coins] : coinsByPrice) {
    if (!entries.empty()) entries += ',';
    entries += fmt::format(R"({{"cost":{:.6f},"value":{}}})", price, coins);
  }
  return "[" + entries + "]";
}

// Removes so many coins from the oldest batches, and gives what it removed.
std::vector<PaidCoinInfo> TakeOldest(std::vector<PaidCoinInfo>& batches, int count) {
  std::vector<PaidCoinInfo> taken;
  while (count > 0 && !batches.empty()) {
    PaidCoinInfo& batch = batches.front();
    // Taking 12 from batches of 10 and 5 gives 10 and 2, and leaves one batch of 3. A batch below
    // zero gives nothing and is dropped.
    const int coins = std::clamp(batch.mNum, 0, count);
    taken.push_back({coins, batch.mUnitPrice});
    count -= coins;
    batch.mNum -= coins;
    if (batch.mNum <= 0) batches.erase(batches.begin());
  }
  return taken;
}

}  // namespace

int Item::Coin() const { return SaturatedSum(mFreeCoin, mPaidCoin); }

void Item::AddFreeCoin(int count) {
  AddCount(Id::FreeCoin, count);
  OnCoinChanged.Emit(Coin());
}

void Item::AddPaidCoin(int count, float price) {
  // No coins have no unit price.
  if (count > 0) {
    AddCount(Id::PaidCoin, count);
    const float unitPrice = price / static_cast<float>(count);
    // Only the last batch is compared: joining an earlier one of the same price would break the
    // order of purchase.
    if (mPaidCoinList.empty() || mPaidCoinList.back().mUnitPrice != unitPrice) mPaidCoinList.push_back({0, unitPrice});
    mPaidCoinList.back().mNum = SaturatedSum(mPaidCoinList.back().mNum, count);
  }
  OnCoinChanged.Emit(Coin());
}

CoinConsumeInfo Item::SubCoin(int count) {
  CoinConsumeInfo spent;
  // With 20 free coins, spending 30 takes 20 free and 10 paid. A free count below zero counts as
  // none.
  spent.mFree = std::min(count, std::max(mFreeCoin, 0));
  spent.mPaid = count - spent.mFree;
  AddCount(Id::FreeCoin, -spent.mFree);
  AddCount(Id::PaidCoin, -spent.mPaid);

  const std::vector<PaidCoinInfo> taken = TakeOldest(mPaidCoinList, spent.mPaid);
  for (const PaidCoinInfo& batch : taken) spent.mValue += batch.mUnitPrice * static_cast<float>(batch.mNum);
  spent.mDetail = ConvertPaidCoinDetailString(taken);
  OnCoinChanged.Emit(Coin());
  return spent;
}

std::string Item::GetPaidCoinDetail() const { return ConvertPaidCoinDetailString(mPaidCoinList); }

}  // namespace jorvel::Data::User
