// The five buttons, and the two videos behind them.
#include "engine/render/texture.h"
#include "game/actionlog/action_log_manager.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/core/define/jorvel.h"
#include "game/core/extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/master/manifests.h"
#include "game/net/popups/server_state_popups.h"
#include "game/puzzle/screen/popups/score_ranking_list.h"
#include "game/puzzle/screen/popups/stage_offers.h"
#include "game/puzzle/screen/results/puzzle_win_popup.h"
#include "game/puzzle/screen/results/score_card.h"
#include "game/puzzle/screen/results/win_reward_slot.h"
#include "game/save/commerce/act_record.h"
#include "game/save/commerce/ad.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/shop_manager.h"
#include "game/social/sharing/share_util.h"
#include "game/story/tutorial/tutorial_ui_manager.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Port = Define::Jorvel::Port;
using Use = VideoAdsManager::UseType;
using ShopId = Define::ShopItem::ID;
using namespace StageOffers;

constexpr int kPlaceAfterPlay = 3;
// The type field is what tells the chosen video from the forced one in the advert records.
constexpr int kAdTypeDoubleUp = 3;
constexpr int kAdTypeForced = 5;
constexpr int kLeftStage15Step = 1140;

// The handlers that leave or share call this first, and so does the double-up video, so that no
// flight of this win is still pending behind them.
void SkipFlights() {
  UserDataManager& gains = UserDataManager::Instance();
  gains.CoinEffectSkip();
  gains.HeartEffectSkip();
  gains.StarEffectSkip();
  gains.JorvelStarEffectSkip();
}

// Offline the answer is no, without asking the ads manager.
bool CanPlay(Use use) { return !GameMain::Instance().OfflineMode && VideoAdsManager::Instance().CanPlay(use); }

// The shop offers this video, and today's limit is not reached.
bool IsOnOffer(ShopId video) {
  if (GameMain::Statics().StageEditorTestPlay || !ShopManager::GetSpecialOfferItemByShopId(video)) return false;
  // Offline the day's limit is not looked at. CanPlay still refuses to play anything there.
  if (GameMain::Instance().OfflineMode) return true;
  Data::User::Ad& ad = *TheSave().mAd;
  // Brings the day's counters up to date before they are compared.
  ad.UpdateViewCountDay();
  const auto& settings = GameMain::Statics().mSettingManifest;
  // Present and free heart videos do not use up the limit. With 9 views today, 2 of them presents
  // and 1 a free heart, 6 count, so the video is on offer while the limit is 7 or more. Without
  // the settings it is not offered.
  return settings && ad.GetViewCountDay() - ad.GetViewCountDay_Present() - ad.GetViewCountDay_FreeHeart() <
                         settings->advideo_watch_max;
}

// The caller passes the day's count, because each type of video has its own counter.
ActionLog::ActionLog_advert_watches WatchRecord(int type, int watch, int watchedToday) {
  return {.watch = watch,
          .watch_count = watchedToday,
          .media = VideoMedia(),
          .place = kPlaceAfterPlay,
          .today_ply = TheSave().mActRecord->GetProgressPlayCnt(1),
          .type = type};
}

// Reports the first time the player closes this popup after clearing each of the two stages. The
// LeftPuzzle flags keep a later close from reporting again, and OnClick_Close saves the player
// data right after this.
void LogFirstDepartures() {
  using Flag = Define::RenounceFlag::Id;
  auto& flags = TheSave().mPlayer->RenounceFlag;
  if (flags.IsOn(Flag::Stage_6_Cleared) && !flags.IsOn(Flag::Stage_6_LeftPuzzle)) {
    ActionLogManager::Send_step_6({.step = 1}, true);
    flags.On(Flag::Stage_6_LeftPuzzle);
  }
  if (flags.IsOn(Flag::Stage_15_Cleared) && !flags.IsOn(Flag::Stage_15_LeftPuzzle)) {
    ActionLogManager::Send_step_15({.step = 1}, false);
    ActionLogManager::Send_step_new({.step = kLeftStage15Step, .place = ActionLog::FunnelPlace::City}, true);
    flags.On(Flag::Stage_15_LeftPuzzle);
  }
}

// Its To title button and the back key close it. The win popup has gone with it: the title is the way on, however the
// notice went.
void AnnounceMaintenance() {
  PopupManager::Instance().ShowThen<MaintenancePopup>(
      Key::GotoTitleMaintenancePopup, PopupManager::CloseType::Close,
      [](MaintenancePopup& popup) { popup.InitPopup(nullptr); },
      [](PopupResult) {
        using States = GameStateManager;
        States::Instance().SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, States::kFadeSeconds, States::Mask::NONE,
                                        States::FadeType::TIPS, States::TipsDisplay::PuzzleOther);
        States::Instance().SetNextGameState(States::GameStateType::Title);
      });
}

}  // namespace

// Needs coins to double, a video ready to play and room under the day's limit. isAdvertAvailable
// is set only past these tests, so that an offer the player did not see is not logged as declined.
void PuzzleWinPopup::OfferDoubleUp() {
  if (mBaseAddCoinValue <= 0 || !CanPlay(Use::Doubleup) || !IsOnOffer(ShopId::AdRewardCoinDoubleUp)) return;
  isAdvertAvailable = true;
  SafeSetActive(mMovieButtonParent, true);
  mMovieButtonParent->SetLocalScale({0.0001f, 0.0001f, 1});
  mMovieButtonParent->TweenScale(1, 0.4f).Ease(Ease::OutBack);
}

void PuzzleWinPopup::OnClick_Movie() {
  if (IsBusy() || mTutorial) return;
  ActionLogManager::Send_advert_offers(
      {.media = VideoMedia(), .ad_play = 1, .place = VideoPlace(), .type = kAdTypeDoubleUp}, true);
  StartTask(WatchDoubleUp());
}

// mMoviePlaying stays up through the falling coins as well as the video, so no button answers
// until the second flight has been launched. With NoStock neither the animation nor the notice
// follows, and the popup is simply usable again.
Task<> PuzzleWinPopup::WatchDoubleUp() {
  mMoviePlaying = true;
  // With no video to play the running flights are left to finish.
  if (CanPlay(Use::Doubleup)) SkipFlights();
  // The payment is handed over as a callback and kept apart from the animation, so the coins do
  // not depend on anything shown afterwards.
  const Video video = co_await WatchVideo(Use::Doubleup, Bind(this, [this] { GrantDoubleUp(); }));
  // A video that ran has taken over the sound, so the music is started again, whether the video
  // was whole or broken off.
  if (video != Video::NoStock) {
    SoundManager::Instance().PlayBGM(Key::JV_BGM_017, 50, 3);
    isAdvertWatched = true;
  }
  if (video == Video::Watched) {
    co_await DoubleupAnimation();
  } else if (video == Video::BrokenOff) {
    LogDoubleUp(kWatchRewarded, true);
    co_await TellVideoFailed();
  }
  mMoviePlaying = false;
}

// Coins and counters are changed together and then saved once, before anything is shown or logged.
// Hiding the button ends the offer, so the same win is not doubled twice.
void PuzzleWinPopup::GrantDoubleUp() {
  Data::User::Item& items = *TheSave().mItem;
  const int before = items.FreeCoin();
  TheSave().mAd->UpdateViewCountDay();
  TheSave().mAd->GotCoinDoubleUp();
  items.AddFreeCoin(mBaseAddCoinValue);
  // FlyCoins passes no amount, so the manager has to be told here how many coins the coming flight
  // stands for.
  UserDataManager::Instance().AddNeedEffectCoins(mBaseAddCoinValue);
  UserDataManager::Instance().Save();
  SafeSetActive(mMovieButtonParent, false);

  // Comes after GotCoinDoubleUp, so that the day's count in the record is the one that stands
  // after this video.
  LogDoubleUp(kWatchRewarded, true);
  AppsFlyerManager::SendEvent_AD_VIEW(VideoMedia());
  ActionLogManager::Send_item_gets({.item_id = Define::Item::Id::FreeCoin,
                                    .item_num = mBaseAddCoinValue,
                                    .num_before = before,
                                    .num_after = items.FreeCoin(),
                                    .source = ActionLog::GainSource::StageReward,
                                    .source_id1 = std::to_string(TheSave().mPlayer->mCurrentStageID),
                                    .source_id2 = 1,
                                    .get_id = DateTimeUtil::NowSeconds()},
                                   true);
}

Task<> PuzzleWinPopup::DoubleupAnimation() {
  co_await WaitSeconds(0.25f);
  // Shared with the callbacks because the wait below can give up while a slot is still falling. A
  // plain local would be gone by the time that slot counts down.
  const auto falling = std::make_shared<int>();
  for (const Ref<WinRewardSlot>& slot : Slots()) {
    // A slot takes part only if its emitter is among the coin emitters, so a slot with some other
    // reward stays as it is.
    if (std::ranges::count(mBaseGosCoinEffect, slot->emitter()) == 0) continue;
    ++*falling;
    slot->ShowDoubled([falling] { --*falling; });
  }
  // Ends when the slots have reported back, or after about two seconds. A report that does not
  // come therefore cannot hold the buttons locked.
  for (float waited = 0; *falling > 0 && waited <= 2; waited += Time::deltaTime()) co_await NextFrame();
  // Without a header there is nowhere to fly to. The coins are in the save already, so only the
  // show is left out.
  if (!mCockpitHeader) co_return;
  SafeSetActive(mCockpitHeader, true);
  FlyCoins(true, 0.3f);
  DropHeaderIn();
}

void PuzzleWinPopup::LogDoubleUp(int watch, bool send) const {
  auto record = WatchRecord(kAdTypeDoubleUp, watch, TheSave().mAd->GetViewCountDay_CoinDoubleUp());
  record.kind = static_cast<int>(Define::Item::Id::FreeCoin);
  record.amount = mBaseAddCoinValue;
  ActionLogManager::Send_advert_watches(record, send);
}

// Writes two records, the offer and then the watch that was declined. The caller's send applies to
// the second, after which the pair is complete.
void PuzzleWinPopup::LogUnwatchedOffer(bool send) const {
  if (!isAdvertAvailable || isAdvertWatched) return;
  ActionLogManager::Send_advert_offers(
      {.media = VideoMedia(), .ad_play = 0, .place = kPlaceAfterPlay, .type = kAdTypeDoubleUp}, false);
  LogDoubleUp(kWatchDeclined, send);
}

// The sound is started first, because the callback may close the popup.
void PuzzleWinPopup::GoOn(const Callback<>& callback) {
  SoundManager::Instance().Play(Key::JV_SE_001, {.port = Port::SE3});
  callback();
}

void PuzzleWinPopup::OnClick_Retry() {
  if (IsBusy() || mTutorial) return;
  SkipFlights();
  LogUnwatchedOffer(false);
  const Data::User::Item& items = *TheSave().mItem;
  // Without a heart or unlimited hearts the popup stays open and the heart popup comes up. Its
  // result is not used: closing it only frees the buttons, and the player has to tap Retry again.
  if (items.IsInfinityLifeEnable() || items.LifeCount() > 0) return GoOn(mRetryCallBack);
  mHeartPopup = true;
  PopupManager::Instance().ShowHeartPopup(true, Bind(this, [this](bool) { mHeartPopup = false; }));
}

// Maintenance goes before the forced video, so nobody watches a video and is then sent to the
// title. The next stage follows by one of two ways: at once, or through WatchForcedVideo.
void PuzzleWinPopup::OnClick_Next() {
  if (IsBusy() || mTutorial) return;
  SkipFlights();
  LogUnwatchedOffer(true);
  if (GameMain::Instance().RequestMaintenancePopup) return AnnounceMaintenance();
  if (IsOnOffer(ShopId::AdPuzzleForce)) {
    ActionLogManager::Send_advert_offers(
        {.media = VideoMedia(), .ad_play = 1, .place = kPlaceAfterPlay, .type = kAdTypeForced}, true);
    if (CanPlay(Use::PuzzleForce)) {
      StartTask(WatchForcedVideo());
      return;
    }
    // No video is ready, so one is asked for and the player goes on without waiting for it.
    VideoAdsManager::Instance().Request(Use::PuzzleForce);
  }
  GoOn(mNextCallBack);
}

Task<> PuzzleWinPopup::WatchForcedVideo() {
  mMoviePlaying = true;
  const bool watched = co_await WatchVideo(Use::PuzzleForce) == Video::Watched;
  Data::User::Ad& ad = *TheSave().mAd;
  ad.UpdateViewCountDay();
  // Counted however the video ended, and before the record below reads the day's count.
  ad.GotPuzzleForce();
  mMoviePlaying = false;

  // The records name the current stage: the next one after a whole video, and this one otherwise.
  if (watched) GoOn(mNextCallBack);
  ActionLogManager::Send_advert_watches(
      WatchRecord(kAdTypeForced, watched ? kWatchRewarded : kWatchBrokenOff, ad.GetViewCountDay_PuzzleForce()),
      !watched);
  // Just one of the two GoOn calls runs: the one above after a whole video, this one otherwise.
  // After the upper one the code touches no member of the popup, which the callback may have
  // closed.
  watched ? AppsFlyerManager::SendEvent_AD_VIEW(VideoMedia()) : GoOn(mNextCallBack);
}

// There is no test for the tutorial as in Retry and Next, because ShowButtons leaves this button
// hidden there.
void PuzzleWinPopup::OnClick_Share() {
  if (IsBusy()) return;
  mShareButton->SetActive(false);
  SkipFlights();
  mShareProcessing = true;
  StartTask(DrawScoreCard());
}

// The picture is the result alone, whole, drawn apart from the screen: no button of the popup, nor what lies behind it.
Task<> PuzzleWinPopup::DrawScoreCard() {
  // The stars are the best so far, while the score is this win's. With 3 stars from before and 2
  // now, the card shows 3. An equal score is not a new best.
  const ScoreCard::Result result{.stageNumber = mResult.stagenumber,
                                 .zone = mResult.timezone,
                                 .specialMode = GameMain::Instance().PuzzleJorvelMode(),
                                 .stars = std::max(mResult.star, mResult.before_star),
                                 .score = mResult.score,
                                 .newBest = mResult.score > mResult.before_score};
  // The card takes its own copy of the result, so drawing it does not read the popup's fields.
  Share(co_await ShareCard::DrawOnce<ScoreCard>(Key::ScoreCard, "score",
                                                [result](ScoreCard& card) { card.Show(result); }));
}

void PuzzleWinPopup::Share(const std::shared_ptr<Texture>& picture) {
  // First, because posting throws when the picture cannot be written.
  mShareProcessing = false;
  mShareButton->SetActive(true);
  if (!picture) return ShareUtil::TellPictureNotDrawn();
  // The special mode is tested first, so its wording is used whatever the time zone of the stage.
  const char* mode = GameMain::Instance().PuzzleJorvelMode()           ? "COMMON_JORVELMODE"
                     : mResult.timezone == Define::City::TimeZone::Day ? "COMMON_DAYMODE"
                                                                       : "COMMON_NIGHTMODE";
  ShareUtil::Post(
      ShareUtil::ShareText("COMMON_SHARE_04", {mResult.stagenumber, mResult.score, LocalizeManager::GetWording(mode)}),
      picture.get());
  ActionLogManager::Send_sns_posts({.place = ActionLog::SharePlace::WinPopup}, true);
}

void PuzzleWinPopup::OnClick_Close() {
  // The back key comes here too, and has to wait for a button that leaves.
  if (IsBusy() || !(mCloseButton->sceneObject().activeSelf() || mGotoMapButtons->activeSelf())) return;
  if (mTutorial) {
    // Until TutorialCoroutine has finished, the circle and the window may not be there to remove,
    // so the tap is ignored.
    if (mTutorialState != TutorialState::AwaitsClose) return;
    mTutorialState = TutorialState::Closed;
    TutorialUIManager::Instance().DestroyTutorialCircle();
    TutorialUIManager::Instance().DestroyTutorialWindow();
  }
  LogFirstDepartures();
  LogUnwatchedOffer(true);
  // After LogFirstDepartures, so that the flags it raised are saved too.
  TheSave().SavePlayerData();
  SkipFlights();
  mCloseCallBack();
  // The ranking is shown last of all, after a request to the server, so the popup may well be
  // closed before the list has opened.
  if (mScoreRankingList->sceneObject().activeSelf()) mScoreRankingList->Close();
  SafeSetActive(mCockpitHeader, false);
  SoundManager::Instance().Play(Key::JV_SE_004, {.port = Port::SE3, .priority = 10});
  Close();
}

}  // namespace jorvel
