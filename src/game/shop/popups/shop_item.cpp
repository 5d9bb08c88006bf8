/*
 * Fills one shop cell with an offer and keeps it current until the offer closes. Each filler
 * starts with Begin, which resets the state of the previous offer, then sets texts and pictures,
 * and ends by starting SetCost, which turns on the button for the row's cost type. mLoadCnt counts
 * the pictures still on their way; once it is down to zero and the price is set, the parent hears
 * that the size changed. From then on Refresh rereads the time and the purchases left, and calls
 * Disable when either has run out. Taps on the cell's buttons are passed to the parent.
 */
#include "game/shop/popups/shop_item.h"

#include "engine/async/wait.h"
#include "engine/base/log.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite.h"
#include "engine/scene/updates.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/button.h"
#include "game/assets/res_manager.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/text/string_utils.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/events/link_banner_manager.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/deadline_item_detail_popup.h"
#include "game/shop/shop_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using LocalizeManager::GetWording;

constexpr std::string_view kCoinSprite = "SP_Coin";
constexpr std::string_view kPartnerPicture = "PartnerImage";
constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;
constexpr int64_t kMinute = 60;

bool IsCoin(int itemId) {
  // Paid and free coins are separate item ids but look the same in a cell: both take kCoinSprite.
  return itemId == static_cast<int>(Define::Item::Id::PaidCoin) ||
         itemId == static_cast<int>(Define::Item::Id::FreeCoin);
}

bool IsFreeHeart(const ShopItemDatas::ShopItemData& row) {
  return row.id == static_cast<int>(Define::ShopItem::ID::AdHeart);
}

// The free heart's videos a day: the first parameter of its setting's first condition.
int VideosADay(const SaleItem::Setting& setting) {
  // Both lists are tested because front() on an empty vector is undefined; a setting without the
  // parameter counts as 0 videos.
  if (setting.conditions.empty() || setting.conditions.front().param.empty()) return 0;
  return setting.conditions.front().param.front();
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  // Null is accepted because a prefab may leave the part out.
  if (object) object->SetActive(shown);
}

template <class T>
void SetShown(const Ref<T>& part, bool shown) {
  if (part) part->sceneObject().SetActive(shown);
}

void SetTextOf(const Ref<Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace

REGISTER_COMPONENT(ShopItem);

void ShopItem::Describe(ComponentFields<ShopItem>& f) {
  f("mRibbon", &ShopItem::mRibbon).Optional();
  f("mRibbonText", &ShopItem::mRibbonText).Optional();
  f("mRibbonTextOutline", &ShopItem::mRibbonTextOutline).Optional();
  f("mRibbonTextShadow", &ShopItem::mRibbonTextShadow).Optional();
  f("mBargain", &ShopItem::mBargain).Optional();
  f("mEndTimeText", &ShopItem::mEndTimeText).Optional();
  f("mLimitFrame", &ShopItem::mLimitFrame).Optional();
  f("mLimitText", &ShopItem::mLimitText).Optional();
  f("mBanner", &ShopItem::mBanner).Optional();
  f("mName", &ShopItem::mName).Optional();
  f("mSaleName", &ShopItem::mSaleName).Optional();
  f("mDesc", &ShopItem::mDesc).Optional();
  f("mImage", &ShopItem::mImage).Optional();
  f("mItemImage", &ShopItem::mItemImage).Optional();
  f("mItemNun", &ShopItem::mItemNun).Optional();
  f("mItemCoin", &ShopItem::mItemCoin).Optional();
  f("mPurchasePrice", &ShopItem::mPurchasePrice).Optional();
  f("mCoinPrice", &ShopItem::mCoinPrice).Optional();
  // The buy buttons are the one field here that is not optional. Cells of different layouts leave
  // out different parts, so the code below tests the others for null before it uses them.
  f("mBuyBtn", &ShopItem::mBuyBtn);
  f("mBoosterList", &ShopItem::mBoosterList).Optional();
  f("mBoosterImageList", &ShopItem::mBoosterImageList).Optional();
  f("mBoosterNumTextList", &ShopItem::mBoosterNumTextList).Optional();
  f("mVideoCountText", &ShopItem::mVideoCountText).Optional();
  f("mLoupeImage", &ShopItem::mLoupeImage).Optional();
  f.Handler("OnClick_BuyBtn", &ShopItem::OnClick_BuyBtn);
  f.Handler("OnClick_DetailBtn", &ShopItem::OnClick_DetailBtn);
}

// ---- The three fillers

void ShopItem::SetData(IShopItemParent& parent, Offer offer, std::optional<std::string> recommend) {
  // The offer must hold a sale item, since the setters that follow read through mSaleItem.
  Begin(parent, std::move(offer));
  // Drops the tap handlers of the previous fill before SetContents adds new ones; otherwise one
  // tap would open a detail popup for each fill.
  m_ClickBoosterDisp.Clear();
  SetBanner();
  SetRemainTime();
  SetLimit();
  // A given text replaces the sale's own, even when it is empty: an empty string hides the ribbon,
  // while no value falls back to GetRecommend.
  SetRibbonOrBargain(recommend.value_or(mSaleItem->GetRecommend()));
  SetContents();
  SetName(Row().LocalizedName());
  SetDescription();
  SetPicture();
  StartRoutine(SetCost());
}

void ShopItem::SetPartnerData(IShopItemParent& parent, Offer offer) {
  Begin(parent, std::move(offer));
  // SetRemainTime writes mUpdate only when there is both an end time and a text to show it in.
  // Without either, this true stands, and Refresh can still follow a purchase limit.
  mUpdate = true;
  SetRemainTime();
  SetRibbonOrBargain(mSaleItem->GetRecommend());
  // Picture and name start out blank, so an item that is not found in its table shows nothing of
  // the previous offer.
  SetShown(mItemImage, false);
  SetName("");

  const int itemId = Row().items.empty() ? 0 : Row().items.front().itemid;
  const MasterTables& masters = Masters();
  if (ItemHelper::IsPartner(itemId)) {
    SetShown(mLoupeImage, true);
    const auto* partner = masters.mPartnerDatas ? masters.mPartnerDatas->datas.Find(itemId) : nullptr;
    if (partner) {
      const auto show = Bind(this, [this, itemId](std::shared_ptr<Sprite> picture) {
        if (!mItemImage) return;
        // Without a picture of its own, the partner shows its icon.
        if (!picture)
          return ItemIconSprite(itemId, Bind(this, [this](std::shared_ptr<Sprite> icon) {
                                  mItemImage->SetSprite(icon);
                                  SetShown(mItemImage, icon != nullptr);
                                }));
        mItemImage->SetSprite(std::move(picture));
        SetShown(mItemImage, true);
      });
      if (IShopItemParent* holder = Parent()) {
        // Counted by hand because ShopSprite reads another atlas. The sprite's name is the prefix
        // and the item id: item 12 asks for "PartnerImage12".
        ++mLoadCnt;
        holder->GetSprite(Key::PartnerImageAtlas, fmt::format("{}{}", kPartnerPicture, itemId), Counted(show));
      }
      SetName(partner->LocalizedName());
    }
  } else {
    SetShown(mLoupeImage, false);
    const bool isIcon = ItemHelper::IsPlayerIcon(itemId);
    const bool isFrame = ItemHelper::IsPhotoframe(itemId);
    const auto* icon = isIcon && masters.mPlayerIconDatas ? masters.mPlayerIconDatas->datas.Find(itemId) : nullptr;
    const auto* frame = isFrame && masters.mPhotoFrameDatas ? masters.mPhotoFrameDatas->datas.Find(itemId) : nullptr;
    if (icon || frame) {
      ItemIconSprite(itemId, Bind(this, [this](std::shared_ptr<Sprite> sprite) {
                       if (!mItemImage) return;
                       mItemImage->SetSprite(sprite);
                       SetShown(mItemImage, sprite != nullptr);
                     }));
      SetName(icon ? icon->LocalizedName() : frame->LocalizedName());
    }
  }
  StartRoutine(SetCost());
}

void ShopItem::SetDailyData(IShopItemParent& parent, Offer offer) {
  Begin(parent, std::move(offer));
  mUpdate = true;
  SetRemainTime();
  if (mRibbonText) {
    // In a daily cell the ribbon carries the number of purchases left, not a recommendation, so an
    // offer without a limit has no ribbon.
    if (!mSaleItem->HaveLimit()) {
      SetShown(mRibbonText, false);
      SetShown(mRibbon, false);
    } else {
      mRibbonText->SetText(mSaleItem->RemainingPurchasesText());
      mUpdate = true;
    }
  }
  SetShown(mItemImage, false);
  if (const ShopItemDatas::Item* first = Row().items.empty() ? nullptr : &Row().items.front()) {
    ItemIconSprite(first->itemid, Bind(this, [this](std::shared_ptr<Sprite> sprite) {
                     if (!mItemImage) return;
                     mItemImage->SetSprite(std::move(sprite));
                     SetShown(mItemImage, true);
                   }));
    SetTextOf(mName, ItemHelper::GetName(first->itemid, false));
  }
  StartRoutine(SetCost());
}

void ShopItem::Begin(IShopItemParent& parent, Offer offer) {
  mParent = &parent;
  // A parent need not be a Component. mParentIsObject remembers which kind it was, which an empty
  // mParentObject alone could not tell.
  auto* object = dynamic_cast<Component*>(&parent);
  mParentObject = Ref<Component>(object);
  mParentIsObject = object != nullptr;
  mSaleItem = std::move(offer);
  mLoadCnt = 0;
  mCostSet = false;
  // A countdown left running would make Update skip starting one for the new offer.
  mCountdown.Stop();
  mPurchases.Dispose();
  // The handler ignores which row was bought: Refresh rereads this offer's own remaining count, so
  // a purchase of something else changes nothing here.
  if (mSaleItem && mSaleItem->HaveLimit()) {
    mPurchases =
        ShopManager::Instance().OnBuyShopItem.Add(this, [this](const ShopManager::Row&, int, bool) { Refresh(); });
  }
  WakeUpdates(*this);
}

// ---- What the fillers share

void ShopItem::SetBanner() {
  const std::string url = Setting().LocalizeBannerUrl();
  if (!mBanner || url.empty()) return;
  ++mLoadCnt;
  LinkBannerManager::Instance().GetSprite(url).First().Subscribe(this, [this](std::shared_ptr<Sprite> picture) {
    --mLoadCnt;
    if (!mBanner) return;
    mBanner->SetSprite(std::move(picture));
    // The banner takes the size of its picture, which is one reason the parent is told about the
    // size only after the loads are done.
    mBanner->SetNativeSize();
    mBanner->SetColor(Color::White());
  });
}

void ShopItem::SetRemainTime() {
  if (!mEndTimeText) return;
  // An end time of 0 means the sale does not end, so there is nothing to count down.
  if (mSaleItem->EndTime() == 0) return SetShown(mEndTimeText, false);
  SetShown(mEndTimeText, true);
  mUpdate = UpdateRemainTime();
}

bool ShopItem::UpdateRemainTime() {
  const int64_t now = DateTimeUtil::NowSeconds();
  const int64_t end = mSaleItem->EndTime();
  if (end < now) {
    SetTextOf(mEndTimeText, GetWording("PURCHASE_TIMEOVER"));
    return false;
  }
  // The second that is running counts as a whole one: a sale that ends this second still has one left.
  const int64_t span = end - now + 1;
  // The text is tested only after the end time, because Refresh needs the answer also from a cell
  // that shows no time.
  if (!mEndTimeText) return true;
  // Only the largest unit is shown, rounded down: a span of 90000 seconds reads as 1 day. A sale
  // ending 59 seconds from now has a span of 60 and reads as 1 minute; a second later it reads as
  // 59 seconds.
  if (span >= kDay) {
    mEndTimeText->SetText(Format(GetWording("COMMON_LIMIT_DAY"), span / kDay));
  } else if (span >= kHour) {
    mEndTimeText->SetText(Format(GetWording("COMMON_LIMIT_HOUR"), span / kHour));
  } else if (span >= kMinute) {
    mEndTimeText->SetText(Format(GetWording("COMMON_LIMIT_MINUTE"), span / kMinute));
  } else {
    mEndTimeText->SetText(Format(GetWording("COMMON_LIMIT_SECOND"), span));
  }
  return true;
}

void ShopItem::SetLimit() {
  if (!mLimitText) return;
  if (!mSaleItem->HaveLimit()) {
    SetShown(mLimitText, false);
    SetShown(mLimitFrame, false);
    return;
  }
  SetShown(mLimitText, true);
  SetShown(mLimitFrame, true);
  mLimitText->SetText(mSaleItem->RemainingPurchasesText());
  // A limit has to be followed even when the sale has no end time, where SetRemainTime leaves
  // mUpdate alone.
  mUpdate = true;
}

// A bargain badge takes the ribbon's place.
void ShopItem::SetRibbonOrBargain(const std::string& recommend) {
  // Both start hidden, so a reused cell cannot keep the ribbon or badge of its last offer. The
  // badge appears only once its prefab has loaded.
  SetShown(mRibbon, false);
  SetShown(mBargain, false);
  const std::string& badge = Setting().bargainimage;
  if (mBargain && !badge.empty()) {
    ++mLoadCnt;
    ResManager::Instance().AddressableLoadAsset<Prefab>(badge,
                                                        Bind(this,
                                                             [this](std::shared_ptr<Prefab> prefab) {
                                                               // Counted down before the early return, so a prefab
                                                               // that fails to load does not hold up
                                                               // NotifySizeChanged.
                                                               --mLoadCnt;
                                                               if (!prefab || !mBargain) return;
                                                               ResManager::InstantiateGameObject(
                                                                   prefab, &mBargain->transform());
                                                               mBargain->SetActive(true);
                                                             }),
                                                        CachePriority::Scene);
    return;
  }
  if (!mRibbon || recommend.empty()) return;
  for (const Ref<Text>& text : {mRibbonText, mRibbonTextOutline, mRibbonTextShadow}) SetTextOf(text, recommend);
  mRibbon->SetActive(true);
}

void ShopItem::SetContents() {
  const ShopItemDatas::ShopItemData& row = Row();
  // A single item outside a sale is the main picture and needs no slots. Otherwise only coins in
  // first place may take the main picture, and the rest go into the slots: coins with two boosters
  // fill two slots from index 1, while three boosters fill three from index 0.
  if (!row.sale && row.items.size() == 1) {
    SetMainItemIcon(false);
    // The coin that decorates a main picture of coins.
    SetShown(mItemCoin, IsCoin(row.items.front().itemid));
    ShowSlotRow(false);
    return;
  }
  const bool mainIsCoins = SetMainItemIcon(true);
  SetShown(mItemCoin, mainIsCoins);
  ShowSlotRow(!mBoosterList.empty() && FillSlots(mainIsCoins ? 1 : 0) > 0);
}

void ShopItem::ShowSlotRow(bool shown) {
  const Ref<SceneObject> first = mBoosterList.empty() ? nullptr : mBoosterList.front();
  const Ref<Transform> slotRow = first ? first->transform().parent() : nullptr;
  // The last test keeps the height right over repeated fills. A cell 300 high with a row of 80
  // shrinks to 220 when the row is hidden, and a second hide leaves it at 220. Slots that sit
  // directly under the cell have no row of their own, and hiding their parent would hide the whole
  // cell.
  if (!slotRow || slotRow == Ref<Transform>(&transform()) || slotRow->sceneObject().activeSelf() == shown) return;
  slotRow->sceneObject().SetActive(shown);
  const float rowHeight = slotRow->rect().height;
  transform().SetSize({transform().rect().width, transform().rect().height + (shown ? rowHeight : -rowHeight)});
}

size_t ShopItem::FillSlots(size_t firstItem) {
  const ShopItemDatas::ShopItemData& row = Row();
  // The comparison comes first because the subtraction is unsigned and would wrap round to a huge
  // number if there were fewer items than firstItem.
  const size_t shown = row.items.size() > firstItem ? row.items.size() - firstItem : 0;
  // The loop below runs over the slots, so items beyond the last slot are left out of the cell and
  // only logged.
  if (shown > mBoosterList.size()) {
    Log::Error("the cell of shop row {} has {} slots for {} items", row.id, mBoosterList.size(), shown);
  }
  for (size_t slot = 0; slot < mBoosterList.size(); ++slot) {
    const Ref<SceneObject>& object = mBoosterList[slot];
    const Ref<Image> icon = slot < mBoosterImageList.size() ? mBoosterImageList[slot] : nullptr;
    const Ref<Text> count = slot < mBoosterNumTextList.size() ? mBoosterNumTextList[slot] : nullptr;
    const Ref<Graphic> face = object ? object->GetComponent<Graphic>() : nullptr;
    if (slot >= shown) {
      SetShown(object, false);
      // TapForDetail turns this on again when a later fill uses the slot.
      if (face) face->SetRaycastTarget(false);
      continue;
    }
    const size_t index = firstItem + slot;
    const ShopItemDatas::Item& item = row.items[index];
    SetShown(object, true);
    SetTextOf(count, item.NumString());
    const auto setIcon = Bind(this, [icon](std::shared_ptr<Sprite> sprite) {
      if (icon) icon->SetSprite(std::move(sprite));
    });
    // The row's own picture stands in for the first item's icon only. When coins hold the main
    // picture, the slots begin at index 1 and this case does not arise.
    if (index == 0 && !row.itemimage.empty()) {
      ShopSprite(row.itemimage, setIcon);
    } else if (IsCoin(item.itemid)) {
      ShopSprite(std::string(kCoinSprite), setIcon);
    } else {
      ItemIconSprite(item.itemid, setIcon);
    }
    if (face) TapForDetail(object, item.itemid);
  }
  return std::min(shown, mBoosterList.size());
}

// Puts the first item into the main picture and count, and returns whether it did. With isCoinOnly
// an item that is not coins is turned down, and the caller then shows it in a slot.
bool ShopItem::SetMainItemIcon(bool isCoinOnly) {
  const ShopItemDatas::ShopItemData& row = Row();
  if (!mItemNun || row.items.empty()) return false;
  const ShopItemDatas::Item& first = row.items.front();
  if (!IsCoin(first.itemid) && isCoinOnly) return false;

  if (mItemImage) {
    // Read before the load so that the picture fits the height of the layout and only the width
    // changes: at a height of 100, a sprite of 300 by 200 becomes 150 wide.
    const float height = mItemImage->transform().rect().height;
    const auto set = Bind(this, [this](std::shared_ptr<Sprite> sprite) {
      if (mItemImage) mItemImage->SetSprite(std::move(sprite));
    });
    if (!row.itemimage.empty()) {
      ShopSprite(row.itemimage, Bind(this, [this, height](std::shared_ptr<Sprite> sprite) {
                   if (!mItemImage) return;
                   // A sprite without height would make the ratio below divide by zero.
                   if (sprite && sprite->size().y > 0) {
                     const Vector2 size = sprite->size();
                     mItemImage->transform().SetSize({height * size.x / size.y, height});
                   }
                   mItemImage->SetSprite(std::move(sprite));
                 }));
    } else if (IsCoin(first.itemid)) {
      ShopSprite(std::string(kCoinSprite), set);
    } else {
      ItemIconSprite(first.itemid, set);
    }
    TapForDetail(&mItemImage->sceneObject(), first.itemid);
  }
  mItemNun->SetText(first.NumString());
  return true;
}

// Makes the target open the detail popup of the item. The subscription goes into
// m_ClickBoosterDisp, which SetData clears before each fill. A target without a button still
// catches the touch but opens nothing.
void ShopItem::TapForDetail(Ref<SceneObject> target, int itemId) {
  if (const Ref<Graphic> face = target->GetComponent<Graphic>()) face->SetRaycastTarget(true);
  const Ref<jorvel::Button> button = target->GetComponent<jorvel::Button>();
  if (!button) return;
  m_ClickBoosterDisp += button->onClick.Add(this, [itemId] { DeadlineItemDetailPopup::Show(itemId, {}, false); });
}

// In English a name breaks before its first parenthesis, as item names do in every list.
void ShopItem::SetName(const std::string& name) {
  const bool english = LocalizeManager::Language() == LANGUAGE::ENGLISH;
  // A cell with both name fields uses mName, and mSaleName stays as it was.
  SetTextOf(mName ? mName : mSaleName, english ? StringUtils::LineFeedBeforeParenthesis(name) : name);
}

void ShopItem::SetDescription() {
  const bool freeHeart = IsFreeHeart(Row());
  if (mDesc) {
    const std::string desc = Row().LocalizedDesc();
    // Only the free heart's text is run through Format with the number of videos; other
    // descriptions are set as they stand.
    mDesc->SetText(freeHeart ? Format(desc, VideosADay(Setting())) : desc);
  }
  if (freeHeart && mVideoCountText) {
    mVideoCountText->SetText(Format(GetWording("PURCHASE_VIDEOCOUNT_FORMAT"), VideosADay(Setting())));
  }
}

void ShopItem::SetPicture() {
  if (!mImage) return;
  // Hidden until the sprite arrives, so the previous offer's picture does not show meanwhile; a
  // row without an image stays hidden.
  SetShown(mImage, false);
  if (Row().image.empty()) return;
  ShopSprite(Row().image, Bind(this, [this](std::shared_ptr<Sprite> sprite) {
               if (!mImage) return;
               if (sprite) mImage->transform().SetSize(sprite->size());
               mImage->SetSprite(std::move(sprite));
               SetShown(mImage, true);
             }));
}

void ShopItem::ShopSprite(const std::string& name, Callback<std::shared_ptr<Sprite>> finished) {
  IShopItemParent* holder = Parent();
  // Leaving before the count goes up matters: with no parent nothing would be loaded, and
  // NotifySizeChanged would wait for it for ever.
  if (!holder) return;
  ++mLoadCnt;
  holder->GetSprite(Key::ShopAtlas, name, Counted(std::move(finished)));
}

void ShopItem::ItemIconSprite(int itemId, Callback<std::shared_ptr<Sprite>> finished) {
  ++mLoadCnt;
  ItemHelper::GetIconSprite(itemId, Counted(std::move(finished)), false);
}

// Wraps a callback so that its load is taken off mLoadCnt on arrival. The caller must have raised
// the count first, as ShopSprite and ItemIconSprite do.
Callback<std::shared_ptr<Sprite>> ShopItem::Counted(Callback<std::shared_ptr<Sprite>> finished) {
  return Bind(this, [this, finished](std::shared_ptr<Sprite> sprite) {
    // The callback may start another load, as the partner's fallback to its icon does. The count
    // can touch zero in between, but NotifySizeChanged looks at it only once a frame.
    --mLoadCnt;
    finished(std::move(sprite));
  });
}

// ---- The price, and the refresh

Task<> ShopItem::SetCost() {
  // Can start this early because it waits for mCostSet, which is set at the end of this routine.
  StartRoutine(NotifySizeChanged());
  // The cost type is used directly as an index into mBuyBtn, so the prefab must bind the buttons
  // in the order of the cost types.
  mBtnIndex = Row().costtype;
  if (mBtnIndex == kCostMoney) {
    for (const Ref<Text>& price : mPurchasePrice) SetTextOf(price, mSaleItem->GetFormattedPrice());
  } else if (mBtnIndex == kCostCoins) {
    SetTextOf(mCoinPrice, StringUtils::ToDigitSeparator(Row().cost));
  }
  co_await NextFrame();
  for (size_t index = 0; index < mBuyBtn.size(); ++index) {
    // Each button is shown or hidden, not just the right one, since a reused cell may still show
    // the button of another cost type.
    if (mBuyBtn[index]) SetShown(mBuyBtn[index], static_cast<int>(index) == mBtnIndex);
  }
  if (mBtnIndex >= 0 && mBtnIndex < static_cast<int>(mBuyBtn.size()) && mBuyBtn[mBtnIndex]) {
    mBuyBtn[mBtnIndex]->SetInteractable(true);
  } else {
    Log::Error("the cell of shop row {} has no button for the cost type {}", Row().id, mBtnIndex);
  }
  mCostSet = true;
  mEnable = true;
}

// Waits first for the price and then for the loads, because late pictures can still resize the
// cell and the parent would lay it out from a stale size.
Task<> ShopItem::NotifySizeChanged() {
  while (!mCostSet) co_await NextFrame();
  while (mLoadCnt >= 1) co_await NextFrame();
  if (IShopItemParent* holder = Parent()) holder->SizeChanged(this);
}

void ShopItem::Update() {
  // Begin wakes the updates and this puts them to rest again, so it is one pass after a fill.
  // Later calls of Refresh come from the countdown and from purchases.
  RestUpdates(*this);
  Refresh();
  // Only a sale with an end time needs the countdown; a limit alone changes through purchases,
  // which call Refresh themselves.
  if (mUpdate && mSaleItem && mSaleItem->EndTime() > 0 && !mCountdown.IsRunning()) {
    mCountdown = StartRoutine(RefreshEachSecond());
  }
}

// Once mUpdate is false, later calls return at the first line, so Disable is called once for an
// offer that closes here, and the loop in RefreshEachSecond ends too.
void ShopItem::Refresh() {
  if (!mUpdate || !mSaleItem) return;
  if (mSaleItem->EndTime() > 0 && !UpdateRemainTime()) mUpdate = false;
  if (mSaleItem->HaveLimit()) {
    SetTextOf(mLimitText, mSaleItem->RemainingPurchasesText());
    // With one purchase left the cell stays open; at zero it closes, even if the sale still has
    // time to run.
    if (mSaleItem->RemainingPurchases() < 1) mUpdate = false;
  }
  if (!mUpdate) Disable();
}

// A wait may end a hair before the second turns: that frame finds the same reading, and waits for the rest.
Task<> ShopItem::RefreshEachSecond() {
  while (mUpdate && mSaleItem) {
    co_await WaitRealSeconds(DateTimeUtil::SecondsToNextSecond());
    Refresh();
  }
}

// For good: the sale is over, or the limit used up.
void ShopItem::Disable() {
  // The index is checked again because a row's cost type may have no button in this cell.
  if (mBtnIndex >= 0 && mBtnIndex < static_cast<int>(mBuyBtn.size()) && mBuyBtn[mBtnIndex]) {
    mBuyBtn[mBtnIndex]->SetInteractable(false);
  }
  mEnable = false;
}

void ShopItem::OnClick_BuyBtn() {
  // mEnable backs up the button's own state: after Disable a click that still gets here buys
  // nothing.
  if (!mEnable || !mSaleItem) return;
  if (IShopItemParent* holder = Parent()) holder->SelectShopItem(mSaleItem);
}

void ShopItem::OnClick_DetailBtn() {
  if (!mSaleItem) return;
  if (IShopItemParent* holder = Parent()) holder->SelectPartner(mSaleItem);
}

// Empties the slots' counts and icons but leaves the slots themselves visible; hiding the unused
// ones is left to FillSlots.
void ShopItem::ClearBoosterList() {
  for (const Ref<Text>& count : mBoosterNumTextList) SetTextOf(count, "");
  for (const Ref<Image>& icon : mBoosterImageList) {
    if (icon) icon->SetSprite(nullptr);
  }
  for (const Ref<SceneObject>& slot : mBoosterList) SetShown(slot, true);
}

}  // namespace jorvel
