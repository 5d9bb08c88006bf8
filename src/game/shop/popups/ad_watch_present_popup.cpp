/*
 * Runs a video offer from tap to result. OnClick_Apply starts the film and hands the media id of
 * that moment to two callbacks: the reward goes to GrantPresent, the end of the film to
 * OnVideoClosed. The two share mGranted, which tells the close whether a present was earned, so
 * the reward has to be reported before the close. A granted present leads to the result popup and
 * then to OnClick_Close(true); a failure leads to a message whose OK ends in OnClick_Close(false).
 * While mWatching is set, neither a new tap nor a close gets through.
 */
#include "game/shop/popups/ad_watch_present_popup.h"

#include "engine/prefab/fields.h"
#include "engine/scene/random.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/ads/video_ads_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/net/api_request.h"
#include "game/net/connecting_panel.h"
#include "game/save/commerce/act_record.h"
#include "game/save/commerce/ad.h"
#include "game/save/items/item.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/sales/sale_item.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Define::Item::Id;
using Key = AddressableKeyEnum;
using UseType = VideoAdsManager::UseType;

// Of the ad records: the city, and a present.
constexpr int kPlaceCity = 1;
constexpr int kTypePresent = 4;
constexpr int kWatchDeclined = 0;
constexpr int kWatchRewarded = 1;
constexpr int kWatchBrokenOff = 2;

// Read once at the tap and passed along for the film's records, so they name the media that was
// current when it started, even if the current one changes meanwhile.
int CurrentMedia() { return static_cast<int>(VideoAdsManager::Instance().currentAdsType); }

void BlockInput(bool block) {
  if (const auto panel = Jorvel_App_API::ApiRequest::ConnectingPanel()) panel->ShowManual(block);
}

void PlayCloseSound(Key key) { SoundManager::Instance().Play(key, {.port = Define::Jorvel::Port::SE3}); }

}  // namespace

// Each row has the same chance, one in eight, because DrawPresent picks by index alone. To make an
// item likelier it would need a second row, and the array's size here and in the header would have
// to follow.
const std::array<AdWatchPresentPopup::PresentData, 8> AdWatchPresentPopup::presentTbl{{
    {Id::Life, 1},
    {Id::FreeBoosterMissileBomb, 1},
    {Id::FreeBoosterFennickDouble, 1},
    {Id::FreeBoosterRirivoBall, 1},
    {Id::FreeBoosterPointCrush, 1},
    {Id::FreeBoosterSideCrush, 1},
    {Id::FreeBoosterFallCrush, 1},
    {Id::Film, 1},
}};

REGISTER_COMPONENT(AdWatchPresentPopup);
REGISTER_COMPONENT(AdWatchResultGetItemPopup);

void AdWatchPresentPopup::Describe(ComponentFields<AdWatchPresentPopup>& f) {
  f.Base<PopupBase>();
  f("mDesc", &AdWatchPresentPopup::mDesc);
  f("mCount", &AdWatchPresentPopup::mCount);
  f.Handler("OnClick_Apply", &AdWatchPresentPopup::OnClick_Apply);
  f.Handler("OnClick_Close", &AdWatchPresentPopup::OnClick_CloseButton);
}

void AdWatchPresentPopup::InitPopup(std::shared_ptr<SaleItem> si, Callback<> closecb, Callback<> playcb) {
  mSaleItem = std::move(si);
  // The offer must be set and carry at least one condition with at least one parameter, as there
  // is no fallback for the limit.
  const int limit = mSaleItem->mSaleSetting.conditions.at(0).param.at(0);
  mDesc->SetText(Format(LocalizeManager::GetWording("AD_WATCH_PRESENT_DESC"), limit));
  // With two presents taken today and a limit of five this reads "2 / 5".
  mCount->SetText(Format("{0} / {1}", TheSave().mAd->mPresentCountDay, limit));
  mCloseCallBack = std::move(closecb);
  mPlayCallBack = std::move(playcb);
}

void AdWatchPresentPopup::OnClick_Apply() {
  // A second tap during the film would start another one and clear the present that the first may
  // have earned.
  if (mWatching) return;
  const int media = CurrentMedia();
  // Logged before the stock is checked, so a tap that finds no film is recorded as well.
  ActionLogManager::Send_advert_offers({.media = media, .ad_play = 1, .place = kPlaceCity, .type = kTypePresent}, true);
  VideoAdsManager& ads = VideoAdsManager::Instance();
  if (!ads.CanPlay(UseType::Present)) {
    // Asks for a film now, so that a later attempt may find one, and ends this attempt with a
    // message.
    ads.Request(UseType::Present);
    return TellFailure("AD_NO_STOCK");
  }
  // Input and music are held from here until OnVideoClosed, which releases both whether or not the
  // film earned its reward.
  BlockInput(true);
  SoundManager::Instance().MuteBGM();
  mWatching = true;
  // Clears what an earlier film may have left; otherwise a film that is broken off would be taken
  // for a rewarded one.
  mGranted.reset();
  ads.Play(UseType::Present,
           Bind(this,
                [this, media](bool rewarded) {
                  // A call with false grants nothing and leaves mGranted empty, so the close that
                  // follows reports a failure.
                  if (rewarded) GrantPresent(media);
                }),
           Bind(this, [this, media] { OnVideoClosed(media); }), false);
}

AdWatchPresentPopup::PresentData AdWatchPresentPopup::DrawPresent() {
  // The valid indices are 0 to 7, so this relies on Range leaving out its upper bound.
  return presentTbl[EngineRandom::Range(0, static_cast<int>(presentTbl.size()))];
}

// Granted, logged and on the disk as the film earns it, before its close: quitting on its last screen loses neither the
// present nor the records of it.
void AdWatchPresentPopup::GrantPresent(int media) {
  const PresentData present = DrawPresent();
  Data::User::Item& items = *TheSave().mItem;
  // One reading of the clock serves both as the time of the gain and as the get_id of its record,
  // so the two agree.
  const int64_t now = DateTimeUtil::NowSeconds();
  // Has to be read before AddItem, since the record states the number on both sides of the gain:
  // with 3 held and 1 given, 3 before and 4 after.
  const int before = items.GetItemNum(present.itemid);
  items.AddItem(present.itemid, present.num, now);
  // Both counters are brought up to date before LogWatch, which reads the day's count from the
  // same ad data.
  TheSave().mAd->UpdateViewCountDay();
  TheSave().mAd->GotPresent();
  LogWatch(kWatchRewarded, media, present, false);
  AppsFlyerManager::SendEvent_AD_VIEW(media);
  ActionLogManager::Send_item_gets({.item_id = present.itemid,
                                    .item_num = present.num,
                                    .num_before = before,
                                    .num_after = items.GetItemNum(present.itemid),
                                    .source = ActionLog::GainSource::AdPresent,
                                    .source_id1 = OfferIdText(),
                                    .source_id2 = 0,
                                    .get_id = now},
                                   true);
  // Comes after the item and the counters have changed, so that one save holds them together.
  UserDataManager::Instance().Save(false);
  // Tells OnVideoClosed which present to show; it is the one just added, not a new draw.
  mGranted = present;
}

void AdWatchPresentPopup::OnVideoClosed(int media) {
  // Cleared first, because OnClick_Close returns at once while it is set, and both ways out of
  // this method end there.
  mWatching = false;
  BlockInput(false);
  SoundManager::Instance().UnMuteBGM();
  if (!mGranted) {
    // The present drawn here only fills the record's kind and amount; nothing is added to the
    // player's items.
    LogWatch(kWatchBrokenOff, media, DrawPresent(), true);
    return TellFailure("AD_PLAY_FAILED");
  }

  // Takes the present out and leaves mGranted empty, so it is shown for one film. The local copy
  // is what the result popup's callback captures.
  const PresentData present = *std::exchange(mGranted, std::nullopt);
  if (mPlayCallBack) mPlayCallBack();
  // The present is the player's already: the caller hears the end however the result went, shown or not.
  PopupManager::Instance().ShowThen<AdWatchResultGetItemPopup>(
      Key::AdWatchResultGetItemPopup, PopupManager::CloseType::Close,
      [present](AdWatchResultGetItemPopup& popup) { popup.InitPopup(present.itemid, present.num, {}); },
      Bind(this, [this](PopupResult) { OnClick_Close(true); }));
}

void AdWatchPresentPopup::TellFailure(const char* bodyKey) {
  PopupManager::Instance().Show<CommonPopup>(
      Key::CommonPopupSS, PopupManager::CloseType::Back, Bind(this, [this, bodyKey](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::Ok, LocalizeManager::GetWording("AD_FAILED"),
                        LocalizeManager::GetWording(bodyKey));
        // OK takes the same way as the close control, so dismissing the message ends the offer
        // too, and the player has to open it again for another try.
        popup.OnOK.Add(this, [this] { OnClick_Close(false); });
      }));
}

// Reached from the close control, from a dismissed failure message and from the end of the result
// popup. It runs the caller's callback, closes the popup if it is still showing and, unless a
// present was granted, records the visit as declined.
void AdWatchPresentPopup::OnClick_Close(bool isAdsPassed) {
  if (mWatching) return;
  ActionLogManager::Send_advert_offers(
      {.media = CurrentMedia(), .ad_play = 0, .place = kPlaceCity, .type = kTypePresent}, false);
  PlayCloseSound(Key::JV_SE_004);
  // The callback is moved out before it runs, so a second close, or one made from inside the
  // callback, doesn't run it again.
  if (mCloseCallBack) std::exchange(mCloseCallBack, nullptr)();
  // After a granted present the result popup has closed this one already.
  if (IsShowing()) Close();
  // GrantPresent has already counted and logged a rewarded view; going on would count it twice and
  // add a declined record to it.
  if (isAdsPassed) return;
  TheSave().mAd->UpdateViewCountDay();
  // The empty present makes the record's amount 0.
  LogWatch(kWatchDeclined, CurrentMedia(), {}, true);
}

void AdWatchPresentPopup::LogWatch(int watch, int media, const PresentData& present, bool sendRequest) const {
  ActionLogManager::Send_advert_watches({.watch = watch,
                                         .watch_count = TheSave().mAd->GetViewCountDay_Present(),
                                         .media = media,
                                         .place = kPlaceCity,
                                         .today_ply = TheSave().mActRecord->GetProgressPlayCnt(1),
                                         .type = kTypePresent,
                                         .kind = static_cast<int64_t>(present.itemid),
                                         .amount = present.num},
                                        sendRequest);
}

std::string AdWatchPresentPopup::OfferIdText() const {
  // Yields "0" when the popup holds no offer, so the record still has a source id.
  return mSaleItem ? std::to_string(mSaleItem->mSaleSetting.offerid) : "0";
}

void AdWatchResultGetItemPopup::Describe(ComponentFields<AdWatchResultGetItemPopup>& f) {
  f.Base<PopupBase>();
  f("mIcon", &AdWatchResultGetItemPopup::mIcon);
  f("mOKButtonSet", &AdWatchResultGetItemPopup::mOKButtonSet);
  f("mRewardGO", &AdWatchResultGetItemPopup::mRewardGO);
  f("mNumText", &AdWatchResultGetItemPopup::mNumText);
  f("mAnimationEvents", &AdWatchResultGetItemPopup::mAnimationEvents);
  f.Handler("OnClick_Close", &AdWatchResultGetItemPopup::OnClick_Close);
}

void AdWatchResultGetItemPopup::InitPopup(Define::Item::Id itemid, int num, Callback<> closecb) {
  // Icon and number stay hidden until the sprite arrives, so the template's placeholder picture is
  // not seen. Both are filled in the same callback.
  mRewardGO->SetActive(false);
  mIcon->sceneObject().SetActive(false);
  ItemHelper::GetIconSprite(itemid, Bind(this, [this, num](std::shared_ptr<Sprite> sprite) {
                              mRewardGO->SetActive(true);
                              mIcon->sceneObject().SetActive(true);
                              mIcon->SetSprite(std::move(sprite));
                              mNumText->SetText(Format("x{0}", num));
                            }));
  mCloseCallBack = std::move(closecb);
  // Hidden until the animation's finish event shows it again. OnClick_Close tests this same state,
  // so the button's visibility is also the lock on closing.
  mOKButtonSet->SetActive(false);
  UserDataManager::Instance().CheckAndAddEffectCoinHeart(static_cast<int>(itemid), num);
  mAnimationEvents->mOnAnimationEvent1 = Bind(this, [](SceneObject&) { PlayCloseSound(Key::JV_SE_009); });
  mAnimationEvents->mOnAnimationFinish = Bind(this, [this](SceneObject&) { mOKButtonSet->SetActive(true); });
  OnClose.Add(this, [this] { PopupManager::Instance().DeletePopup(*this); });
}

void AdWatchResultGetItemPopup::OnClick_Close() {
  if (!mOKButtonSet->activeSelf()) return;
  if (mCloseCallBack) std::exchange(mCloseCallBack, nullptr)();
  Close();
}

}  // namespace jorvel
