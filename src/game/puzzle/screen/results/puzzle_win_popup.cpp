/*
 * Prepares the win popup from a finished puzzle's result. InitPopup is the entry: it copies the
 * dialog into members, puts buttons, stars and rewards into their starting state, and hooks the
 * opening so that PlaySequence runs once the popup is up. The stars, hearts and coins won are also
 * reported to UserDataManager as amounts that still need an effect. Many choices hang on the
 * special mode, which is asked of GameMain each time and not stored. The header is loaded
 * separately and may arrive after InitPopup has returned.
 */
#include "game/puzzle/screen/results/puzzle_win_popup.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/puzzle/screen/popups/score_ranking_list.h"
#include "game/puzzle/screen/results/win_reward_slot.h"
#include "game/puzzle/screen/time_zone_mark.h"
#include "game/save/events/event_saves.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_ids.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using ItemId = Define::Item::Id;

// The highest rank the window's animation is asked for; longer streaks stay at it.
constexpr int kTopRank = 5;
constexpr Vector2 kLoneRewardPosition{21, 14};
// From a slot's origin to its icon, and how far the video button's arrow may follow.
constexpr float kIconOffset = -50;
constexpr float kArrowReach = 93;

// With a count of 2, the first two objects are shown and the rest hidden. Zero hides them all, and
// a count above the size shows them all.
void ShowFirst(int count, std::span<const Ref<SceneObject>> objects) {
  for (int i = 0; const Ref<SceneObject>& object : objects) object->SetActive(i++ < count);
}

}  // namespace

REGISTER_COMPONENT(PuzzleWinPopup);

void PuzzleWinPopup::Describe(ComponentFields<PuzzleWinPopup>& f) {
  using Self = PuzzleWinPopup;
  f.Base<PopupBase>();
  f("mMainWindow", &Self::mMainWindow);
  f("mWindow", &Self::mWindow);
  f("mWindowAnime", &Self::mWindowAnime);
  f("mWindowEdgePS", &Self::mWindowEdgePS);
  f("mNoRewardEraseGOs", &Self::mNoRewardEraseGOs);
  f("mWindowPos_Reward", &Self::mWindowPos_Reward);
  f("mWindowPos_NoReward", &Self::mWindowPos_NoReward);
  f("mStageText", &Self::mStageText);
  f("mTZIconDay", &Self::mTZIconDay);
  f("mTZIconNight", &Self::mTZIconNight);
  f("mTZIconJorvel", &Self::mTZIconJorvel);
  f("mScoreText", &Self::mScoreText);
  f("mHighScoreAnime", &Self::mHighScoreAnime);
  f("mStarSheet", &Self::mStarSheet);
  f("mJorvelStarSheet", &Self::mJorvelStarSheet);
  f("mStars", &Self::mStars);
  f("mJorvelStars", &Self::mJorvelStars);
  f("mStarPSs", &Self::mStarPSs);
  f("mJorvelStarPSs", &Self::mJorvelStarPSs);
  f("mItem1GO", &Self::mItem1GO);
  f("mItem2GO", &Self::mItem2GO);
  f("mScoreRankingList", &Self::mScoreRankingList);
  f("mNormalButtons", &Self::mNormalButtons);
  f("mGotoMapButtons", &Self::mGotoMapButtons);
  f("mJorvelModeButtons", &Self::mJorvelModeButtons);
  f("mGotoMapButtonParent", &Self::mGotoMapButtonParent);
  f("mRetryButtonParent", &Self::mRetryButtonParent);
  f("mNextButtonParent", &Self::mNextButtonParent);
  f("mJorvelNextButtonParent", &Self::mJorvelNextButtonParent);
  f("mNewText", &Self::mNewText);
  f("mJorvelNewText", &Self::mJorvelNewText);
  f("mNextStageNumberText", &Self::mNextStageNumberText);
  f("mNextStageStars", &Self::mNextStageStars);
  f("mMovieButtonParent", &Self::mMovieButtonParent);
  f("mMovieButtonArrow", &Self::mMovieButtonArrow);
  f("mCloseButton", &Self::mCloseButton);
  f("mShareButton", &Self::mShareButton);
  f("mTutorialParent", &Self::mTutorialParent);
  f("mTutorialCursor", &Self::mTutorialCursor);
  f("mTutorialFilter", &Self::mTutorialFilter);
  f("mIconSpawnMax", &Self::mIconSpawnMax);
  f("mEventIconParent", &Self::mEventIconParent);
  f("mEventPointPortal", &Self::mEventPointPortal);
  f("mEventPointBase", &Self::mEventPointBase);
  f("mEventPointIcon", &Self::mEventPointIcon);
  f("mEventBannerGroup", &Self::mEventBannerGroup);
  f("mEventBannerBase", &Self::mEventBannerBase);
  f("mEventBannerIcon", &Self::mEventBannerIcon);
  f("mEventBannerGetEffect", &Self::mEventBannerGetEffect);
  f("mEventBannerBonusEffectRoot", &Self::mEventBannerBonusEffectRoot);
  f("mEventBanner1stBonusEffect", &Self::mEventBanner1stBonusEffect);
  f("mEventBannerPointUpEffect", &Self::mEventBannerPointUpEffect);
  f("mEventBannerAddPointText", &Self::mEventBannerAddPointText);
  f.Handler("OnClick_Movie", &Self::OnClick_Movie);
  f.Handler("OnClick_Retry", &Self::OnClick_Retry);
  f.Handler("OnClick_Next", &Self::OnClick_Next);
  f.Handler("OnClick_Share", &Self::OnClick_Share);
  f.Handler("OnClick_Close", &Self::OnClick_Close);
}

// The members must be filled first, since the steps below read mResult, mNextStageStar and the
// flags from there. The flags are reset by hand because the same popup can be set up again.
void PuzzleWinPopup::InitPopup(const PuzzlePresenter::WinDialog& dialog) {
  mResult = dialog.result;
  mGotoMap = dialog.gotoMap;
  mNextStageStar = dialog.nextStageStar;
  mOpenAnimeSkip = dialog.skipOpening;
  mIsChanceStage = dialog.chance;
  mRetryCallBack = dialog.retry;
  mNextCallBack = dialog.next;
  mCloseCallBack = dialog.cancel;
  mDoubleUpCallBack = dialog.doubleUp;
  // The tutorial points at the cross, which only an ordinary win has; elsewhere it would lock every button.
  mTutorial = dialog.tutorial && !mGotoMap && !GameMain::Instance().PuzzleJorvelMode();
  mTutorialState = TutorialState::Starting;
  mSkip = mHeartPopup = mMoviePlaying = isAdvertAvailable = isAdvertWatched = false;

  ResetButtons();
  ShowResult(dialog);
  ShowHeldStars();
  SetWindowAnime();
  ResetEventPoints();
  PrepareRewards();
  SafeSetActive(mCockpitHeader, false);
  // Loading spans several frames, so mHeaderLoading keeps a second InitPopup from making a second
  // header in the meantime.
  if (!mCockpitHeader && !mHeaderLoading) StartTask(MakeHeader());

  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_070, {.port = Define::Jorvel::Port::SE4});
  // ResetButtons has just hidden mWindowEdgePS, which serves as the sign that the sequence has yet
  // to start. While it is active, reopening does not start the sequence again.
  OnOpend.Add(this, [this] {
    // It opens again after a popup that hid it.
    if (!mWindowEdgePS->activeSelf()) StartRoutine(PlaySequence());
  });
}

// Sets its own starting scale, because PlayExit leaves the window at 0. With the opening skipped
// the duration is 0, and the window is at tgScale at once.
Tween PuzzleWinPopup::PlayEntrance() {
  mMainWindow->SetLocalScale({0.001f, 0.001f, 1});
  return mMainWindow->TweenScale(tgScale, mOpenAnimeSkip ? 0 : 0.3f).Ease(Ease::OutBack);
}

Tween PuzzleWinPopup::PlayExit() {
  mMainWindow->SetLocalScale(1);
  return mMainWindow->TweenScale(0, 0.1f).Ease(Ease::Linear);
}

// The objects in the list are dereferenced directly, so each of them has to be bound.
void PuzzleWinPopup::ResetButtons() {
  for (const Ref<SceneObject>& object :
       {mNormalButtons, mGotoMapButtons, mJorvelModeButtons, mNewText, mJorvelNewText, mShareButton, mHighScoreAnime,
        mWindowEdgePS, mTutorialCursor, mTutorialFilter}) {
    object->SetActive(false);
  }
  SafeSetActive(mCloseButton, false);
  SafeSetActive(mMovieButtonParent, false);
  SafeSetActive(mScoreRankingList, false);
}

void PuzzleWinPopup::ShowResult(const PuzzlePresenter::WinDialog& dialog) {
  const bool special = GameMain::Instance().PuzzleJorvelMode();
  mStageText->SetText(Format(LocalizeManager::GetWording("COMMON_WIN_TITLE"), mResult.stagenumber));
  ShowTimeZoneMark(mTZIconDay, mTZIconNight, mTZIconJorvel, mResult.timezone, special);
  mScoreText->SetText(ToDigitSeparator(mResult.score));
  mNextStageNumberText->SetText(Format(LocalizeManager::GetWording("COMMON_WIN_NEXT_STAGE"), dialog.nextStageNumber));
  ShowFirst(mNextStageStar, mNextStageStars);
}

// This and NowStarPSs ask the same flag as ShowHeldStars, so the stars always belong to the sheet
// that is showing.
const PuzzleWinPopup::Stars& PuzzleWinPopup::NowStars() const {
  return GameMain::Instance().PuzzleJorvelMode() ? mJorvelStars : mStars;
}

const PuzzleWinPopup::Stars& PuzzleWinPopup::NowStarPSs() const {
  return GameMain::Instance().PuzzleJorvelMode() ? mJorvelStarPSs : mStarPSs;
}

// Shows only the stars held before this win. Going from 1 to 3, one star is shown and the 2 gained
// are reported for their effect; a replay that brings no more reports nothing.
void PuzzleWinPopup::ShowHeldStars() {
  const bool special = GameMain::Instance().PuzzleJorvelMode();
  mStarSheet->SetActive(!special);
  mJorvelStarSheet->SetActive(special);
  ShowFirst(mResult.before_star, NowStars());
  ShowFirst(0, NowStarPSs());

  const int gained = mResult.star - mResult.before_star;
  if (gained <= 0) return;
  UserDataManager& gains = UserDataManager::Instance();
  special ? gains.SetNeedEffectJorvelStars(gained) : gains.SetNeedEffectStars(gained);
}

// A win counts for the rush in the special mode or when the stage had no star before, and only
// from ValidAt up to, but not including, InvalidAt. Otherwise the streak is 0 and the window plays
// its normal animation.
void PuzzleWinPopup::SetWindowAnime() {
  const ScheduleManager& schedules = ScheduleManager::Instance();
  const auto& rush = schedules.mCurrentSchedule_BoostRush;
  const int64_t now = DateTimeUtil::NowSeconds();
  const bool counts = (GameMain::Instance().PuzzleJorvelMode() || mResult.before_star == 0) && rush &&
                      rush->ValidAt <= now && now < rush->InvalidAt;
  const auto streak = counts ? schedules.mCurrentSave_BoostRush() : nullptr;
  mBoostRushWinCount = streak ? streak->mWinCount : 0;
  // The rank before this win.
  mWindowAnime->SetTrigger(counts ? fmt::format("rank{}", std::clamp(mBoostRushWinCount - 1, 0, kTopRank)) : "normal");
}

// Sorts the rewards into hearts and coins, reports the amounts, and collects the places their
// effects fly from. Each call reports again, so it should run once per win.
void PuzzleWinPopup::PrepareRewards() {
  const size_t count = mResult.reward_itemids.size();
  for (const Ref<SceneObject>& object : mNoRewardEraseGOs) object->SetActive(count > 0);
  mWindow->SetAnchoredPosition(count > 0 ? mWindowPos_Reward : mWindowPos_NoReward);
  for (const Ref<WinRewardSlot>& slot : Slots()) slot->Clear();
  // Kept from the first call only: the next line may move the item, and a later call would then
  // take the lone position for the normal one.
  if (!mItem1BasePos) mItem1BasePos = mItem1GO->transform().anchoredPosition();
  mItem1GO->transform().SetAnchoredPosition(count == 1 ? kLoneRewardPosition : *mItem1BasePos);

  // A popup set up again would otherwise keep the emitters and coins of the win before.
  mBaseGosCoinEffect.clear();
  mBaseGosHeartEffect.clear();
  mBaseAddCoinValue = 0;
  float coinSlotsX = 0;
  for (size_t i = 0; i < count; ++i) {
    const auto item = static_cast<ItemId>(mResult.reward_itemids[i]);
    // The two lists run in parallel; a value list shorter than the ids makes at() throw.
    const int value = mResult.reward_values.at(i);
    // Rewards beyond the last slot have no place to fly from, but their hearts and coins are still
    // counted.
    const Ref<WinRewardSlot> slot = i < Slots().size() ? Slots()[i] : nullptr;
    if (value <= 0) continue;
    if (item == ItemId::Life) {
      UserDataManager::Instance().AddNeedEffectHearts(value);
      if (slot) mBaseGosHeartEffect.push_back(slot->emitter());
    } else if (item == ItemId::PaidCoin || item == ItemId::FreeCoin) {
      // Paid and free coins go into one sum, since the effect does not tell them apart.
      mBaseAddCoinValue += value;
      if (!slot) continue;
      mBaseGosCoinEffect.push_back(slot->emitter());
      coinSlotsX += slot->transform().anchoredPosition().x;
    }
  }
  UserDataManager::Instance().AddNeedEffectCoins(mBaseAddCoinValue);
  if (mBaseGosCoinEffect.empty()) return;
  // The arrow points at the middle of the coin slots. Slots at -80 and 160 give 40 - 50 = -10; a
  // single slot at -100 gives -150, which is held at -93. With no coin slot the arrow is left
  // alone, and the return above also avoids a division by zero.
  const float arrowX = coinSlotsX / static_cast<float>(mBaseGosCoinEffect.size()) + kIconOffset;
  mMovieButtonArrow->SetAnchoredPosition(
      {std::clamp(arrowX, -kArrowReach, kArrowReach), mMovieButtonArrow->anchoredPosition().y});
}

// Runs on after InitPopup has returned, and ends with the header hidden at its resting place,
// which mCockpitHeaderPos remembers.
Task<> PuzzleWinPopup::MakeHeader() {
  using Contents = CockpitHeader::Contents;
  mHeaderLoading = true;
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(AddressableKeyEnum::CockpitHeader);
  // The header sets itself up as it wakes, which it cannot do under an inactive popup.
  co_await WaitUntil([this] { return sceneObject().activeInHierarchy(); });
  // Cleared only after both waits, so that no second load starts during them, but before the null
  // check, so that a failed load can be tried again by the next InitPopup.
  mHeaderLoading = false;
  if (!prefab) co_return;
  mCockpitHeader = ResManager::InstantiateGameObject(prefab, transform())->GetComponent<CockpitHeader>();
  mCockpitHeader->HideContentsButton(Contents::Heart | Contents::Coin | Contents::StarTrunk);
  mCockpitHeader->SetContentsAnim(Contents::StarTrunk, CockpitHeader::AnimFlag::Auto);
  mCockpitHeaderPos = mCockpitHeader->transform().anchoredPosition();
  SafeSetActive(mCockpitHeader, false);
}

}  // namespace jorvel
