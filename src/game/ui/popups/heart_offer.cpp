/*
 * Decides which heart popup to show and which sale goes in it. `Choose` looks for a free heart,
 * then for one sale by priority, and lets `TemplatesFor` turn the two into a pair of prefabs, of
 * which it takes the shop or the lose one. `LogAnswer` later reports the player's reply from the
 * values stored in the result.
 */
#include "game/ui/popups/heart_offer.h"

#include "game/actionlog/action_log_manager.h"
#include "game/ads/ad_kinds.h"
#include "game/ads/video_ads_manager.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/save/commerce/ad.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/shop/shop_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Offer = ShopManager::Offer;

constexpr int kHeartSetOfferId = 4;
constexpr int kSingleHeartOfferId = 3;
constexpr int kHeartTab = 2;

// One popup in its two wordings.
struct Templates {
  Key shop;
  Key lose;
};

// No offer counts as 0, so callers can test a missing sale and one without infinite hearts in the
// same way.
int InfiniteMinutes(const Offer& offer) { return offer ? ItemHelper::InfinityHeartSecond(offer->mShopData.items) : 0; }

Offer FreeHeartForAVideo() {
  const Offer item = ShopManager::GetSpecialOfferItemByShopId(Define::Ad::FREEHEART_SHOPID);
  // The video must be playable now, online and under its limit; otherwise the popup is chosen as
  // if there were no free heart.
  const bool usable = !GameMain::Instance().OfflineMode &&
                      VideoAdsManager::Instance().CanPlay(VideoAdsManager::UseType::FreeHeart) &&
                      !Data::UserData::Instance().mAd->mFlags.IsOn(Define::AdFlag::Id::FreeHeartLimitOver);
  return usable ? item : nullptr;
}

// A set beats any single product; then the longer time wins, and then the earlier offer.
Offer BestInfiniteHeartSale() {
  const auto worth = [](const Offer& offer) {
    // Pairs compare by their first part and then by the second, so a set worth 30 beats a single
    // product worth 120, and among sets the larger value wins.
    return std::pair(offer->mShopData.items.size() > 1, InfiniteMinutes(offer));
  };
  Offer best;
  for (const auto& [id, offer] : ShopManager::GetSaleDict()) {
    if (InfiniteMinutes(offer) == 0 || offer->ShopMode() != kHeartTab || !offer->IsOnSale()) continue;
    if (offer->mShopData.costtype != Define::ShopItem::kCostCoins) continue;
    // The strict comparison keeps the offer found first when two are equal.
    if (!best || worth(offer) > worth(best)) best = offer;
  }
  return best;
}

Templates TemplatesFor(const Offer& sale, bool free, bool single) {
  if (!sale) {
    return free ? Templates{Key::HeartFreePopup, Key::LoseHeartFreePopup}
                : Templates{Key::HeartPopup, Key::LoseHeartPopup};
  }
  // Infinite time is tested before the plain offers, because it decides the prefab whichever way
  // the sale was found.
  if (InfiniteMinutes(sale) > 0) {
    return free ? Templates{Key::HeartInfinityOfferFreePopup, Key::LoseHeartInfinityOfferFreePopup}
                : Templates{Key::HeartInfinityOfferPopup, Key::LoseHeartInfinityOfferPopup};
  }
  if (free) return {Key::HeartOfferFreePopup, Key::LoseHeartOfferFreePopup};
  // `single` changes only the lose popup. `Choose` never passes it together with `free`, so the
  // case above need not look at it.
  return {Key::HeartOfferPopup, single ? Key::LoseHeartOfferSinglePopup : Key::LoseHeartOfferPopup};
}

int PlaceForLog() {
  using enum GameStateManager::GameStateType;
  const auto state = GameStateManager::Instance().CurrentState;
  // Any state other than these two is logged as 0.
  return state == Puzzle ? 1 : state == City ? 2 : 0;
}

}  // namespace

HeartOffer HeartOffer::Choose(bool lose) {
  const Offer freeHeart = FreeHeartForAVideo();
  const Offer set = ShopManager::GetSpecialOfferItem(kHeartSetOfferId);
  // The single heart is asked for only when there is neither a set nor a free heart. With a free
  // heart and no set, the sale can therefore only be an infinite one.
  const Offer single = set || freeHeart ? nullptr : ShopManager::GetSpecialOfferItem(kSingleHeartOfferId);
  const Offer sale = set ? set : single ? single : BestInfiniteHeartSale();
  const Templates templates = TemplatesFor(sale, freeHeart != nullptr, single != nullptr);
  return {.popup = lose ? templates.lose : templates.shop,
          .sale = sale,
          .freeHeart = freeHeart,
          .lose = lose || !freeHeart,
          .logsArppuRank = !set || freeHeart};
}

void HeartOffer::LogAnswer(bool bought) const {
  // Answers to infinite heart sales are not logged here. A popup without a sale is, with offer id
  // 0.
  if (InfiniteMinutes(sale) > 0) return;
  ActionLog::ActionLog_offer_dialog record{
      .offer_id = sale ? sale->mSaleSetting.offerid : 0, .result = bought, .place = PlaceForLog()};
  if (!logsArppuRank) record.arppu_rank = 0;
  ActionLogManager::Send_offer_dialog(record, false);
}

}  // namespace jorvel
