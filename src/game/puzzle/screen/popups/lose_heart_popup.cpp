/*
 * Sells hearts for coins or for watching a video, then flies what was gained into the counters and
 * closes. InitPopup keeps the two offers and fills the rows that the prefab has; from then on a
 * button starts a purchase, a video or the way out. These paths share mProcessing: the first tap
 * sets it, later taps are dropped, and it is cleared again where the popup stays open, after a
 * failed video or a fruitless visit to the coin shop. Gains reach the flights through totals in
 * UserDataManager, and the paths that end the popup meet in Finish.
 */
#include "game/puzzle/screen/popups/lose_heart_popup.h"

#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/core/extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/events/link_banner_manager.h"
#include "game/puzzle/screen/popups/stage_offers.h"
#include "game/save/commerce/act_record.h"
#include "game/save/commerce/ad.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/get_item_list_popup.h"
#include "game/shop/popups/item_get_popups.h"
#include "game/shop/shop_manager.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using LocalizeManager::GetWording;
using Row = ShopManager::Row;

// The coin, heart and infinite-heart flights are all given this same pair.
constexpr float kFlightDelay = 0.3f;
constexpr float kFlightRest = 0.5f;
// The types of a video for a heart, in the log.
constexpr int kAdTypeOutOfHearts = 1;
constexpr int kAdTypeHeartShop = 6;

// Looked up afresh on each call, and null when the shop has no such row, so callers test it before
// use. It is also the price that a sale's discount is measured against.
const Row* OrdinaryPack() { return ShopManager::FindRow(Define::ShopItem::ID::Heart); }

// Shows the pack's first item only, whatever else it holds. An item with a time text shows that in
// place of its number; otherwise a count of 5 reads "+5". `price` is null for the video row, which
// has no coin price.
void ShowRow(const Row& row, Text& count, const Ref<Text>& price) {
  if (const ShopItemDatas::Item* first = row.GetFirstItem()) {
    const std::string time = ItemHelper::ConvertInfinityHeartAbbreviationText(first->itemid);
    count.SetText("+" + (time.empty() ? std::to_string(first->num) : time));
  }
  if (price) price->SetText(ToDigitSeparator(row.cost));
}

// Compares the two costs, not the number of hearts in each pack. With an ordinary cost of 900 and
// an offer at 600 the result is 33, the fraction being cut off. A dearer offer gives a negative
// number, which ShowBargain hides, and a missing or free ordinary pack gives 0 instead of a
// division by zero.
int DiscountPercent(const Row& offer) {
  const Row* pack = OrdinaryPack();
  if (!pack || pack->cost <= 0) return 0;
  return static_cast<int>((1 - static_cast<float>(offer.cost) / static_cast<float>(pack->cost)) * 100);
}

// Names only the largest unit that is not zero and drops the rest: 90000 seconds, a day and an
// hour, reads as 1 day, and 5400 seconds as 1 hour.
std::string TimeLeftText(int64_t seconds) {
  const DateTimeUtil::DHMS left = DateTimeUtil::SecondToDHMS(seconds);
  if (left.days >= 1) return Format(GetWording("COMMON_LIMIT_DAY"), left.days);
  if (left.hours >= 1) return Format(GetWording("COMMON_LIMIT_HOUR"), left.hours);
  return Format(GetWording("COMMON_LIMIT_MINUTE"), left.minutes);
}

// The limit is the first parameter of the sale's first condition. A sale without one gets the
// largest int, which in practice means no limit.
int DailyLimitOf(const SaleItem& offer) {
  const auto& conditions = offer.mSaleSetting.conditions;
  const bool limited = !conditions.empty() && !conditions.front().param.empty();
  return limited ? conditions.front().param.front() : std::numeric_limits<int>::max();
}

}  // namespace

REGISTER_COMPONENT(LoseHeartPopup);

// Parts of the rows are optional because a prefab holds only some rows, so InitPopup tests a row's
// parent before it touches the texts inside. The gray filter, the two icons and mSecondGainStart
// are used without a test, and every prefab must supply them.
void LoseHeartPopup::Describe(ComponentFields<LoseHeartPopup>& f) {
  f.Base<PopupBase>();
  f("mNormalHeartParent", &LoseHeartPopup::mNormalHeartParent).Optional();
  f("mNormalHeartNum", &LoseHeartPopup::mNormalHeartNum).Optional();
  f("mNormalHeartPriceNum", &LoseHeartPopup::mNormalHeartPriceNum).Optional();
  f("mAdHeartParent", &LoseHeartPopup::mAdHeartParent).Optional();
  f("mAdHeartNum", &LoseHeartPopup::mAdHeartNum).Optional();
  f("mSingleHeartParent", &LoseHeartPopup::mSingleHeartParent).Optional();
  f("mSingleHeartNum", &LoseHeartPopup::mSingleHeartNum).Optional();
  f("mSingleHeartPriceNum", &LoseHeartPopup::mSingleHeartPriceNum).Optional();
  f("mOfferHeartParent", &LoseHeartPopup::mOfferHeartParent).Optional();
  f("mOfferHeartNum", &LoseHeartPopup::mOfferHeartNum).Optional();
  f("mOfferHeartPriceNum", &LoseHeartPopup::mOfferHeartPriceNum).Optional();
  f("mOfferHeartOffText", &LoseHeartPopup::mOfferHeartOffText).Optional();
  f("mOfferHeartRemainText", &LoseHeartPopup::mOfferHeartRemainText).Optional();
  f("mOfferHeartName", &LoseHeartPopup::mOfferHeartName).Optional();
  f("mOfferHeartImage", &LoseHeartPopup::mOfferHeartImage).Optional();
  f("mOfferHeartBuyButton", &LoseHeartPopup::mOfferHeartBuyButton).Optional();
  f("mOfferHeartSaleTextBase", &LoseHeartPopup::mOfferHeartSaleTextBase).Optional();
  f("mOfferHeartSaleText", &LoseHeartPopup::mOfferHeartSaleText).Optional();
  f("mLimitText", &LoseHeartPopup::mLimitText).Optional();
  f("mCoinFrame", &LoseHeartPopup::mCoinFrame);
  f("mCoinIconImage", &LoseHeartPopup::mCoinIconImage);
  f("mHeartFrame", &LoseHeartPopup::mHeartFrame);
  f("mHeartIconImage", &LoseHeartPopup::mHeartIconImage);
  f("mGrayFilter", &LoseHeartPopup::mGrayFilter);
  f("mSecondGainStart", &LoseHeartPopup::mSecondGainStart);
  f.Handler("OnClick_BuyNormal", &LoseHeartPopup::OnClick_BuyNormal);
  f.Handler("OnClick_BuyOfferSingle", &LoseHeartPopup::OnClick_BuyOfferSingle);
  f.Handler("OnClick_BuyOffer", &LoseHeartPopup::OnClick_BuyOffer);
  f.Handler("OnClick_Free", &LoseHeartPopup::OnClick_Free);
  f.Handler("OnClick_Close", &LoseHeartPopup::OnClick_Close);
}

// Sets all state anew, so nothing lingers from an earlier showing. `lose` changes only the type
// under which a video watch is logged, not what is offered.
void LoseHeartPopup::InitPopup(std::shared_ptr<SaleItem> sale, std::shared_ptr<SaleItem> freeHeart,
                               Callback<bool> closed, bool lose) {
  mSaleItem = std::move(sale);
  mFreeHeartSaleItem = std::move(freeHeart);
  mCloseCallBack = std::move(closed);
  mIsForceOffer = lose;
  mProcessing = mIsAdvertWatched = false;
  // Needs both the row and the offer. OnClick_Close relies on this too, so that a player who was
  // never shown a video is not logged as declining one.
  mIsAdvertAvailable = mAdHeartParent && mFreeHeartSaleItem;
  mGrayFilter->SetActive(false);

  SafeSetActive(mAdHeartParent, mIsAdvertAvailable);
  // Both rows present the same sale, so the prefab decides whether it appears as the plain row,
  // the detailed one or both.
  SafeSetActive(mSingleHeartParent, mSaleItem != nullptr);
  SafeSetActive(mOfferHeartParent, mSaleItem != nullptr);
  if (mNormalHeartParent && OrdinaryPack()) ShowRow(*OrdinaryPack(), *mNormalHeartNum, mNormalHeartPriceNum);
  if (mIsAdvertAvailable) ShowRow(mFreeHeartSaleItem->mShopData, *mAdHeartNum, nullptr);
  if (mSaleItem && mSingleHeartParent) ShowRow(mSaleItem->mShopData, *mSingleHeartNum, mSingleHeartPriceNum);
  if (mSaleItem && mOfferHeartParent) ShowBargain();
}

// Called only when there is a sale and a row for it, which is why the sale is used here without a
// test.
void LoseHeartPopup::ShowBargain() {
  const SaleItem& offer = *mSaleItem;
  ShowRow(offer.mShopData, *mOfferHeartNum, mOfferHeartPriceNum);
  mOfferHeartName->SetText(offer.mShopData.LocalizedName());

  const int percent = DiscountPercent(offer.mShopData);
  // The parent is switched rather than the text, so that the badge around it disappears too when
  // there is no real discount.
  SafeSetActive(mOfferHeartOffText->transform().parent(), percent > 0);
  mOfferHeartOffText->SetText(Format(GetWording("COMMON_SALE_OFF"), percent));
  mOfferHeartSaleTextBase->SetActive(!offer.GetRecommend().empty());
  mOfferHeartSaleText->SetText(offer.GetRecommend());
  SafeSetActive(mLimitText, offer.HaveLimit());
  mLimitText->SetText(offer.RemainingPurchasesText());

  // Hidden until ShowBanner has a picture, and left hidden if the sale has no address for one or
  // loading yields nothing.
  SafeSetActive(mOfferHeartImage, false);
  if (const std::string url = offer.mSaleSetting.LocalizeBannerUrl(); !url.empty()) StartRoutine(ShowBanner(url));
  // UpdateTimer disables this button when a sale runs out, so a new showing has to enable it
  // again.
  mOfferHeartBuyButton->SetInteractable(true);
  SafeSetActive(mOfferHeartRemainText, offer.HaveEndTime());
  // The line under the offer holds only these two, and leaves no empty band without them.
  if (mLimitText) SafeSetActive(mLimitText->transform().parent(), offer.HaveLimit() || offer.HaveEndTime());
  if (offer.HaveEndTime()) StartRoutine(UpdateTimer());
}

// Takes the address by value, because the coroutine goes on after the caller's string is gone.
Task<> LoseHeartPopup::ShowBanner(std::string url) {
  const auto banner = co_await LinkBannerManager::Instance().GetSprite(url).Next();
  mOfferHeartImage->SetSprite(banner);
  SafeSetActive(mOfferHeartImage, banner != nullptr);
}

// Reads the clock anew on each round instead of counting down, so a late wake-up does not make the
// text drift. A sale that is already over skips the loop and loses its button at once. The popup's
// other rows stay usable.
Task<> LoseHeartPopup::UpdateTimer() {
  while (DateTimeUtil::NowSeconds() < mSaleItem->EndTime()) {
    mOfferHeartRemainText->SetText(TimeLeftText(mSaleItem->EndTime() - DateTimeUtil::NowSeconds()));
    co_await WaitRealSeconds(1);
  }
  mOfferHeartRemainText->SetText(GetWording("PURCHASE_TIMEOVER"));
  mOfferHeartBuyButton->SetInteractable(false);
}

void LoseHeartPopup::Buy(std::shared_ptr<SaleItem> offer) {
  const Row* row = offer ? &offer->mShopData : OrdinaryPack();
  // The row is tested first: were mProcessing set before a return for a missing row, nothing would
  // clear it and the buttons would stay dead.
  if (!row || std::exchange(mProcessing, true)) return;
  // Having exactly the price is enough: at a cost of 900, 900 coins buy the pack and 899 lead to
  // LessCoin.
  if (TheSave().mItem->Coin() < row->cost) {
    StartTask(LessCoin());
    return;
  }
  if (offer) {
    ShopManager::BuySaleItem(*offer, Define::ShopItem::kSpendOnLives, true);
  } else {
    ShopManager::BuyShopItem(*row, Define::ShopItem::kSpendOnLives, true);
  }
  // mProcessing stays set through the flights and up to Finish, so no tap can buy again or close
  // the popup halfway.
  StartTask(CoinHeartEffectCoroutine(true));
}

// A visit to the coin shop may itself have brought hearts, and then this popup has no more purpose
// and closes. It reports false, since no hearts were bought here. In the other cases the same
// assignment clears mProcessing, and the player can try again with the new coins.
Task<> LoseHeartPopup::LessCoin() {
  const bool visited = co_await StageOffers::OfferMoreCoins(ActionLog::ShopEntrance::LivesPopup);
  const Data::User::Item& items = *TheSave().mItem;
  mProcessing = visited && (items.IsInfinityLifeEnable() || items.LifeCount() > 0);
  if (mProcessing) Finish(false);
}

void LoseHeartPopup::OnClick_Free() {
  if (!std::exchange(mProcessing, true)) StartTask(WatchForHeart());
}

Task<> LoseHeartPopup::WatchForHeart() {
  using namespace StageOffers;
  // Taken once before the video, so that the offer and the watch are logged with the same place.
  const int place = VideoPlace();
  ActionLogManager::Send_advert_offers(
      {.media = VideoMedia(), .ad_play = 1, .place = place, .type = kAdTypeOutOfHearts}, true);
  // Saved with the heart, and kept though the popup is gone by then; the watch is logged with it.
  const auto logWatched = Bind(this, [this, place] {
    LogWatch(kWatchRewarded, place, false);
    AppsFlyerManager::SendEvent_AD_VIEW(VideoMedia());
  });
  // Holds its own share of the offer and does not read it through the popup. The log comes last
  // because LogWatch reads the day's view count, which has to include this video.
  const auto grant = [offer = mFreeHeartSaleItem, logWatched] {
    TheSave().mAd->UpdateViewCountDay();
    TheSave().mAd->GotFreeHeart(DailyLimitOf(*offer));
    ShopManager::BuyShopItem(offer->mShopData, Define::ShopItem::kSpendOnLives, true);
    logWatched();
  };
  const Video video = co_await WatchVideo(VideoAdsManager::UseType::FreeHeart, grant);
  // A video that was broken off counts as well, so closing the popup later is not logged as
  // declining. Only a lack of videos leaves the flag unset.
  if (video != Video::NoStock) mIsAdvertWatched = true;
  if (video == Video::BrokenOff) {
    LogWatch(kWatchBrokenOff, place, true);
    co_await TellVideoFailed();
  }
  // Without a full watch there is nothing to fly, so the popup stays open and its buttons work
  // again.
  if (video != Video::Watched) {
    mProcessing = false;
    co_return;
  }

  co_await CoinHeartEffectCoroutine(false);
}

void LoseHeartPopup::LogWatch(int watch, int place, bool sendRequest) const {
  ActionLogManager::Send_advert_watches({.watch = watch,
                                         .watch_count = TheSave().mAd->GetViewCountDay_FreeHeart(),
                                         .media = StageOffers::VideoMedia(),
                                         .place = place,
                                         .today_ply = TheSave().mActRecord->GetProgressPlayCnt(1),
                                         .type = mIsForceOffer ? kAdTypeOutOfHearts : kAdTypeHeartShop,
                                         .kind = 3,
                                         .amount = 1},
                                        sendRequest);
}

// mProcessing is not cleared on this path, as the popup is on its way out.
void LoseHeartPopup::OnClick_Close() {
  if (std::exchange(mProcessing, true)) return;
  SoundManager::Instance().Play(Key::JV_SE_003, {.port = Define::Jorvel::Port::SE3});
  Finish(false);
  if (!mIsAdvertAvailable || mIsAdvertWatched) return;

  const int place = StageOffers::ShopPlace();
  ActionLogManager::Send_advert_offers({.media = StageOffers::VideoMedia(),
                                        .place = place,
                                        .type = mSaleItem ? mSaleItem->mSaleSetting.offerid : 0,
                                        .stage = {.stage_type = static_cast<int>(TheSave().mPlayer->mCurrentTimeZone)}},
                                       false);
  LogWatch(StageOffers::kWatchDeclined, place, true);
}

// Plays whatever gains UserDataManager still holds, whichever path produced them; `bought` is
// merely passed on to Finish. Ordinary coins and hearts fly together, and infinite hearts follow
// after their notice.
Task<> LoseHeartPopup::CoinHeartEffectCoroutine(bool bought) {
  UserDataManager& gains = UserDataManager::Instance();
  Transform& coinIcon = *mCoinIconImage;
  Transform& heartIcon = *mHeartIconImage;
  // Noted before the flights start, so that the waits below match the flights that were begun even
  // if the totals change meanwhile.
  const bool coins = gains.mGainCoinRemain > 0;
  const bool hearts = gains.mGainHeartRemain > 0;
  const bool both = coins && hearts;
  const Vector3 middle = gains.ToEffectPosition(transform());
  // The offset from the middle to mSecondGainStart. If that lies 200 to the right, coins start at
  // +200 and hearts at -200; a lone gain starts in the middle.
  const Vector3 aside = gains.ToEffectPosition(*mSecondGainStart) - middle;
  mGrayFilter->SetActive(true);

  const Completion<> coinsLanded;
  const Completion<> heartsLanded;
  if (coins) {
    gains.PlayCoinEffect(both ? middle + aside : middle, gains.ToEffectPosition(coinIcon), coinIcon.sceneObject(), both,
                         true, coinsLanded, kFlightDelay, kFlightRest);
  }
  if (hearts) {
    gains.PlayHeartEffect(both ? middle - aside : middle, gains.ToEffectPosition(heartIcon), heartIcon.sceneObject(),
                          both, true, heartsLanded, kFlightDelay, kFlightRest);
  }
  // Both flights are already under way here, so the waits do not put one after the other. A
  // completion that no flight received would never be signalled, and waiting on it would hang the
  // popup.
  if (coins) co_await coinsLanded;
  if (hearts) co_await heartsLanded;

  if (gains.mGainInfiniteHeartRemain > 0) {
    co_await AnnounceInfiniteHearts();
    const Completion<> landed;
    gains.PlayInfiniteHeartEffect(middle, gains.ToEffectPosition(heartIcon), heartIcon.sceneObject(), false, true,
                                  landed, {}, kFlightDelay, kFlightRest);
    co_await landed;
  }
  mGrayFilter->SetActive(false);
  Finish(bought);
}

// Each dialog is waited for in turn, so the infinite hearts do not fly until the player has closed
// the last one. The list comes first, and only for a sale of several items; for a single one the
// notice is enough.
Task<> LoseHeartPopup::AnnounceInfiniteHearts() {
  PopupManager& popups = PopupManager::Instance();
  if (mSaleItem && mSaleItem->mShopData.items.size() > 1) {
    std::vector<GetItemListPopup::DataBase> rows;
    for (const auto& item : mSaleItem->mShopData.items) rows.emplace_back(ItemData{item.itemid, item.num});
    co_await popups.ShowAndWait<GetItemListPopup>(Key::GetItemListPopup, PopupManager::CloseType::Back,
                                                  [rows](GetItemListPopup& list) { list.InitPopup(rows, {}, ""); });
  }
  co_await popups.ShowAndWait<BeginInfinityHeartPopup>(
      Key::BeginInfinityHeartPopup, PopupManager::CloseType::Back,
      [](BeginInfinityHeartPopup& notice) { notice.InitPopup(false); });
}

// The callback is taken out of its field before it is called, so the caller's function cannot run
// a second time.
void LoseHeartPopup::Finish(bool bought) {
  std::exchange(mCloseCallBack, {})(bought);
  Close();
}

}  // namespace jorvel
