// From the open window to its buttons.
#include "engine/animation/animator.h"
#include "game/core/extensions.h"
#include "game/flow/game_main.h"
#include "game/net/api_request.h"
#include "game/puzzle/flow/tutorial_records.h"
#include "game/puzzle/screen/popups/score_ranking_list.h"
#include "game/puzzle/screen/results/puzzle_win_popup.h"
#include "game/puzzle/screen/results/win_reward_slot.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/story/tutorial/tutorial_ui_manager.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Contents = CockpitHeader::Contents;
using Key = AddressableKeyEnum;

constexpr std::array kStarSounds{Key::JV_SE_074, Key::JV_SE_075, Key::JV_SE_076};
constexpr int kLongestStreak = 5;
constexpr int kExitTutorialStep = 10015;
// The carnival's points wait for the other flights.
constexpr float kAfterStarsSeconds = 0.6f;
constexpr float kAfterItemsSeconds = 1.5f;

UserDataManager& Gains() { return UserDataManager::Instance(); }

// The special mode keeps its own count of stars that have yet to fly.
int PendingStars() {
  return GameMain::Instance().PuzzleJorvelMode() ? Gains().mGainJorvelStarRemain : Gains().mGainStarRemain;
}

Vector3 MeanEffectPosition(const std::vector<Ref<Transform>>& emitters) {
  Vector3 mean{};
  // Each place is divided before it is added, so an empty list gives the zero vector and no
  // division takes place. Emitters at x 100 and 300 give 200.
  for (const auto& emitter : emitters) mean += Gains().ToEffectPosition(*emitter) / static_cast<float>(emitters.size());
  return mean;
}

// Returns the tween, so that a caller can wait for it or let it run beside others.
Tween PopIn(Transform& holder) {
  holder.SetLocalScale({0.01f, 0.01f, 1});
  return holder.TweenScale(1, 0.3f).Ease(Ease::OutBack);
}

}  // namespace

// Each step is awaited, so one that does not end keeps the buttons from appearing.
Task<> PuzzleWinPopup::PlaySequence() {
  mWindowEdgePS->SetActive(true);
  co_await ApplyCarnivalBonus();
  co_await StarAnimation();
  co_await BoostRushAnimation();
  co_await HiScoreAnimation();
  co_await RewardAnimation();
  co_await ShowButtons();
}

Task<> PuzzleWinPopup::Wait(float seconds) {
  for (; seconds > 0 && !mSkip; seconds -= Time::deltaTime()) {
    co_await NextFrame();
    // Touches are seen only while a Wait is running. The first one ends this Wait and, through
    // mSkip, those after it.
    if (GameMain::Instance().mTouchDownTrg) mSkip = true;
  }
}

Task<> PuzzleWinPopup::StarAnimation() {
  // Only the stars gained now are played. With 1 before and 3 now these are indexes 1 and 2, and
  // with no more than before there are none.
  for (int star = mResult.before_star; star < mResult.star; ++star) {
    const auto i = static_cast<size_t>(star);
    const Ref<SceneObject> object = NowStars().at(i);
    object->SetActive(true);
    object->GetComponent<Animator>()->Play("Land");
    // Light and sound hang on the clip's own event and not on its start, so they still match the
    // star when a tap shortens the gap between stars.
    object->GetComponent<AnimationEvents>()->mOnAnimationEvent1 = Bind(this, [this, i](SceneObject&) {
      NowStarPSs()[i]->SetActive(true);
      SoundManager::Instance().Play(kStarSounds[i]);
    });
    co_await Wait(0.3f);
  }
}

Task<> PuzzleWinPopup::BoostRushAnimation() {
  // A streak outside 1 to 5 plays nothing.
  if (mBoostRushWinCount < 1 || mBoostRushWinCount > kLongestStreak) co_return;
  const Completion<> gained;
  // Set before the trigger, so that the event cannot be missed. Nothing else ends the wait below:
  // the clip has to raise this event, or the sequence stops here.
  mWindowAnime->GetComponent<AnimationEvents>()->mOnAnimationEvent1 = [gained](SceneObject&) { gained.Set(); };
  mWindowAnime->SetTrigger("play");
  co_await gained;
}

Task<> PuzzleWinPopup::HiScoreAnimation() {
  // Equalling the old best is not a new one.
  if (mResult.score <= mResult.before_score) co_return;
  mHighScoreAnime->SetActive(true);
  co_await WaitSeconds(0.25f);
}

Task<> PuzzleWinPopup::RewardAnimation() {
  for (size_t i = 0; i < std::min(mResult.reward_itemids.size(), Slots().size()); ++i) {
    const Completion<std::shared_ptr<Sprite>> icon;
    ItemHelper::GetIconSprite(mResult.reward_itemids[i], icon);
    // Each icon is awaited before the next is asked for, so the slots fill in order however long a
    // sprite takes to load.
    const std::shared_ptr<Sprite> sprite = co_await icon;
    Slots()[i]->ShowIcon(sprite);
    co_await Wait(0.25f);
    // reward_values runs parallel to reward_itemids and needs an entry for each reward shown.
    Slots()[i]->ShowCount(mResult.reward_values[i]);
  }

  if (mHeaderLoading) co_await WaitUntil([this] { return !mHeaderLoading; });
  // Read before any flight starts, because the delay of the carnival's points below depends on
  // what was pending at this moment.
  const bool stars = PendingStars() > 0;
  const bool coins = Gains().mGainCoinRemain > 0;
  const bool hearts = Gains().mGainHeartRemain > 0;
  if (mCockpitHeader && (stars || coins || hearts)) {
    // The flights aim at the header as it will stand.
    SafeSetActive(mCockpitHeader, true);
    if (stars) FlyStars();
    if (coins) FlyCoins(false, 0.75f);
    if (hearts) FlyHearts();
    DropHeaderIn();
  }
  OfferDoubleUp();
  if (mGainEventPoint > 0) {
    // After coins or hearts the points wait 1.5 seconds, after stars alone 0.6, and otherwise not
    // at all. The routine is not awaited, so the buttons come in while the points are still
    // flying.
    StartRoutine(EventPointGainAnimation(coins || hearts ? kAfterItemsSeconds : stars ? kAfterStarsSeconds : 0));
  }
}

void PuzzleWinPopup::FlyStars() {
  std::vector<Vector3> from;
  for (int star = mResult.before_star; star < mResult.star; ++star) {
    from.push_back(Gains().ToEffectPosition(NowStars()[static_cast<size_t>(star)]->transform()));
  }
  Transform& icon = *mCockpitHeader->GetTransform(Contents::StarTrunk);
  // Both functions take the same arguments, so the mode only chooses which of them is called.
  const auto play = GameMain::Instance().PuzzleJorvelMode() ? &UserDataManager::PlayJorvelStarEffect
                                                            : &UserDataManager::PlayStarEffect;
  (Gains().*play)(std::move(from), Gains().ToEffectPosition(icon), icon.sceneObject(), false, {}, 0.3f, 0.25f);
}

// Flies twice when the video is watched: silently with the rewards, then with sound and a shorter
// delay. The header has to exist, which both callers check.
void PuzzleWinPopup::FlyCoins(bool sound, float moveDelay) {
  Transform& icon = *mCockpitHeader->GetTransform(Contents::Coin);
  Gains().PlayCoinEffect(MeanEffectPosition(mBaseGosCoinEffect), Gains().ToEffectPosition(icon), icon.sceneObject(),
                         true, sound, {}, moveDelay, 0.5f);
}

void PuzzleWinPopup::FlyHearts() {
  Transform& icon = *mCockpitHeader->GetTransform(Contents::Heart);
  Gains().PlayHeartEffect(MeanEffectPosition(mBaseGosHeartEffect), Gains().ToEffectPosition(icon), icon.sceneObject(),
                          true, false, {}, 0.75f, 0.5f);
}

// Called after the flights are launched, because it moves the header 400 units up at once and a
// target read after that would lie too high.
void PuzzleWinPopup::DropHeaderIn() {
  Transform& header = mCockpitHeader->transform();
  header.SetAnchoredPosition(mCockpitHeaderPos + Vector2(0, 400));
  header.TweenAnchoredPosition(mCockpitHeaderPos, 0.5f).Ease(Ease::OutSine);
}

Task<> PuzzleWinPopup::ShowButtons() {
  mShareButton->SetActive(!mTutorial && mResult.before_score < mResult.score);
  // This way shows neither Retry nor Next and does not switch on the close button, which is why
  // OnClick_Close accepts mGotoMapButtons in its place.
  if (mGotoMap) {
    mGotoMapButtons->SetActive(true);
    PopIn(*mGotoMapButtonParent);
    co_return co_await ShowRanking();
  }

  SafeSetActive(mCloseButton, true);
  // The next stage is marked new when this one had no star before and the next has none yet.
  const bool nextIsNew = mResult.before_star == 0 && mNextStageStar == 0;
  if (GameMain::Instance().PuzzleJorvelMode()) {
    mJorvelModeButtons->SetActive(true);
    co_await PopIn(*mJorvelNextButtonParent);
    mJorvelNewText->SetActive(nextIsNew);
    // The special mode ends here, without a ranking.
    co_return;
  }

  mNormalButtons->SetActive(true);
  if (mTutorial) StartRoutine(TutorialCoroutine());
  // Not awaited, so that Retry and Next pop in together. The mark for a new stage follows when
  // Next has its full size.
  PopIn(*mRetryButtonParent);
  co_await PopIn(*mNextButtonParent);
  mNewText->SetActive(nextIsNew);
  co_await ShowRanking();
}

Task<> PuzzleWinPopup::ShowRanking() {
  std::shared_ptr<Jorvel_App_API::RankingResponse> ranking;
  // Offline and in the editor's test play nothing is requested. The list opens all the same, with
  // a null ranking and false to say so, as it does when the request brings no record.
  if (!GameMain::Instance().OfflineMode && !GameMain::Statics().StageEditorTestPlay) {
    ranking = (co_await Jorvel_App_API::ApiRequest::GetStagesRanking(mResult.stageid, mResult.timezone, {}, {}, false))
                  .record;
  }
  SafeSetActive(mScoreRankingList, true);
  mScoreRankingList->Init(mResult.stageid, mResult.timezone, ranking.get(), ranking != nullptr);
}

// Runs beside ShowButtons, with each step waiting until the one before has reported its end.
Task<> PuzzleWinPopup::TutorialCoroutine() {
  mTutorialFilter->SetActive(true);
  co_await WaitSeconds(2);

  TutorialUIManager& guide = TutorialUIManager::Instance();
  const Completion<> placed, narrowed, opened;
  guide.DisplayTutorialCircle({mCloseButton->parent(), mCloseButton->localPosition()}, 10, placed);
  co_await placed;
  guide.ScaleAnimationTutorialCircle(1.2f, ST_SCALE_ANIME_WAIT, narrowed);
  co_await narrowed;
  guide.SetTutorialWindow(
      {mTutorialParent, {0, -100, 0}},
      {.text = LocalizeManager::GetWording("TUTORIAL_EXIT"), .face = TutorialWindow::FaceType::TW_SIDE}, opened);
  TutorialRecords::SendTutorialLog(kExitTutorialStep);
  co_await opened;

  mTutorialCursor->SetActive(true);
  mTutorialFilter->SetActive(false);
  // Set last: from here on OnClick_Close accepts the tap, when the circle, window and cursor are
  // all in place.
  mTutorialState = TutorialState::AwaitsClose;
}

}  // namespace jorvel
