#include "game/actionlog/action_log_manager.h"
#include "game/core/text/text_extensions.h"
#include "game/flow/menus/age_verification_popup.h"
#include "game/save/files/save_writer.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/shop_manager.h"
#include "game/shop/store/membership.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/wording/localize_manager.h"
#include "platform/services/store.h"

namespace jorvel {
namespace {

using Data::UserData;
using Data::User::Shop;
using LocalizeManager::GetWording;
using Row = ShopManager::Row;

Shop& SavedShop() { return *UserData::Instance().mShop; }

Store::Listing ListingOf(const Row& row) {
  return {.productId = row.ProductId(),
          .dollars = std::round(row.doller * 100.0) / 100,
          .yen = row.cost,
          .inJapan = UserData::Instance().mPlayer->CountryIsJapanese()};
}

bool IsInYen(const PItem& product) { return product.CurrencyCode == "JPY"; }

// False when the player backs out. Counted as it shows, and logged as it closes, with the bracket before and after.
Task<bool> AskForAge(std::string productId) {
  ++UserData::Instance().mActionLogSaves->mAgeDialogPopCount;
  UserData::Instance().SaveActionLog();
  const int limit = SavedShop().GetPurchaseLimit();
  const int64_t before = SavedShop().GetVelmoAgeSegment();
  const Completion<bool> accepted;
  AgeVerificationPopup::Show(accepted);
  const bool chosen = co_await accepted;
  const int64_t after = SavedShop().GetVelmoAgeSegment();
  ActionLogManager::Send_age_dialog({.month_purchase = limit,
                                     .iapid = std::move(productId),
                                     .age_segment = before,
                                     .result = chosen ? after : 0,
                                     .age_change = after != before ? 1 : 0,
                                     .count = UserData::Instance().mActionLogSaves->mAgeDialogPopCount},
                                    true);
  co_return chosen;
}

// In Japan a minor may spend only so much a month.
Task<bool> PassesSpendingLimit(ShopManager::Offer offer) {
  const Row& row = offer->mShopData;
  if (!IsInYen(*offer->mPItem) || SavedShop().CheckPurchaseLimit(row.cost) == Shop::kAllowed) co_return true;
  if (SavedShop().NeedSelectAge() && !co_await AskForAge(row.ProductId())) co_return false;
  const int total = SavedShop().CheckPurchaseLimit(row.cost);
  if (total == Shop::kAllowed) co_return true;

  ActionLogManager::Send_limit_charges(
      {.age_segment = SavedShop().GetVelmoAgeSegment(), .iapid = row.ProductId(), .month_purchase = total}, true);
  co_await PopupManager::Instance().ShowAndWait<CommonPopup>(
      AddressableKeyEnum::CommonPopupS, PopupManager::CloseType::Back, [](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::Ok, GetWording("PURCHASE_MONTHLY_LIMIT_TITLE"),
                        Format(GetWording("PURCHASE_MONTHLY_LIMIT_BODY"),
                               AgeVerificationPopup::MonthlyLimitRule(SavedShop().GetAge())));
      });
  co_return false;
}

void Deliver(const SaleItem& offer, bool fromContinueOffer) {
  const Row& row = offer.mShopData;
  const PItem& product = *offer.mPItem;
  const Data::User::Item& items = *UserData::Instance().mItem;
  ActionLogManager::Send_currency_charges({.product_id = row.ProductId(),
                                           .cost_doll = row.doller,
                                           .cost = product.Cost,
                                           .currency_code = product.CurrencyCode,
                                           .charge_free_ccy = row.GetCoins().free,
                                           .charge_paid_ccy = row.GetCoins().paid,
                                           .list_type = fromContinueOffer ? 1 : 0,
                                           .prev_paid_ccy = items.PaidCoin(),
                                           .prev_free_ccy = items.FreeCoin(),
                                           .order_id = product.orderID},
                                          false);
  if (IsInYen(product)) SavedShop().AddPurchase(row.cost);
  if (row.id == ShopManager::ShopId(Define::ShopItem::ID::Vip)) Membership::Extend(row.doller);
  ShopManager::BuySaleItem(offer, Define::ShopItem::kSpendInShop, true);
}

// Waited for over frames, behind the frame. A write that fails is told by the writer and the save's notice, and the
// purchase goes on: it has been paid for.
Task<> SaveWritten() {
  const Completion<bool> written;
  SaveWriter::Get().WhenWritten(written);
  co_await written;
}

Task<bool> BuyFromStore(ShopManager::Offer offer, bool fromContinueOffer) {
  if (!co_await PassesSpendingLimit(offer)) co_return false;
  Store::Listing listing = ListingOf(offer->mShopData);
  listing.title = offer->mShopData.LocalizedName();
  const Completion<Store::Outcome> answer;
  Store::Current().Purchase(listing, answer);
  const Store::Outcome order = co_await answer;
  if (!order) co_return false;
  offer->mPItem->orderID = *order;
  {
    // The buyer and the server hear of the purchase only once it is on the disk, so that no crash can lose what they
    // were told of: meanwhile no post, whatever record asks for it, carries the charge.
    const ActionLogManager::PostHold held;
    Deliver(*offer, fromContinueOffer);
    co_await SaveWritten();
  }
  ActionLogManager::SendStack();
  // What was paid for reaches the backup now, for a save damaged before the span ends to be offered it.
  UserDataManager::Instance().UploadChoicesAtOnce();
  co_return true;
}

}  // namespace

bool ShopManager::IsStoreReady() { return Store::Current().IsReady(); }

void ShopManager::RequestProducts(Callback<bool> finished) { Store::Current().FetchPrices(std::move(finished)); }

PItem ShopManager::ProductOf(const Row& row) {
  const std::optional<Store::Price> known = Store::Current().PriceOf(ListingOf(row));
  const Store::Price price = known.value_or(Store::Price{});
  return {.ItemNo = row.pid,
          .StoreProductID = row.ProductId(),
          .Amount = 1,
          .Cost = price.amount,
          .CurrencyCode = price.currencyCode,
          .formattedPrice = price.formatted,
          .storeInfo = known.has_value(),
          .childProductID = row.ChildProductId()};
}

bool ShopManager::Purchase(Offer offer, Callback<bool, Offer> finished, bool fromContinueOffer) {
  if (mPurchasing || !offer || !offer->mPItem || !offer->IsOnSale()) return false;
  StartTask(RunPurchase(std::move(offer), std::move(finished), fromContinueOffer));
  return true;
}

Task<> ShopManager::RunPurchase(Offer offer, Callback<bool, Offer> finished, bool fromContinueOffer) {
  mPurchasing = true;
  // The caller is told that it has started before it is told how it ended.
  co_await NextFrame();
  const bool bought = co_await BuyFromStore(offer, fromContinueOffer);
  mPurchasing = false;
  finished(bought, offer);
}

}  // namespace jorvel
