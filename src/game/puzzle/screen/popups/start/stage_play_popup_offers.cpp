// What may greet the player as the popup opens: the tutorials about expiring boosters, or else a bonus for a video.
#include "engine/ui/image.h"
#include "game/actionlog/action_log_manager.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/core/extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/master/manifests.h"
#include "game/puzzle/screen/popups/stage_offers.h"
#include "game/puzzle/screen/popups/start/stage_play_popup.h"
#include "game/save/commerce/act_record.h"
#include "game/save/commerce/ad.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/story/tutorial/tutorial_image_popup.h"

namespace jorvel {
namespace {

using AdFlag = Define::AdFlag::Id;
using Tutorial = Define::TutorialFlag::Id;
using namespace StageOffers;

constexpr auto kUse = VideoAdsManager::UseType::BeforePuzzlePlay;
constexpr int kAdTypeBeforePlay = 2;
constexpr int64_t kDeadlineWarningSeconds = 86400;
constexpr float kEntranceSeconds = 0.4f;

// Collects the tutorials in the order they are to be shown, then drops those the player's flags
// mark as seen. An empty result lets the video offer be considered instead.
std::vector<Tutorial> DueTutorials() {
  const Data::User::Item& items = *TheSave().mItem;
  std::vector<Tutorial> due;
  if (items.CheckHaveFreeBooster()) due.push_back(Tutorial::MAP_DEADLINE1);
  // The limit is a day and is inclusive: a deadline 3600 seconds ahead qualifies, one 90000
  // seconds ahead does not.
  if (items.GetEarliestItemDeadline() - DateTimeUtil::NowSeconds() <= kDeadlineWarningSeconds) {
    due.push_back(Tutorial::MAP_DEADLINE2);
  }
  std::erase_if(due, [](Tutorial id) { return TheSave().mPlayer->TutorialFlag.IsOn(id); });
  return due;
}

bool IsMovieOnOffer() {
  const Data::User::Ad& ad = *TheSave().mAd;
  const auto& settings = GameMain::Statics().mSettingManifest;
  if (GameMain::Instance().OfflineMode || !settings || !ad.mFlags.IsOn(AdFlag::PuzzlePreMovieRequest)) return false;
  // Views for free hearts and presents do not use up this offer's daily limit. Seven views, two of
  // them for hearts and one for a present, count as four, so a limit of five still allows one
  // more.
  const int counted = ad.GetViewCountDay() - ad.GetViewCountDay_FreeHeart() - ad.GetViewCountDay_Present();
  return counted < settings->advideo_watch_max && VideoAdsManager::Instance().CanPlay(kUse);
}

void LogOffer(bool accepted) {
  ActionLogManager::Send_advert_offers(
      {.media = VideoMedia(), .ad_play = accepted, .place = VideoPlace(), .type = kAdTypeBeforePlay}, accepted);
}

}  // namespace

// Sets the popup's first look and clears what an earlier opening left. It has to run before
// RunOpening, which acts on the tutorials and the advert flag stored here.
void StagePlayPopup::PrepareOpening() {
  isAdvertAvailable = isAdvertWatched = false;
  // A tween still running would move the button away again after its position is reset.
  Tweens::Of(mPlayButton).Kill();
  mPlayButton->SetAnchoredPosition(mPlayButtonStartPos);
  SafeSetActive(mMoviePlayButton, false);

  mDueTutorials = DueTutorials();
  // Once the entrance has been seen, the video button is simply in place from the start.
  // RunOpening then finds isAdvertAvailable set and skips the animation.
  if (mDueTutorials.empty() && IsMovieOnOffer() && TheSave().mAd->mFlags.IsOn(AdFlag::PuzzlePreMovieEffectWatched)) {
    mPlayButton->SetAnchoredPosition(mPlayButtonMoveTarget->anchoredPosition());
    ShowMovieButton();
  }
}

void StagePlayPopup::RunOpening() {
  if (!mDueTutorials.empty()) {
    // The exchange empties the stored list, so running the opening again does not show the same
    // tutorials twice. The booster timers wait for the popup's callback.
    TutorialImagePopup::Show(std::exchange(mDueTutorials, {}), false,
                             Bind(this, [this] { PlayBoosterIconTimerEffect(); }));
  } else if (!isAdvertAvailable && IsMovieOnOffer()) {
    BringInMovieButton();
  } else {
    PlayBoosterIconTimerEffect();
  }
}

void StagePlayPopup::ShowMovieButton() {
  isAdvertAvailable = true;
  SafeSetActive(mMoviePlayButton, true);
  const auto bonus = static_cast<size_t>(TheSave().mAd->mPuzzlePreMovieBonusKind);
  // The saved bonus kind is used as an index, so at most one icon is active. A kind beyond the
  // list leaves them all hidden.
  for (size_t i = 0; i < mMoviePlayBonusIcons.size(); ++i) SafeSetActive(mMoviePlayBonusIcons[i], i == bonus);
}

void StagePlayPopup::BringInMovieButton() {
  // Stays set until the play button has finished sliding. The completion callback clears it and
  // only then starts the booster timer effect.
  mMoving = true;
  mPlayButton->TweenAnchoredPosition(mPlayButtonMoveTarget->anchoredPosition(), kEntranceSeconds)
      .Ease(Ease::OutSine)
      .OnComplete(Bind(this, [this] {
        mMoving = false;
        PlayBoosterIconTimerEffect();
      }));
  ShowMovieButton();
  mMoviePlayButton->SetLocalScale({0.0001f, 0.0001f, 1});
  mMoviePlayButton->TweenScale(1, kEntranceSeconds).Ease(Ease::OutBack);
  // From now on PrepareOpening places both buttons directly, without this entrance.
  TheSave().mAd->mFlags.On(AdFlag::PuzzlePreMovieEffectWatched);
}

void StagePlayPopup::OnClick_MoviePlay() {
  if (IsBusy()) return;
  // Set before the task starts. PlayAfterMovie releases it only when the video does not lead into
  // the stage.
  mPlayButtonPusshing = true;
  StartTask(NeedsHearts() ? OfferHearts() : PlayAfterMovie());
}

Task<> StagePlayPopup::PlayAfterMovie() {
  // Read before the video and handed to Play afterwards, so a heart state that changes during the
  // video does not alter this start.
  const bool infinityHeart = TheSave().mItem->mIsInfinityLifeState;
  LogOffer(true);
  // Saved and logged as the video earns its bonus, and kept for the next stage should the game close first.
  const auto logWatched = Bind(this, [this] {
    LogWatch(kWatchRewarded);
    AppsFlyerManager::SendEvent_AD_VIEW(VideoMedia());
  });
  // The callback marks the bonus as owed and saves before it logs, so the record is stored before
  // the logs are sent.
  const Video video = co_await WatchVideo(kUse, [logWatched] {
    Data::User::Ad& ad = *TheSave().mAd;
    ad.UpdateViewCountDay();
    ad.GotPreMovie();
    ad.mFlags.On(AdFlag::PuzzlePreMovieBonusOwed);
    UserDataManager::Instance().Save();
    logWatched();
  });
  // A video broken off also counts as watched here; only a lack of stock leaves the flag unset.
  if (video != Video::NoStock) isAdvertWatched = true;
  if (video == Video::Watched) {
    // The popup stays busy, so that the stage cannot be started twice.
    co_return Play(true, infinityHeart);
  }
  if (video == Video::BrokenOff) {
    LogWatch(kWatchBrokenOff);
    co_await TellVideoFailed();
  }
  // Reached when there was no video or it broke off, so that the player can press a button again.
  mPlayButtonPusshing = false;
}

void StagePlayPopup::LogWatch(int watch) const {
  ActionLogManager::Send_advert_watches({.watch = watch,
                                         .watch_count = TheSave().mAd->GetViewCountDay_PreMovie(),
                                         .media = VideoMedia(),
                                         .place = VideoPlace(),
                                         .today_ply = TheSave().mActRecord->GetProgressPlayCnt(1),
                                         .type = kAdTypeBeforePlay},
                                        true);
}

// A refusal sends two records: the offer as not accepted, and a watch with the declined result.
void StagePlayPopup::LogDeclinedMovie() const {
  LogOffer(false);
  LogWatch(kWatchDeclined);
}

}  // namespace jorvel
