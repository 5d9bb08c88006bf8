// The lists of the shop's two list pages: which offers they show, in which groups and order, with which cell.
#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/shop_popup.h"
#include "game/shop/shop_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Offer = ShopPopup::Offer;
using Offers = std::vector<Offer>;
using OfferType = SaleSettingDatas::OfferType;
using ShopId = Define::ShopItem::ID;

// The scroll back, the two spacers: a content with no more than these holds no cell.
constexpr int kFramingChildren = 3;

enum class Filler { Data, Partner, Daily };

bool IsShopId(const ShopItemDatas::ShopItemData& row, ShopId id) { return row.id == static_cast<int>(id); }

// An offer without items gives 0; Sort tests for items on its own, so that this 0 is never looked
// up as an item.
int FirstItemId(const SaleItem& offer) {
  return offer.mShopData.items.empty() ? 0 : offer.mShopData.items.front().itemid;
}

// Newest first; equal starts by ascending offer id.
void SortByStart(Offers& offers) {
  // Starts of 200, 100 and 100 with offer ids 5, 9 and 7 come out as 5, 7, 9.
  std::ranges::stable_sort(offers, [](const Offer& a, const Offer& b) {
    if (a->mPlayerSaleInfo->starttime != b->mPlayerSaleInfo->starttime) {
      return a->mPlayerSaleInfo->starttime > b->mPlayerSaleInfo->starttime;
    }
    return a->mSaleSetting.offerid < b->mSaleSetting.offerid;
  });
}

void SortByCost(Offers& offers) {
  std::ranges::stable_sort(offers,
                           [](const Offer& a, const Offer& b) { return a->mShopData.cost < b->mShopData.cost; });
}

// The cell template of an offer, and how it is filled.
std::pair<Key, Filler> TemplateOf(const SaleItem& offer) {
  const ShopItemDatas::ShopItemData& row = offer.mShopData;
  if (offer.mSaleSetting.offertype == OfferType::DAILY) return {Key::ShopItemDaily, Filler::Daily};
  // Takes exactly one item. An offer of several whose first item is a partner still joins the
  // partner group in Sort, but is drawn from the set or sale template.
  if (row.items.size() == 1 && ItemHelper::IsUniqueItem(row.items.front().itemid)) {
    return {Key::ShopItemPartner, Filler::Partner};
  }
  Key key = Key::ShopItem;
  if (row.items.size() >= 2) {
    key = Key::ShopItemSet;
  } else if (IsShopId(row, ShopId::AdHeart)) {
    key = Key::ShopItemFreeHeart;
  } else if (row.id >= static_cast<int>(ShopId::InfinityHeart15) &&
             row.id <= static_cast<int>(ShopId::InfinityHeart720)) {
    key = Key::ShopItemSale;
  }
  // Comes last because it overrides the key chosen above: an offer of two items has ShopItemSet at
  // first, yet ends as ShopItemSale if row.sale is set. Daily and partner cells have returned
  // before this.
  if (row.sale || offer.mSaleSetting.offertype == OfferType::NORMAL ||
      !offer.mSaleSetting.LocalizeBannerUrl().empty()) {
    key = Key::ShopItemSale;
  }
  return {key, Filler::Data};
}

// The offers of one build of one page. Sort fills seven of the groups; CreateListCoroutine adds
// daily and ordered itself.
struct Groups {
  Offers normal, limited, daily, ordered, set, single, partner, icon, frame;

  // In the order in which the page shows them.
  std::array<Offers*, 9> InOrder() {
    // The pointers lead into this object and are good only while it stays in place. A new group
    // has to be added here, with a larger array size, or the page does not show it.
    return {&normal, &limited, &daily, &ordered, &set, &single, &partner, &icon, &frame};
  }
};

// Into the first group that fits; partners, icons and frames that the player holds are not listed at all.
void Sort(const Offer& offer, Groups& groups) {
  const Data::User::Item& items = *Data::UserData::Instance().mItem;
  const int first = FirstItemId(*offer);
  const bool hasItems = !offer->mShopData.items.empty();
  // The order of the tests decides. A NORMAL offer is taken before its items are looked at, so it
  // is listed even when the player holds them. A partner on a limited sale stays with the
  // partners, as that test precedes NeedSaveSaleInfo.
  if (offer->mSaleSetting.offertype == OfferType::NORMAL) return groups.normal.push_back(offer);
  if (hasItems && ItemHelper::IsPartner(first)) {
    if (!items.HasPartner(first)) groups.partner.push_back(offer);
    // Returns for a held partner too, which would otherwise fall through to the limited, set or
    // single group.
    return;
  }
  if (hasItems && ItemHelper::IsPlayerIcon(first)) {
    if (!items.HasPlayerIcon(first)) groups.icon.push_back(offer);
    return;
  }
  if (hasItems && ItemHelper::IsPhotoframe(first)) {
    if (!items.HasPhotoFrame(first)) groups.frame.push_back(offer);
    return;
  }
  if (offer->NeedSaveSaleInfo()) return groups.limited.push_back(offer);
  if (offer->mShopData.items.size() >= 2) return groups.set.push_back(offer);
  groups.single.push_back(offer);
}

// Takes the first offer of that shop id out of the list.
Offer TakeOut(Offers& offers, int shopId) {
  const auto found =
      std::ranges::find_if(offers, [shopId](const Offer& offer) { return offer->mShopData.id == shopId; });
  if (found == offers.end()) return nullptr;
  // Copied first, since the erase invalidates the iterator.
  Offer taken = *found;
  offers.erase(found);
  return taken;
}

// Those that are not on their way out.
int LiveChildren(const Transform& content) {
  // If destroyed children counted, a list that was just cleared could still look built, and
  // CreateListCoroutine would leave at once.
  return static_cast<int>(std::ranges::count_if(
      content.CopyChildren(), [](const Ref<Transform>& child) { return !child->sceneObject().isDestroyed(); }));
}

}  // namespace

void ShopPopup::CreateList(Mode mode) {
  // The products can answer before a tab is open, or once the popup has closed.
  if (mode == Mode::NONE) return;
  const auto index = static_cast<size_t>(mode);
  // A list that is being built is let finish: it would otherwise stay half built. A rebuild clears it first.
  if (mCoroutineCreateList[index].IsRunning()) return;
  // Raised before the routine starts, which reads the number as its own.
  ++mCreateReqId[index];
  mCoroutineCreateList[index] = StartRoutine(CreateListCoroutine(mode));
}

// The clearing has to come first: it stops a running build, which would make CreateList return
// without doing anything.
Task<> ShopPopup::ReCreateList(Mode mode) {
  ClearContent(mode);
  co_await NextFrame();
  CreateList(mode);
}

Task<> ShopPopup::ReCreateListAll(Mode mode) {
  ClearContent(Mode::PURCHASE);
  ClearContent(Mode::COIN);
  co_await NextFrame();
  // The given mode is built first, then the rest in a fixed order: COIN gives COIN, PURCHASE, VIP.
  // For VIP the two lists are started first and ShowVip runs last.
  if (mode != Mode::VIP) CreateList(mode);
  for (const Mode other : {Mode::PURCHASE, Mode::VIP, Mode::COIN}) {
    if (other == mode) continue;
    if (other == Mode::VIP) {
      ShowVip();
    } else {
      CreateList(other);
    }
  }
  if (mode == Mode::VIP) ShowVip();
}

// Also ends a build of that list that is under way, whose late cells would otherwise appear.
void ShopPopup::ClearContent(Mode mode) {
  const auto index = static_cast<size_t>(mode);
  // Must precede the lines below, which index by mode untested. A negative mode would be caught as
  // well, since the cast makes it a very large number.
  if (index >= mContentList.size() || mode == Mode::VIP) return;
  ++mCreateReqId[index];
  mCoroutineCreateList[index].Stop();
  for (const Ref<Transform>& child : mContentList[index]->CopyChildren()) child->sceneObject().Destroy();
}

// Reads the cells from the scene, passing over children without a ShopItem, such as the spacers.
// The mode must have an entry in mContentList.
std::vector<Ref<ShopItem>> ShopPopup::Cells(Mode mode) const {
  std::vector<Ref<ShopItem>> cells;
  for (const Ref<Transform>& child : mContentList[static_cast<size_t>(mode)]->CopyChildren()) {
    if (child->sceneObject().isDestroyed()) continue;
    if (const Ref<ShopItem> cell = child->sceneObject().GetComponent<ShopItem>()) cells.push_back(cell);
  }
  return cells;
}

// Gives -1 or 1, never 0. Offers with an end time precede those without; within each kind the
// later start is first. Equal starts give -1 in both directions, so this alone is no valid order
// for a sort.
int ShopPopup::CompareUniqueSaleItem(const SaleItem& a, const SaleItem& b) {
  if (a.HaveEndTime() != b.HaveEndTime()) return a.HaveEndTime() ? -1 : 1;
  return b.mPlayerSaleInfo->starttime > a.mPlayerSaleInfo->starttime ? 1 : -1;
}

Task<> ShopPopup::CreateListCoroutine(Mode mode) {
  const auto index = static_cast<size_t>(mode);
  const int requestId = mCreateReqId[index];
  const Ref<Transform> content = mContentList[index];
  bool mustSave = false;
  // Content with a live child counts as built, so asking again for the same tab changes nothing. A
  // rebuild has to go through ClearContent.
  if (LiveChildren(*content) > 0) co_return;

  const auto& catalogue = ShopManager::GetSaleDict();
  if (catalogue.empty()) {
    if (mode == Mode::COIN) mNoSaleItem->SetActive(true);
    if (mode == Mode::PURCHASE) {
      SetStoreInfoError();
      mNoPurchaseItem->SetActive(true);
    }
    co_return;
  }

  Groups groups;
  for (const auto& [offerId, offer] : catalogue) {
    if (offer && offer->mShopData.tab == static_cast<int>(mode) && offer->IsOnSale()) Sort(offer, groups);
  }
  // Ties, which the comparison puts first whichever comes first, keep the catalogue's order.
  const auto unique = [](const Offer& a, const Offer& b) {
    return CompareUniqueSaleItem(*a, *b) < 0 && CompareUniqueSaleItem(*b, *a) > 0;
  };
  for (Offers* group : {&groups.partner, &groups.icon, &groups.frame}) std::ranges::stable_sort(*group, unique);
  if (const auto order = ShopManager::GetOfferOrderSetting(); !order.empty()) {
    // A configured order replaces the sort by start for this group alone.
    groups.normal = ShopManager::SortOfferOrder(order, groups.normal);
  } else {
    SortByStart(groups.normal);
  }
  SortByStart(groups.limited);
  SortByCost(groups.set);
  SortByCost(groups.single);

  std::optional<SaleSettingOrder> orderSetting;
  if (mode == Mode::PURCHASE) {
    orderSetting = ShopManager::GetOrderSetting(mPlace != Place::CONTINUE);
    if (orderSetting) {
      // The setting's sequence becomes that of the group. Each id is sought among the sets, then
      // the singles; one found in neither is skipped. Taking the offer out keeps it from being
      // listed twice.
      for (const SaleSettingOrder::OrderInfo& entry : orderSetting->lists) {
        Offer taken = TakeOut(groups.set, entry.id);
        if (!taken) taken = TakeOut(groups.single, entry.id);
        if (taken) groups.ordered.push_back(std::move(taken));
      }
    }
  } else if (mode == Mode::COIN) {
    if (Offer daily = ShopManager::GetDailySaleItem(true)) groups.daily.push_back(std::move(daily));
  }

  const Ref<SceneObject> scrollBack = ResManager::InstantiateGameObject(*mScrollBack, content);
  scrollBack->SetActive(false);
  ResManager::InstantiateGameObject(*mPaddingTop, content)->SetActive(true);
  bool first = true;
  for (Offers* group : groups.InOrder()) {
    if (group->empty()) continue;
    // Stands between filled groups only: with just set and icon filled, one separator is made,
    // after the sets.
    if (!first) ResManager::InstantiateGameObject(*mSeparator, content)->SetActive(true);
    first = false;
    for (const Offer& offer : *group) {
      if (const std::string& badge = offer->mSaleSetting.bargainimage; !badge.empty()) {
        // The result is not used; the wait holds back the cell until the badge's load has ended.
        co_await ResManager::Instance().Load<Prefab>(badge, CachePriority::Scene);
      }
      const auto [key, filler] = TemplateOf(*offer);
      const std::shared_ptr<Prefab> prefab = co_await ResManager::Instance().Load<Prefab>(key, CachePriority::Scene);
      if (!prefab) {
        Log::Warning("the shop's cell {} did not load", AddressableKeyHelper::GetAddress(key));
      } else if (mCreateReqId[index] == requestId) {
        const Ref<ShopItem> cell = prefab->Instantiate<ShopItem>(content);
        // So that a script can find it.
        cell->sceneObject().SetName(fmt::format("Offer{}", offer->mSaleSetting.offerid));
        switch (filler) {
          case Filler::Daily: cell->SetDailyData(*this, offer); break;
          case Filler::Partner: cell->SetPartnerData(*this, offer); break;
          case Filler::Data: {
            std::optional<std::string> recommend;
            // Only the PURCHASE page can have an orderSetting, so cells on the COIN page get no
            // recommendation.
            if (orderSetting && offer->mSaleSetting.offertype == OfferType::NONE) {
              recommend = orderSetting->GetRecommendString(offer->mShopData.id);
            }
            cell->SetData(*this, offer, recommend);
            break;
          }
        }
      }
      // The city's automatic offer counts a first listing as a showing.
      if (offer->mSaleSetting.offertype == OfferType::NORMAL && offer->mPlayerSaleInfo->popcount == 0) {
        offer->mPlayerSaleInfo->popcount = 1;
        offer->mPlayerSaleInfo->poptime = DateTimeUtil::NowSeconds();
        mustSave = true;
      }
    }
  }
  ResManager::InstantiateGameObject(*mPaddingBottom, content)->SetActive(true);
  co_await NextFrame();

  scrollBack->SetActive(true);
  ShowEmptyPanel(mode, *content);
  if (mustSave) Data::UserData::Instance().SaveShopData(false, true);
  mCoroutineCreateList[index] = {};
}

void ShopPopup::ShowEmptyPanel(Mode mode, Transform& content) {
  // Counts what really stands in the content, not the offers found. No offers leave 3 children and
  // show the panel; a single cell makes 4 and hides it.
  const bool empty = LiveChildren(content) <= kFramingChildren;
  if (mode == Mode::PURCHASE) {
    if (empty) SetStoreInfoError();
    mNoPurchaseItem->SetActive(empty);
  } else if (mode == Mode::COIN) {
    mNoSaleItem->SetActive(empty);
  }
}

// The store tells no more of a failure than that its prices could not be had.
void ShopPopup::SetStoreInfoError() {
  constexpr int kNoPrices = 1;
  // Code 0 hides the error item and leaves its old text alone.
  const int code = mCompleteGetTireInfo ? 0 : kNoPrices;
  mParseErrorItem->SetActive(code != 0);
  if (code != 0) mParseErrorCode->SetText(Format("ErrorCode:{0}", code));
}

// On a cache hit finished runs before this returns, otherwise once the load answers, so callers
// must cope with both. Without a sprite it receives null and nothing is cached, so the next call
// loads again.
void ShopPopup::GetSprite(AddressableKeyEnum atlas, const std::string& name,
                          Callback<std::shared_ptr<Sprite>> finished) {
  const std::string cacheKey = fmt::format("{}_{}", AddressableKeyHelper::GetAddress(atlas), name);
  if (const auto cached = cacheSprites.find(cacheKey); cached != cacheSprites.end()) return finished(cached->second);
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      atlas,
      Bind(this,
           [this, cacheKey, name, finished](std::shared_ptr<SpriteAtlas> loaded) {
             std::shared_ptr<Sprite> sprite;
             // Looked up again because two requests for one sprite can both miss before the first
             // load ends; the later one then takes the stored sprite.
             if (const auto cached = cacheSprites.find(cacheKey); cached != cacheSprites.end()) {
               sprite = cached->second;
             } else if (loaded) {
               sprite = loaded->GetSprite(name);
               if (sprite) cacheSprites[cacheKey] = sprite;
             }
             finished(std::move(sprite));
           }),
      CachePriority::Scene);
}

}  // namespace jorvel
