/*
 * Sells one offer and reports the outcome to the opener. mState is the gate: Update brings it from
 * INIT to IDLE, at once if the store is ready or else after its answer, and a choice or a cancel
 * counts only in IDLE. SelectShopItem goes by cost type to the store, which answers through
 * PurchaseResult, or to BuyForCoins. A purchase goes on to ResultSequence, or straight to
 * OnClick_Close when a coin offer has no items to show. OnClick_Close reports and closes, and
 * OnHidden then deletes the popup.
 */
#include "game/shop/popups/offer_popup.h"

#include "engine/base/log.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/res_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/master/manifests.h"
#include "game/save/commerce/shop.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/popups/coin_shortage_popup.h"
#include "game/shop/popups/purchase_result.h"
#include "game/shop/popups/shop_popup.h"
#include "game/shop/shop_manager.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/widgets/button.h"
#include "game/ui/widgets/dl_texture_loader.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using State = OfferPopup::State;

constexpr int kHourSeconds = 3600;
constexpr int kDaySeconds = 24 * kHourSeconds;
constexpr int kMinuteSeconds = 60;
// Of the shop's entry record: the city.
constexpr int kPlaceCity = 1;

Data::User::Shop& SavedShop() { return *TheSave().mShop; }

}  // namespace

REGISTER_COMPONENT(OfferPopup);
REGISTER_COMPONENT(OfferBanner);
REGISTER_COMPONENT(OfferCurrencyImagePopup);

void OfferPopup::Describe(ComponentFields<OfferPopup>& f) {
  f.Base<PopupBase>();
  f("mShopItem", &OfferPopup::mShopItem);
  f("mCloseBtn", &OfferPopup::mCloseBtn);
  f.Handler("OnClick_Cancel", &OfferPopup::OnClick_Cancel);
  f.Handler("OnClick_Close", &OfferPopup::OnClick_Close);
}

// The answer is shared because it is written by the popup and read after the popup has gone.
// OnClick_Close fills it; a popup that goes without that call leaves both values false.
void OfferPopup::Show(Offer aSaleItem, Ref<CockpitHeader> aHeader, Closed aCloseCB) {
  struct Answer {
    bool bought = false;
    bool partnerChanged = false;
  };
  const auto answer = std::make_shared<Answer>();
  PopupManager::Instance().ShowThen<OfferPopup>(
      Key::OfferPopup, PopupManager::CloseType::Back,
      [aSaleItem, aHeader, answer](OfferPopup& popup) {
        popup.InitPopup(aSaleItem, aHeader,
                        [answer](bool bought, bool partnerChanged) { *answer = {bought, partnerChanged}; });
      },
      [answer, aCloseCB](PopupResult) {
        if (aCloseCB) aCloseCB(answer->bought, answer->partnerChanged);
      });
}

// The offer must be stored before the cell is filled and the showing is counted, as both use
// mSaleItem. INIT comes last and leaves the step to IDLE to the first Update.
void OfferPopup::InitPopup(Offer aSaleItem, Ref<CockpitHeader> aHeader, Closed aCloseCB) {
  mSaleItem = std::move(aSaleItem);
  mCloseCallBack = std::move(aCloseCB);
  mHeader = std::move(aHeader);
  mBought = false;
  mPartnerChanged = false;
  mClosed = false;
  mShopItem->SetData(*this, mSaleItem, std::nullopt);
  OnHide.Add(this, [this] { OnHidden(); });
  // When the products are already known, the first Update goes to IDLE without asking the store.
  mCompleteGetTireInfo = ShopManager::IsStoreReady();
  CountShowing();
  mState = State::INIT;
}

void OfferPopup::CountShowing() {
  // One reading of the clock serves both the offer and the shop record, so the two times agree.
  const int64_t now = DateTimeUtil::NowSeconds();
  ++mSaleItem->mPlayerSaleInfo->popcount;
  mSaleItem->mPlayerSaleInfo->poptime = now;
  SavedShop().mPoppedTime = now;
  TheSave().SaveShopData(false, true);
}

void OfferPopup::Update() {
  switch (mState) {
    case State::INIT:
      if (mCompleteGetTireInfo) {
        mState = State::IDLE;
        break;
      }
      // The store answers once; until then a tap would find no price.
      mState = State::WAIT;
      // WAIT is set before the request, so later frames do not ask again and an immediate answer
      // is not overwritten. A failed load leads to IDLE as well, so the player can still cancel or
      // pay with coins.
      ShopManager::RequestProducts(Bind(this, [this](bool loaded) {
        mCompleteGetTireInfo = loaded;
        mState = State::IDLE;
      }));
      break;
    case State::IDLE:
      if (mHideCloseBtn) {
        mCloseBtn->sceneObject().SetActive(true);
        mHideCloseBtn = false;
      }
      break;
    default: break;
  }
}

// The cell has laid itself out anew: the close button comes back at the next idle frame, above it.
void OfferPopup::SizeChanged(Ref<ShopItem> /*cell*/) {
  mCloseBtn->sceneObject().SetActive(false);
  // Only the IDLE branch of Update shows the button again. If the cell changes while a purchase
  // runs, the button stays hidden until the popup is idle.
  mHideCloseBtn = true;
}

// The argument is not needed, since the popup has one cell and sells mSaleItem.
void OfferPopup::SelectShopItem(Offer /*offer*/) {
  if (mState != State::IDLE) return;
  // Read before the purchase: afterwards, lives that were only just bought would look like an
  // extension.
  mAddInfinityHeart = TheSave().mItem->IsInfinityLifeEnable();
  mState = State::SELECT;
  switch (mSaleItem->mShopData.costtype) {
    case ShopItem::kCostMoney: {
      const bool started = ShopManager::Instance().Purchase(
          mSaleItem, Bind(this, [this](bool bought, Offer sold) { PurchaseResult(bought, sold); }));
      // If the purchase did not start, the popup returns to IDLE and the offer can be tapped
      // again.
      mState = started ? State::PURCHASE_WAIT : State::IDLE;
      return;
    }
    case ShopItem::kCostCoins: return BuyForCoins();
    default:
      Log::Warning("An offer cannot sell row {} of cost type {}", mSaleItem->mShopData.id,
                   mSaleItem->mShopData.costtype);
      mState = State::IDLE;
  }
}

void OfferPopup::PurchaseResult(bool ret, Offer aSaleItem) {
  // The store may answer without an offer; the one on show is then kept for the result.
  if (aSaleItem) mSaleItem = std::move(aSaleItem);
  if (!ret) {
    mState = State::IDLE;
    return;
  }
  // Set before the results are shown, so that the close that follows reports the purchase.
  mBought = true;
  StartRoutine(ResultSequence());
}

void OfferPopup::BuyForCoins() {
  // Coins equal to the cost are enough: with a cost of 100, 100 coins buy and 99 open the shortage
  // popup. Until that one is answered the state stays SELECT, so no second tap gets through.
  if (TheSave().mItem->Coin() < mSaleItem->mShopData.cost) {
    CoinShortagePopup::Show(CoinShortagePopup::Mode::IN_SHOP,
                            Bind(this, [this](CoinShortagePopup::SelectedItem answer) {
                              AnswerCoinShortage(answer == CoinShortagePopup::SelectedItem::OK);
                            }));
    return;
  }
  mBought = true;
  ForgiveGroup();
  ShopManager::BuySaleItem(*mSaleItem, Define::ShopItem::kSpendOnOffer, true);
  // With no items there is nothing to present, but the close still reports the purchase.
  if (mSaleItem->mShopData.items.empty()) return OnClick_Close();
  StartRoutine(ResultSequence());
}

// A refusal makes the offer available again. Otherwise WAIT holds off choices and cancels until
// the shop has closed. Something bought there does not count as buying this offer, so mBought
// stays as it is.
void OfferPopup::AnswerCoinShortage(bool toShop) {
  if (!toShop) {
    mState = State::IDLE;
    return;
  }
  mState = State::WAIT;
  ShopPopup::Show(ShopPopup::StartMode::PURCHASE, Bind(this, [this] { LogShopEntry(); }),
                  Bind(this,
                       [this](bool /*bought*/, bool changed) {
                         mPartnerChanged = changed;
                         mState = State::IDLE;
                       }),
                  {}, ShopPopup::Place::NONE);
}

void OfferPopup::LogShopEntry() const {
  // Counted before sending, so the total includes this visit: after 4 saved entries the log says
  // 5.
  const int entries = ++TheSave().mActionLogSaves->mShopEntryNum;
  ActionLogManager::Send_enter({.type = ActionLog::ShopEntrance::Offer,
                                .place = kPlaceCity,
                                .offer_id = mSaleItem->mSaleSetting.offerid,
                                .total_count = entries},
                               true);
}

void OfferPopup::ForgiveGroup() {
  const std::shared_ptr<SaleItem::SaleInfo>& own = mSaleItem->mPlayerSaleInfo;
  const bool keep = mSaleItem->NeedSaveSaleInfo();
  for (const auto& info : SavedShop().GetSaleInfoByExcludeId(own->excludeid)) {
    // The offer's own record is cleared after the loop, so it is reset even if the group does not
    // contain it.
    if (info == own) continue;
    info->restricttime = 0;
    info->cancelnum = 0;
    if (keep) SavedShop().SetSaleInfo(info);
  }
  own->restricttime = 0;
  own->cancelnum = 0;
}

// Counts a dismissal for the whole group. Counts of 0, 2 and 1 all become 3, one more than the
// highest. If HasDoubtRestrictHour is above 0, this same cancel sets them back to 0 and holds the
// group instead: 24 hours put restricttime 86400 seconds from now.
void OfferPopup::OnClick_Cancel() {
  if (mState != State::IDLE) return;
  mState = State::BACK;
  const std::shared_ptr<SaleItem::SaleInfo>& own = mSaleItem->mPlayerSaleInfo;
  const auto group = SavedShop().GetSaleInfoByExcludeId(own->excludeid);
  // An empty group has no highest count to take, so the popup then just closes.
  if (!group.empty()) {
    // Taken before the loop, which changes the counts that it is drawn from.
    const int most = std::ranges::max(group, {}, &SaleItem::SaleInfo::cancelnum)->cancelnum;
    // The hours are widened before multiplying, so the product is computed in 64 bits.
    const int64_t holdUntil = DateTimeUtil::NowSeconds() + int64_t{own->HasDoubtRestrictHour} * kHourSeconds;
    for (const auto& info : group) {
      info->cancelnum = most + 1;
      // Dismissed once too often: the whole group rests, and its count starts again.
      if (own->HasDoubtRestrictHour > 0) {
        info->cancelnum = 0;
        info->restricttime = holdUntil;
      }
    }
    if (mSaleItem->NeedSaveSaleInfo()) {
      for (const auto& info : group) SavedShop().SetSaleInfo(info);
      SavedShop().SetSaleInfo(own);
      UserDataManager::Instance().Save(false);
    }
  }
  OnClick_Close();
}

void OfferPopup::OnClick_Close() {
  // Has to be set before Close, because OnHidden does nothing while it is false.
  mClosed = true;
  // The exchange empties the member before the call, so a second close reports nothing more, even
  // if the callback itself leads to it.
  if (mCloseCallBack) std::exchange(mCloseCallBack, nullptr)(mBought, mPartnerChanged);
  Close();
}

// Only after a close: a screen opened over the popup may hide it for a while.
void OfferPopup::OnHidden() {
  if (!mClosed) return;
  if (mBought) ShopManager::CreateOnSaleDict();
  cacheSprites.clear();
  // A fresh popup for the next offer: its cell keeps nothing of this one. The next may be open already.
  PopupManager::Instance().DeletePopup(*this);
}

void OfferPopup::GetSprite(AddressableKeyEnum key, const std::string& name,
                           Callback<std::shared_ptr<Sprite>> finished) {
  // The key joins atlas and sprite name, because two atlases may hold sprites of the same name.
  const std::string cacheKey = fmt::format("{}_{}", AddressableKeyHelper::GetAddress(key), name);
  // A cached sprite is handed over before GetSprite returns, so callers must be ready for the
  // callback at once.
  if (const auto cached = cacheSprites.find(cacheKey); cached != cacheSprites.end()) return finished(cached->second);
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      key,
      Bind(this,
           [this, cacheKey, name, finished](std::shared_ptr<SpriteAtlas> atlas) {
             std::shared_ptr<Sprite> sprite = atlas ? atlas->GetSprite(name) : nullptr;
             // Only a sprite that was found is kept. After a miss the caller gets null, and the
             // next request tries the atlas again.
             if (sprite) cacheSprites[cacheKey] = sprite;
             finished(std::move(sprite));
           }),
      CachePriority::Scene);
}

// ---- What follows a purchase

Task<> OfferPopup::ResultSequence() {
  // While this waits, the state is still SELECT or PURCHASE_WAIT, so a cancel or a second choice
  // is ignored.
  const bool partnerChanged =
      co_await ShowPurchaseResult(mSaleItem->mShopData, mHeader, mAddInfinityHeart, &transform());
  // Only ever raises the flag: a change of partner made during a visit to the shop must not be
  // lost.
  if (partnerChanged) mPartnerChanged = true;
  OnClick_Close();
  mState = State::IDLE;
}

// ---- The banner

void OfferBanner::Describe(ComponentFields<OfferBanner>& f) {
  f.Base<PopupBase>();
  f("mButton", &OfferBanner::mButton).Optional();
  f("TextCount", &OfferBanner::TextCount);
  f("mDLTextureLoader", &OfferBanner::mDLTextureLoader).Optional();
  f("TextTime", &OfferBanner::TextTime);
  f("DebugText", &OfferBanner::DebugText).Optional();
}

void OfferBanner::SetText_Count(int count) {
  // Only -1 empties the text; a count of 0 is written out like any other.
  TextCount->SetText(count == -1 ? std::string()
                                 : Format(LocalizeManager::GetWording("PURCHASE_OFFER_REMAIN_COUNT"), count));
}

void OfferBanner::SetText_LimitTime(int invalidAt) {
  mInvalidAt = invalidAt;
  // Zero drops below the limit at the next Update, which then writes the new time without waiting
  // for the interval to pass.
  mFrameTime = 0;
}

void OfferBanner::SetDebugText(const std::string& text) {
  // The prefab may lack this text, as its binding is optional.
  if (!DebugText) return;
  DebugText->sceneObject().SetActive(true);
  DebugText->SetText(text);
}

std::string OfferBanner::RemainText(int64_t seconds) {
  // Whole units, rounded down: 172800 seconds give 2 days, 172799 give 1 day, and 7199 give 1
  // hour.
  if (seconds >= kDaySeconds) {
    return Format(LocalizeManager::GetWording("PURCHASE_OFFER_REMAIN_DAYS"), seconds / kDaySeconds);
  }
  if (seconds < kHourSeconds) {
    // Cut toward zero: half a minute either side of the end is still "0 minutes".
    const int64_t minutes = seconds / kMinuteSeconds;
    // From -59 to 59 seconds the division gives 0, which still shows minutes. At -60 it gives -1,
    // and the sale is shown as ended.
    return minutes < 0 ? LocalizeManager::GetWording("PURCHASE_OFFER_ENDED")
                       : Format(LocalizeManager::GetWording("PURCHASE_OFFER_REMAIN_MINUTES"), minutes);
  }
  return Format(LocalizeManager::GetWording("PURCHASE_OFFER_REMAIN_HOURS"), seconds / kHourSeconds);
}

void OfferBanner::Update() {
  if (mInvalidAt == kNoEnd) {
    // Written only when there is something to clear, so an endless sale does not set its text in
    // every frame.
    if (!TextTime->text().empty()) TextTime->SetText("");
    return;
  }
  mFrameTime -= 1;
  // After a write the counter runs from 30 down to 0 without writing, and the next frame takes it
  // to -1: one write in 31 frames.
  if (mFrameTime >= 0) return;
  mFrameTime = kRefreshFrames;
  TextTime->SetText(RemainText(mInvalidAt - DateTimeUtil::NowSeconds()));
}

// ---- The large picture

void OfferCurrencyImagePopup::Describe(ComponentFields<OfferCurrencyImagePopup>& f) {
  f.Base<PopupBase>();
  f("mDLImage", &OfferCurrencyImagePopup::mDLImage);
  f("mCloseButton", &OfferCurrencyImagePopup::mCloseButton).Optional();
  f("mButton", &OfferCurrencyImagePopup::mButton).Optional();
  f.Handler("OnClick_Purchase", &OfferCurrencyImagePopup::OnClick_Purchase);
}

void OfferCurrencyImagePopup::OnEnable() {
  // Without a manifest the flag stays false, so a later enabling can still load the picture. Once
  // it is set, further enablings do not request it again.
  if (mImageSet || !mManifest) return;
  mImageSet = true;
  mDLImage->Set(mManifest->LargeImageURL);
}

}  // namespace jorvel
