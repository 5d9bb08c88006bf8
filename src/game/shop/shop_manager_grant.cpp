/*
 * Turns a shop row into goods in the player's save, settles its cost and writes the logs. A sale
 * offer is first counted against its limit and then takes the same path as a plain row. That path
 * notes the coin balances, grants the items, settles the cost by the row's `costtype`, tells the
 * listeners and saves last, so that one save holds the goods, the payment and the count. The
 * helpers work on the shared `UserData`, so their order decides which balances the logs show.
 */
#include "game/actionlog/action_log_manager.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_state_manager.h"
#include "game/puzzle/puzzle_game.h"
#include "game/save/commerce/act_record.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/shop_manager.h"

namespace jorvel {
namespace {

using namespace Define::ShopItem;
using ActionLog::GainSource;
using ActionLog::UseSource;
using Data::UserData;
using Define::Item::AnyId;
using Define::Item::Id;
using Row = ShopManager::Row;

Data::User::Item& Items() { return *UserData::Instance().mItem; }

// For these a row's `num` and the count bought are ignored, and one is granted.
bool ComesSingly(AnyId item) { return ItemHelper::IsInfinityHeart(item) || ItemHelper::IsUniqueItem(item); }

// Stars, draws and special pieces cannot be bought.
bool CanBeBought(AnyId item) {
  // Paid coins are not listed, because `Grant` deals with them before it asks. An item that fails
  // this test is not added to the save.
  return item.id() == Id::FreeCoin || item.id() == Id::Life || item.id() == Id::Film || ComesSingly(item) ||
         Define::Item::ItemIdToBoosterIdTbl(item);
}

// The amount held is read before and after the change, so the log shows what the save really did
// with the item. Paid coins go in together with the row's dollars; other items go in with the
// time.
void Grant(const Row& row, AnyId item, int count, GainSource source) {
  const int64_t now = DateTimeUtil::NowSeconds();
  const int before = Items().GetItemNum(item);
  if (item.id() == Id::PaidCoin) {
    Items().AddPaidCoin(count, row.doller);
  } else if (CanBeBought(item)) {
    Items().AddItem(item, count, now);
  }
  ActionLogManager::Send_item_gets({.item_id = item,
                                    .item_num = count,
                                    .num_before = before,
                                    .num_after = Items().GetItemNum(item),
                                    .source = source,
                                    .source_id1 = std::to_string(row.id),
                                    .get_id = now},
                                   false);
}

int PuzzlePhase() {
  const auto puzzles = SceneObject::FindAllOfType<PuzzleGame>(true);
  // `front()` on an empty list is undefined, hence the fallback when no puzzle is found.
  return puzzles.empty() ? kSpendInPuzzle : puzzles.front()->GetPuzzleStateForActionLog();
}

bool IsInPhotoMode() {
  const auto cities = SceneObject::FindAllOfType<CitySceneController>(true);
  return !cities.empty() && cities.front()->Mode() == CitySceneController::StateMode::Photogram;
}

// Where the action log says that coins were spent.
struct SpendPlace {
  int spendType = 0;
  UseSource source = UseSource::Elsewhere;
  NullableString sourceId;
};

// Where the player is can overrule the caller's type. In a puzzle the phase replaces it, except
// for lives, which stay 4. In the city's photo mode it becomes 5 whatever was passed. Elsewhere in
// the city a shop purchase stays 18, with the city as its source. In other states the type is
// kept, and the source id stays null.
SpendPlace PlaceOf(int spendType) {
  using State = GameStateManager::GameStateType;
  const State state = GameStateManager::Instance().CurrentState;
  if (state == State::Puzzle) {
    const int phase = spendType == kSpendOnLives ? spendType : PuzzlePhase();
    // The same number serves as spend type and as source, so the puzzle's phases and
    // `kSpendOnLives` must agree with the values of `UseSource`.
    return {phase, static_cast<UseSource>(phase), ActionLog::Current::StageIDText()};
  }
  if (state != State::City) return {.spendType = spendType};
  const std::string city = std::to_string(ActionLog::Current::CityID());
  if (IsInPhotoMode()) return {kSpendOnFilm, UseSource::PhotoMode, city};
  return {spendType, spendType == kSpendOnLives ? UseSource::Lives : UseSource::City, city};
}

void LogCoinUse(Id coin, int spent, int left, const SpendPlace& place) {
  // The balance before is worked out backwards: 250 left after spending 50 gives 300. Widening
  // `left` first keeps the sum from overflowing an int.
  ActionLogManager::Send_item_uses({.item_id = coin,
                                    .item_num = spent,
                                    .num_before = int64_t{left} + spent,
                                    .num_after = left,
                                    .source = place.source,
                                    .source_id1 = place.sourceId,
                                    .get_id = -1},
                                   false);
}

// `before` holds the balances from before the row's own items were granted, so they cannot be read
// here. `SubCoin` decides how the price is split between free and paid coins. The two use records
// read the balances after it, so they must follow it; a kind of coin that was not touched is still
// logged, with 0 spent.
void SpendCoins(const Row& row, int count, int spendType, ShopItemDatas::Coins before) {
  const Data::User::CoinConsumeInfo spent = Items().SubCoin(count * row.cost);
  const SpendPlace place = PlaceOf(spendType);
  const ActionLog::ActionLog_currency_spends record{.spend_type = place.spendType,
                                                    .related_id = row.id,
                                                    .num = count,
                                                    .cost = spent.mValue,
                                                    .cost_detail = spent.mDetail,
                                                    .spend_free_ccy = spent.mFree,
                                                    .spend_paid_ccy = spent.mPaid,
                                                    .prev_free_ccy = before.free,
                                                    .prev_paid_ccy = before.paid};
  ActionLogManager::Send_currency_spends(record, false);
  AppsFlyerManager::SendEvent_currency_spends(record);
  LogCoinUse(Id::FreeCoin, spent.mFree, Items().FreeCoin(), place);
  LogCoinUse(Id::PaidCoin, spent.mPaid, Items().PaidCoin(), place);
  ActionLogManager::SendStack();
  // One entry for each unit at the unit price: a count of 3 at 100 coins gives three entries of
  // 100, not one of 300.
  for (int i = 0; i < count; ++i) UserData::Instance().mActRecord->AddCoinConsumeLog(row.id, row.cost);
}

void RecordPurchase(const Row& row, const PItem& product) {
  UserData::Instance().mActRecord->AddPurchaseLog(row.id, row.doller);
  AppsFlyerManager::SendEvent_PURCHASE(row.pid, row.doller, product.Cost, product.CurrencyCode,
                                       static_cast<float>(ActionLog::Current::ChargeValue()), product.orderID);
}

}  // namespace

void ShopManager::BuyShopItem(const Row& row, const std::optional<PItem>& product, int count, int spendType,
                              bool effectSet) {
  // Taken before the loop, since the row itself may grant coins.
  const ShopItemDatas::Coins before{.paid = Items().PaidCoin(), .free = Items().FreeCoin()};
  for (const ShopItemDatas::Item& item : row.items) {
    // A row with 3 of an item, bought twice, grants 6; an infinite heart or a unique item grants
    // 1.
    const int granted = ComesSingly(item.itemid) ? 1 : item.num * count;
    // First, for the effect notes whether infinite life was running already.
    if (effectSet) UserDataManager::Instance().CheckAndAddEffectCoinHeart(item.itemid, granted);
    Grant(row, item.itemid, granted, spendType == kSpendOnOffer ? GainSource::Offer : GainSource::Shop);
  }
  if (row.costtype == kCostCoins) SpendCoins(row, count, spendType, before);
  // Without a product the store's price, currency and order id are the defaults of an empty
  // `PItem`, while the row's dollars are still recorded.
  if (row.costtype == kCostMoney) RecordPurchase(row, product.value_or(PItem{}));
  // The purchase also works while no manager exists; then nobody is told. Listeners run before the
  // save, so what they change in the player's data is there when it is made.
  if (HasInstance()) Instance().OnBuyShopItem.Emit(row, count, effectSet);
  UserDataManager::Instance().Save();
}

void ShopManager::BuySaleItem(const SaleItem& offer, int spendType, bool effectSet) {
  // Only a limited offer needs its player record here. The count goes up before the grant, so that
  // the save at the end of `BuyShopItem` includes it.
  if (offer.HaveLimit()) {
    ++offer.mPlayerSaleInfo->buycount;
    UserData::Instance().mShop->SetSaleInfo(offer.mPlayerSaleInfo);
  }
  // A copy: a listener may rebuild the catalogue, and with it the offer.
  BuyShopItem(Row(offer.mShopData), offer.mPItem, 1, spendType, effectSet);
}

}  // namespace jorvel
