/*
 * Fills the popup from the stage and the save, and hands the player's choice to the play callback.
 * `InitPopup` stores its arguments, clears the busy flags and starts the routines that load
 * rewards and ranking; `OnOpened` later does what had to wait until the popup stood open, such as
 * saving and telling that infinite life has ended. The click handlers first ask `IsBusy` and then
 * hold one of its flags while their work lasts. The infinite life display is kept by two halves
 * that take turns: `Update` while it runs, and `WakeForInfiniteLife` while it does not.
 */
#include "game/puzzle/screen/popups/start/stage_play_popup.h"

#include "engine/animation/animator.h"
#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "engine/scene/updates.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/city/city_constants.h"
#include "game/core/extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/core/util/util.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/master/stages/stage_datas.h"
#include "game/net/api_request.h"
#include "game/puzzle/screen/popups/boosters/booster_icon.h"
#include "game/puzzle/screen/popups/clear_conditions.h"
#include "game/puzzle/screen/popups/score_ranking_list.h"
#include "game/puzzle/screen/time_zone_mark.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/item_cells.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

// Free coins.
constexpr ItemHelper::Grant kSpecialModeReward{2, 25};

bool InSpecialMode() { return GameMain::Instance().PuzzleJorvelMode(); }

}  // namespace

REGISTER_COMPONENT(StagePlayPopup);

void StagePlayPopup::Describe(ComponentFields<StagePlayPopup>& f) {
  f.Base<PopupBase>();
  f("mMainWindow", &StagePlayPopup::mMainWindow);
  f("mWindowAnime", &StagePlayPopup::mWindowAnime);
  f("mTitle", &StagePlayPopup::mTitle);
  f("mTZIconDay", &StagePlayPopup::mTZIconDay);
  f("mTZIconNight", &StagePlayPopup::mTZIconNight);
  f("mTZIconJorvel", &StagePlayPopup::mTZIconJorvel);
  f("mStarSheet", &StagePlayPopup::mStarSheet);
  f("mJorvelStarSheet", &StagePlayPopup::mJorvelStarSheet);
  f("mStars", &StagePlayPopup::mStars);
  f("mConditionIconGrid", &StagePlayPopup::mConditionIconGrid);
  f("mRewardWindow", &StagePlayPopup::mRewardWindow);
  f("mRewardIconGrid", &StagePlayPopup::mRewardIconGrid);
  f("mBoosters", &StagePlayPopup::mBoosters);
  f("mPlayButton", &StagePlayPopup::mPlayButton);
  f("mPlayButtonMoveTarget", &StagePlayPopup::mPlayButtonMoveTarget);
  f("mGuideArrowPlay", &StagePlayPopup::mGuideArrowPlay);
  f("mPlayHearts", &StagePlayPopup::mPlayHearts);
  f("mMoviePlayButton", &StagePlayPopup::mMoviePlayButton);
  f("mMoviePlayHearts", &StagePlayPopup::mMoviePlayHearts);
  f("mMoviePlayBonusIcons", &StagePlayPopup::mMoviePlayBonusIcons);
  f("mToMapImage", &StagePlayPopup::mToMapImage);
  f("mPCPointBalloon", &StagePlayPopup::mPCPointBalloon);
  f("mPCPointIcon", &StagePlayPopup::mPCPointIcon);
  f("mPCPointNew", &StagePlayPopup::mPCPointNew);
  f("mPCChanceRoot", &StagePlayPopup::mPCChanceRoot);
  f("mScoreRankingList", &StagePlayPopup::mScoreRankingList);
  f.Handler("OnClick_Play", &StagePlayPopup::OnClick_Play);
  f.Handler("OnClick_MoviePlay", &StagePlayPopup::OnClick_MoviePlay);
  f.Handler("OnClick_Close", &StagePlayPopup::OnClick_Close);
  f.Handler("OnClick_Conditions", &StagePlayPopup::OnClick_Conditions);
  f.Handler("BackKey", &StagePlayPopup::BackKey);
}

void StagePlayPopup::HeartMarks::Describe(ComponentFields<HeartMarks>& f) {
  f("heart", &HeartMarks::heart);
  f("infinite", &HeartMarks::infinite);
  f("balloon", &HeartMarks::balloon);
  f("time", &HeartMarks::time);
}

// Can be called again and again with the same value: a pulse that already runs is left alone, so
// the repeated calls of `ShowInfiniteLife` do not restart it.
void StagePlayPopup::HeartMarks::ShowInfinite(bool on) {
  heart->SetActive(!on);
  SafeSetActive(infinite, on);
  balloon->SetActive(on);
  if (!on) return pulse.Kill();
  if (pulse.isActive()) return;
  // A killed pulse may have left the scale anywhere between 1 and 1.1, so the new one starts from
  // 1. Growing and shrinking take 0.4 seconds each.
  infinite->SetLocalScale(1);
  pulse = infinite->TweenScale(1.1f, 0.4f).Ease(Ease::InOutSine).Loops(Tween::kForever, LoopType::Yoyo);
}

void StagePlayPopup::InitPopup(std::shared_ptr<Stage> stage, std::shared_ptr<PuzzleStage> puzzleStage,
                               std::shared_ptr<PuzzleStageData> puzzleStageData, TimeZone timeZone, bool toMapImage,
                               PlayCallback play, Callback<> close) {
  mStage = std::move(stage);
  mPuzzleStage = std::move(puzzleStage);
  mPuzzleStageData = std::move(puzzleStageData);
  mTimeZone = timeZone;
  mPlayOkCallBack = std::move(play);
  mCloseCallBack = std::move(close);
  // `Play` leaves `mPlayButtonPusshing` set, so a popup that is initialised again needs this reset
  // before its buttons answer.
  mShowingGimmikHelp = mMoving = mShowingBoosterAnimation = mPlayButtonPusshing = mBoosterPopupShowing = false;
  mToMapImage->SetActive(toMapImage);

  SafeSetActive(mPCPointBalloon, false);
  SafeSetActive(mPCChanceRoot, false);
  CheckBoostRush();
  SetWindowAnime();

  ShowGuideArrow();
  ShowTitleAndStars();
  StartRoutine(ClearConditions::ShowIcons(mConditionIconGrid, mPuzzleStageData));
  StartRoutine(ShowRewards());
  // Two flags with different lives: `OnOpened` clears the first once it has saved, while the
  // second stays and reaches the play callback as `itemlost`. The check comes before
  // `SetUpBoosters`, so the icons are set up after expired boosters have been dealt with.
  if (!TheSave().mItem->CheckAllItemDeadline().empty()) mLostItemsUnsaved = mExisLostItems = true;
  SetUpBoosters();
  StartRoutine(ShowRanking());
  PrepareOpening();
  EndExpiredInfiniteLife();
  OnOpend.Add(this, [this] { OnOpened(); });
}

// Separate flags rather than one, because the steps overlap: `OfferHearts` still holds
// `mPlayButtonPusshing` while `CheckBoosterAnimationWait` sets and clears its own.
bool StagePlayPopup::IsBusy() const {
  return mShowingGimmikHelp || mMoving || mShowingBoosterAnimation || mPlayButtonPusshing || mBoosterPopupShowing;
}

// Clears are kept per stage and time zone, so a clear by day does not count by night. The special
// mode is never cleared, nor is a popup without a stage.
bool StagePlayPopup::IsCleared() const {
  return !InSpecialMode() && mStage && TheSave().mStages->GetPuzzleStageSave(mStage->stageid, mTimeZone)->IsClear();
}

// In the special mode this is the number of the coming play: after 7 clears it is 8. Otherwise it
// is the stage's `displayid`, not the `stageid` that saves and requests use.
int StagePlayPopup::StageNumber() const {
  if (InSpecialMode()) return TheSave().mJorvelModeSaves->mClearCount + 1;
  return mStage ? mStage->displayid : 0;
}

// The first opening shows the arrow whatever the stage. After that it needs the city and an
// uncleared stage from the tutorial list.
void StagePlayPopup::ShowGuideArrow() {
  constexpr auto kWatched = Define::OtherFlag::Id::WatchedGuideStagePlayPopup_Play;
  constexpr auto& kGuided = Define::City::STAGE_ORDER_ID_PUZZLE_TUTORIAL_HAND;
  BitFlag& flags = TheSave().mPlayer->OtherFlag;
  const bool inCity = GameStateManager::Instance().CurrentState == GameStateManager::GameStateType::City;
  const bool guided = inCity && mStage && std::ranges::count(kGuided, mStage->orderid) > 0 && !IsCleared();
  mGuideArrowPlay->SetActive(guided || !flags.IsOn(kWatched));
  // Set only after it has been read above; the other way round, the first opening would not show
  // the arrow.
  flags.On(kWatched);
}

void StagePlayPopup::ShowTitleAndStars() {
  const bool special = InSpecialMode();
  mTitle->SetText(special || mStage ? std::to_string(StageNumber()) : "");
  ShowTimeZoneMark(mTZIconDay, mTZIconNight, mTZIconJorvel, mTimeZone, special);
  mStarSheet->SetActive(!special);
  mJorvelStarSheet->SetActive(special);

  // Stays 0 without a stage and in the special mode, so the loop below switches every star off.
  // With 2 stars it lights indices 0 and 1.
  const int stars = !special && mStage ? TheSave().mStages->GetPuzzleStageSave(mStage->stageid, mTimeZone)->Star() : 0;
  for (int i = 0; i < std::ssize(mStars); ++i) mStars[i]->SetActive(i < stars);
}

// A cleared stage has nothing more to give, so its list stays empty and the window is hidden.
Task<> StagePlayPopup::ShowRewards() {
  std::vector<ItemHelper::Grant> rewards;
  if (InSpecialMode()) {
    rewards = {kSpecialModeReward};
  } else if (mPuzzleStage && !IsCleared()) {
    for (const RewardData& reward : mPuzzleStage->rewarddatas) {
      // Ids below 1 stand for no reward and are passed over.
      if (reward.itemid < 1) continue;
      rewards.push_back(
          ItemHelper::CalRewardValues(reward.itemid, reward.itemvalue, reward.insteaditemid, reward.insteaditemvalue));
    }
  }
  // Whatever the grid still holds goes first, or the new items would be added behind it.
  Util::DestroyAllChildren(mRewardIconGrid);
  mRewardWindow->SetActive(!rewards.empty());
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(Key::RewardItem);
  if (!prefab) co_return;
  for (const auto& [itemId, count] : rewards) {
    ResManager::InstantiateGameObject(prefab, mRewardIconGrid)->GetComponent<RewardItem>()->SetData(itemId, count);
  }
}

// The strip stays hidden until the answer is there. A cleared stage then shows it even offline or
// after a failed request, with the player alone; an uncleared one needs at least one score in the
// response.
Task<> StagePlayPopup::ShowRanking() {
  SafeSetActive(mScoreRankingList, false);
  if (InSpecialMode() || !mStage) co_return;
  std::shared_ptr<Jorvel_App_API::RankingResponse> ranking;
  if (!GameMain::Instance().OfflineMode) {
    ranking = (co_await Jorvel_App_API::ApiRequest::GetStagesRanking(mStage->stageid, mTimeZone, {}, {}, false)).record;
  }
  if (!IsCleared() && (!ranking || ranking->UserScores.empty())) co_return;
  SafeSetActive(mScoreRankingList, true);
  // `Init` gets a bare pointer, and this routine lets go of the record right afterwards, so the
  // list must have taken what it needs by the time it returns.
  mScoreRankingList->Init(mStage->stageid, mTimeZone, ranking.get(), false);
}

// The saved state can still say that infinite life runs when its time is already over. Then the
// state is switched off and saved at once, and `mIsEndInfinity` leaves the message to `OnOpened`.
void StagePlayPopup::EndExpiredInfiniteLife() {
  Data::User::Item& items = *TheSave().mItem;
  mIsEndInfinity = items.mIsInfinityLifeState && !items.IsInfinityLifeEnable();
  if (mIsEndInfinity) {
    items.mIsInfinityLifeState = false;
    TheSave().SaveItemData();
  }
  // Forgets the second shown last. If it was 90 and 90 still remained, `ShowInfiniteLife` would
  // see no change and leave the marks in the plain form set just below.
  mShownInfiniteSeconds.reset();
  for (HeartMarks* marks : {&mPlayHearts, &mMoviePlayHearts}) marks->ShowInfinite(false);
  ShowInfiniteLife();
}

// While infinite life runs, its time shows; it turns in a frame of its count, so the popup follows the frames that
// run and asks for none. Without it the popup does not update, and watches again when the player buys some.
void StagePlayPopup::Update() {
  ShowInfiniteLife();
  // Safe to stop here because `WakeForInfiniteLife` calls `WatchUpdates` when the state comes on
  // again.
  if (!TheSave().mItem->mIsInfinityLifeState) RestUpdates(*this);
}

// Runs from `OnEnable` and has no end of its own. The second wait is needed: without it the first
// condition would still hold on the next round, and the loop would spin.
Task<> StagePlayPopup::WakeForInfiniteLife() {
  const auto runs = [] { return TheSave().mItem->mIsInfinityLifeState; };
  for (;;) {
    co_await WaitUntilTimeless(runs);
    WatchUpdates(*this);
    co_await WaitUntilTimeless([runs] { return !runs(); });
  }
}

void StagePlayPopup::ShowInfiniteLife() {
  const Data::User::Item& items = *TheSave().mItem;
  if (!items.mIsInfinityLifeState) return;
  const int64_t remaining = items.GetInfinityLifeRemineSec();
  // The text changes once a second, however many frames run in between. After a reset the optional
  // is empty and equals no number, so the first call draws.
  if (std::exchange(mShownInfiniteSeconds, remaining) == remaining) return;
  for (HeartMarks* marks : {&mPlayHearts, &mMoviePlayHearts}) {
    marks->ShowInfinite(true);
    marks->time->SetText(DateTimeUtil::ClockText(remaining));
  }
}

void StagePlayPopup::OnOpened() {
  // Taking the flag while reading it keeps a later opening from saving again for the same loss.
  if (std::exchange(mLostItemsUnsaved, false)) UserDataManager::Instance().Save();
  StartRoutine(StartBoostRushUpdateCoroutine());
  StartRoutine(StartPresentCarnivalUpdateCoroutine());
  RunOpening();
  // What follows is for ended infinite life only; work meant for every opening belongs above this
  // return.
  if (!std::exchange(mIsEndInfinity, false)) return;
  PopupManager::Instance().Show(Key::EndInfinityHeartPopup, PopupManager::CloseType::Back);
  ActionLogManager::Send_item_end_infiniteheart({}, true);
}

// While infinite life runs, a count of 0 hearts is no obstacle.
bool StagePlayPopup::NeedsHearts() const {
  const Data::User::Item& items = *TheSave().mItem;
  return !items.mIsInfinityLifeState && items.LifeCount() < 1;
}

void StagePlayPopup::OnClick_Play() {
  if (IsBusy()) return;
  // `OfferHearts` releases this at its end, but `Play` does not: once the choice is handed over
  // the buttons stay dead, which keeps the callback from running twice.
  mPlayButtonPusshing = true;
  if (NeedsHearts()) {
    StartTask(OfferHearts());
  } else {
    Play(false, TheSave().mItem->mIsInfinityLifeState);
  }
}

// Does not start the stage, even after a purchase; the player presses play again once the flag is
// released.
Task<> StagePlayPopup::OfferHearts() {
  const Completion<bool> bought;
  PopupManager::Instance().ShowHeartPopup(true, bought);
  // A bundle of hearts may bring boosters too.
  if (co_await bought) UpdateDisplayBoosterIcons(true);
  co_await CheckBoosterAnimationWait();
  mPlayButtonPusshing = false;
}

void StagePlayPopup::Play(bool movie, bool infinityHeart) {
  mPlayOkCallBack({.itemlost = mExisLostItems,
                   .movie = movie,
                   .infinityheart = infinityHeart,
                   .boostrush = mBoostRushEnable,
                   .brwincount = mBoostRushWinCount,
                   .presentcarnival = mPresentCarnivalEnable});
}

void StagePlayPopup::OnClick_Close() {
  if (IsBusy()) return;
  // Closing counts as declining the video only if one was offered and it has not been watched.
  if (isAdvertAvailable && !isAdvertWatched) LogDeclinedMovie();
  mCloseCallBack();
  // The strip slides away only if `ShowRanking` brought it in; it may have stayed hidden, or still
  // be waiting for its response.
  if (mScoreRankingList->sceneObject().activeSelf()) mScoreRankingList->Close();
  SoundManager::Instance().Play(Key::JV_SE_004, {.port = Define::Jorvel::Port::SE3});
  Close();
}

void StagePlayPopup::OnClick_Conditions() {
  if (IsBusy()) return;
  // Set before the task starts, so a second tap cannot open the help twice; cleared when
  // `ShowHelp` has ended.
  mShowingGimmikHelp = true;
  StartTask([this]() -> Task<> {
    co_await ClearConditions::ShowHelp(mPuzzleStageData);
    mShowingGimmikHelp = false;
  });
}

// Only the window scales: the ranking below it slides by itself.
Tween StagePlayPopup::PlayEntrance() {
  mMainWindow->SetLocalScale({0.001f, 0.001f, 1});
  // `OutBack` overshoots the target scale a little and then settles on it.
  return mMainWindow->TweenScale(tgScale, 0.3f).Ease(Ease::OutBack);
}

// Takes 0.1 seconds against 0.3 for the entrance, and again moves the window alone.
Tween StagePlayPopup::PlayExit() { return mMainWindow->TweenScale(0, 0.1f).Ease(Ease::Linear); }

// Ends both streams, so subscribers learn that no further shop visit will be announced.
void StagePlayPopup::OnDestroy() {
  m_PostOpenFullScreenPopup.OnCompleted();
  m_PreCloseFullScreenPopup.OnCompleted();
}

}  // namespace jorvel
