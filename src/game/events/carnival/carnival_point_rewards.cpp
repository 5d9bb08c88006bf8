// The ladder's effect: the gauge climbs from the points last shown to the points won, stamping each reward that it
// passes, and the rewards passed are then granted in one claim. A tap skips to the end; what was passed is still paid.
#include "engine/animation/animator.h"
#include "engine/async/wait.h"
#include "engine/text/format.h"
#include "engine/tween/value_tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/actionlog/action_log_manager.h"
#include "game/core/extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/events/carnival/carnival_cells.h"
#include "game/events/carnival/carnival_info_popup.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/save/events/present_carnival_save.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/get_item_list_popup.h"
#include "game/social/friends/friend_manager.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Define::Jorvel::Port;

// The share of the remaining way that the list covers each frame: from 1 towards 0.5 it goes to
// 0.95, then 0.905, slowing as it nears.
constexpr float kListFollow = 0.1f;
constexpr float kClosingScrollSeconds = 0.5f;
// How long the finished ladder is held on view before the page is released.
constexpr double kAfterCompleteSeconds = 0.5;
constexpr double kGaugeSoundSeconds = 0.5;

}  // namespace

// Index 0 matches Mode::MYINFO; at() throws if the list has not been filled.
ScrollRect& PresentCarnivalInfoPopup::MyInfoList() const { return *mScrollRectList.at(0); }

// Points beyond the stretch would make the number negative, so it stops at zero.
void PresentCarnivalInfoPopup::ShowMissingPoints(float missing) {
  mMRPointText->SetText(Format(LocalizeManager::GetWording("EVENT_PRESENTCARNIVAL_LEFT"), std::max(missing, 0.0f)));
}

// The index of the reward `checkidx` places after the first `clearNum`, held at the last one. With
// 10 rewards, 8 and 1 give 9, and 9 and 1 give 9 as well. An empty ladder gives -1, which
// SetNextIcon ignores.
int PresentCarnivalInfoPopup::IconIndex(int clearNum, int checkidx) const {
  const int count = static_cast<int>(mData->rewards.size());
  return clearNum + checkidx < count ? clearNum + checkidx : count - 1;
}

// An index outside the ladder leaves the present icon as it is. The icon and its effect copy must
// change together.
void PresentCarnivalInfoPopup::SetNextIcon(int index) {
  if (index < 0 || static_cast<size_t>(index) >= mData->rewards.size()) return;
  const std::shared_ptr<Sprite> icon = ItemHelper::GetIconSprite(mData->rewards[index].rewardid, false);
  mMRIconNext->SetSprite(icon);
  mMRIconNext->SetColor(Color::White());
  mMRIconNext_EF->SetSprite(icon);
}

// Stops a loop that is still running first, so two never sound together. The loop has no end of
// its own; StopGaugeUpSound must be called, which ClimbOneFrame does at the top and at a tap.
void PresentCarnivalInfoPopup::StartGaugeUpSound() {
  mGaugeUpSound.Stop();
  mGaugeUpSound = StartRoutine([]() -> Task<> {
    for (;;) {
      SoundManager::Instance().Play(Key::JV_SE_124, {.priority = 127});
      co_await WaitRealSeconds(kGaugeSoundSeconds);
    }
  });
}

void PresentCarnivalInfoPopup::StopGaugeUpSound() { mGaugeUpSound.Stop(); }

// The gauge as it climbs from the points last shown to the points won, within the stretch between two rewards.
struct PresentCarnivalInfoPopup::LadderClimb {
  std::vector<Reward> crossed;  // The rewards that the climb passes, lowest first.
  float from = 0;
  float to = 0;
  float seconds = 0;
  float elapsed = 0;
  int cleared = 0;   // The rewards passed before the climb began.
  int stamped = 0;   // Of `crossed`, those stamped so far.
  int getsLeft = 0;  // The get animations still to start; only the last tells its end.
  // Shared with the stamps' and the get animation's callbacks, which may come when the climb has gone.
  std::shared_ptr<int> stamping = std::make_shared<int>(0);
  // Starts true so that a climb that passes no reward ends as soon as its points arrive; each
  // stamp sets it false.
  std::shared_ptr<bool> getFinished = std::make_shared<bool>(true);
  // The points at which the present stretch begins, and its length up to the next reward. A length
  // of zero means that no reward is left, and the gauge is drawn full.
  float segmentStart = 0;
  float segmentLength = 0;
  // Set by a tap; the rewards not yet stamped are then stamped after the claim has been made.
  bool skipped = false;
};

// Runs the whole effect in order: hold the page, climb, claim, settle the list and the character,
// release the page. The rewards to pay are collected first, because the climb itself moves
// mLastPoint.
Task<> PresentCarnivalInfoPopup::MyRewardEffect() {
  std::vector<Reward> crossed = CheckMyRewardNeedRecive();
  mMRNextArrow->sceneObject().SetActive(false);
  mMRNextArrowTg = nullptr;
  mNextArrow.Stop();
  BeginEffectOn(Mode::MYINFO);
  // The cells are built by another routine, and the stamps look them up by place, so the climb
  // waits until each reward has its cell.
  co_await WaitUntil([this] { return mRewardGODict.size() >= mData->rewards.size(); });
  co_await RaiseGauge(mMRPointGaugeBase);

  LadderClimb climb = StartLadderClimb(std::move(crossed));
  while (!ClimbOneFrame(climb)) co_await EndOfFrame();
  // Ends when either the stamps or the last get animation are done. Both are needed: after a tap
  // with several gets still to start, none of those played reports its end, so getFinished stays
  // false and the stamps' count must end the wait.
  co_await WaitWhile(
      [stamping = climb.stamping, getFinished = climb.getFinished] { return *stamping >= 1 && !*getFinished; });
  if (mMRPointGaugeBase) co_await mMRPointGaugeBase->TweenScale(1, kGaugePulseSeconds);

  if (!climb.crossed.empty()) {
    // The claim comes before the remaining stamps because GetMyRewards grants and saves at once,
    // while the stamps take a frame each.
    const std::shared_ptr<bool> claiming = ClaimClimbed(climb.crossed);
    if (climb.skipped) {
      StopGaugeUpSound();
      co_await StampWithoutAnimation({climb.crossed.begin() + climb.stamped, climb.crossed.end()});
      // Counts the whole run as stamped, since the gauge, the icon and the list position below are
      // worked out from this number.
      climb.stamped = static_cast<int>(climb.crossed.size());
      ShowSkippedClimbEnd(climb);
    }
    // Holds the effect here until the claim's popups have closed.
    co_await WaitWhile([claiming] { return *claiming; });
    SetNextIcon(IconIndex(climb.cleared, climb.stamped));
  }
  co_await ScrollInfoListTo(
      ListPositionFor(climb.cleared + climb.stamped + 1, static_cast<int>(mData->rewards.size())));

  // True only when the ladder is finished and its closing animation has just begun. The mission
  // call inside needs the big gift's points to be reached as well.
  if (UpdateMyRewardComplete(true)) {
    if (mSave->mLastPoint >= mData->RewardNeedPointMax() && mSave->mLastFriendPoint >= mData->BigRewardNeedPoint) {
      MissionManager::Instance().ClearChanceStage_ForceClear();
    }
    co_await WaitRealSeconds(kAfterCompleteSeconds);
  }
  // Undoes what BeginEffectOn held: IsBusy no longer reports the effect, swipes work again and the
  // arrow stopped at the start comes back.
  playingeffect = false;
  mSnapScrollRect->SetIgnoreDrag(false);
  RestartNextArrow();
}

PresentCarnivalInfoPopup::LadderClimb PresentCarnivalInfoPopup::StartLadderClimb(std::vector<Reward> crossed) {
  StartGaugeUpSound();
  LadderClimb climb;
  climb.from = static_cast<float>(mSave->mLastPoint);
  // The climb stops at the ladder's top even when the player has more points.
  climb.to = static_cast<float>(std::min(mSave->mPoint, mData->RewardNeedPointMax()));
  // At 150 points a second, 600 points take 4 seconds. 60 points would take 0.4, so the floor of
  // one second applies.
  climb.seconds = std::max((climb.to - climb.from) / static_cast<float>(addPointPerSec), 1.0f);
  climb.getsLeft = static_cast<int>(crossed.size());
  climb.crossed = std::move(crossed);
  const int count = static_cast<int>(mData->rewards.size());
  const Segment segment = SegmentOf(mData->rewards, mSave->mLastPoint);
  // The index of the next reward is also the number already passed: next 2 means that rewards 0
  // and 1 are behind. When none is left, the whole ladder counts as passed.
  climb.cleared = segment.next >= 0 ? segment.next : count;
  climb.segmentStart = segment.start;
  climb.segmentLength = segment.length;
  SetNextIcon(segment.next >= 0 ? segment.next : count - 1);
  return climb;
}

// Draws and stamps for the present points first, then moves them on, so the frame after the points
// arrive still stamps a reward lying exactly at the end. mLastPoint in the save is itself the
// moving counter.
bool PresentCarnivalInfoPopup::ClimbOneFrame(LadderClimb& climb) {
  if (GameMain::Instance().mTouchUpTrg) {
    climb.skipped = true;
    StopGaugeUpSound();
    return true;
  }
  ShowLadderGauge(climb, mSave->mLastPoint, mSave->mLastPoint);
  StampReachedRewards(climb);
  // The points have arrived, but the climb goes on returning false, with the list still following,
  // until the last get animation has ended. The total now shows mPoint, which may lie above the
  // ladder's top.
  if (static_cast<float>(mSave->mLastPoint) >= climb.to) {
    StopGaugeUpSound();
    NextLadderSegment(climb);
    ShowLadderGauge(climb, mSave->mLastPoint, mSave->mPoint);
    if (*climb.getFinished) return true;
  } else {
    climb.elapsed += Time::deltaTime();
    // Holding the share at 1 keeps a long frame from carrying the points past the end.
    const float share = std::min(climb.elapsed / climb.seconds, 1.0f);
    mSave->mLastPoint = static_cast<int>(climb.from + (climb.to - climb.from) * share);
  }
  const float target = ListPositionFor(climb.cleared + climb.stamped, static_cast<int>(mData->rewards.size()));
  ScrollRect& list = MyInfoList();
  list.SetVerticalNormalizedPosition(std::lerp(list.verticalNormalizedPosition(), target, kListFollow));
  return false;
}

void PresentCarnivalInfoPopup::StampReachedRewards(LadderClimb& climb) {
  // A loop and not a single test, since one frame may pass several rewards. It relies on `crossed`
  // being sorted lowest first.
  while (climb.stamped < static_cast<int>(climb.crossed.size()) &&
         climb.crossed[climb.stamped].NeedPoint <= mSave->mLastPoint) {
    const Reward& reached = climb.crossed[climb.stamped];
    // Counted before SetClear, so the count stays balanced even if the callback came at once;
    // without a cell it is taken back.
    ++*climb.stamping;
    if (const Ref<PCRewardItem> cell = mRewardGODict[PlaceOf(reached)])
      cell->SetClear(true, [stamping = climb.stamping] { --*stamping; });
    else
      --*climb.stamping;
    // `stamped` has not been raised yet, hence the 1: with 2 cleared and none stamped, reaching
    // reward 2 shows the icon of reward 3.
    SetNextIcon(IconIndex(climb.cleared, climb.stamped + 1));
    *climb.getFinished = false;
    // With three rewards the calls pass 3, 2 and 1, and the callback that sets getFinished is
    // registered on the last.
    GetMyRewardAnimation([getFinished = climb.getFinished] { *getFinished = true; }, 1, climb.getsLeft);
    climb.segmentStart = static_cast<float>(reached.NeedPoint);
    ++climb.stamped;
    --climb.getsLeft;
    // Needs the new segmentStart and the raised `stamped`, so it comes after both.
    NextLadderSegment(climb);
  }
}

// Past the last reward IconIndex stays on that reward, so its points less themselves give a length
// of zero.
void PresentCarnivalInfoPopup::NextLadderSegment(LadderClimb& climb) const {
  climb.segmentLength =
      static_cast<float>(mData->rewards[IconIndex(climb.cleared, climb.stamped)].NeedPoint) - climb.segmentStart;
}

// In a stretch that starts at 300 and is 200 long, 350 shown points fill a quarter of the gauge
// and leave 150 missing. The check on the length avoids dividing by zero at the top.
void PresentCarnivalInfoPopup::ShowLadderGauge(const LadderClimb& climb, int shown, int total) {
  const float into = static_cast<float>(shown) - climb.segmentStart;
  mMRPointGaugeInner->SetFillAmount(climb.segmentLength > 0 ? std::min(into / climb.segmentLength, 1.0f) : 1);
  ShowMissingPoints(climb.segmentLength - into);
  mMRPointTextMax->SetText(ToDigitSeparator(total));
}

// Needs at least one crossed reward, and `stamped` already set to their full number. Uses mPoint,
// as the climb was cut short before reaching it.
void PresentCarnivalInfoPopup::ShowSkippedClimbEnd(LadderClimb& climb) {
  climb.segmentStart = static_cast<float>(climb.crossed.back().NeedPoint);
  SetNextIcon(IconIndex(climb.cleared, climb.stamped));
  NextLadderSegment(climb);
  ShowLadderGauge(climb, mSave->mPoint, mSave->mPoint);
}

// Matches by number because the crossed rewards are copies. A number that is not in the ladder
// gives the ladder's size, one past the last place.
int PresentCarnivalInfoPopup::PlaceOf(const Reward& reward) const {
  const std::vector<Reward>& rewards = mData->rewards;
  return static_cast<int>(std::ranges::find(rewards, reward.number, &Reward::number) - rewards.begin());
}

std::shared_ptr<bool> PresentCarnivalInfoPopup::ClaimClimbed(const std::vector<Reward>& crossed) {
  auto claiming = std::make_shared<bool>(true);
  // The grant is done when this call returns; the flag only tracks the popups. A partner change is
  // noted but not cleared, so a later claim without one does not hide it.
  GetMyRewards(crossed, Bind(this, [this, claiming](bool changed) {
                 if (changed) mPartnerChanged = true;
                 *claiming = false;
               }));
  return claiming;
}

// Takes the rewards by value, so the routine keeps its own copies across the frames that it waits.
Task<> PresentCarnivalInfoPopup::StampWithoutAnimation(std::vector<Reward> rewards) {
  for (const Reward& reward : rewards) {
    if (const Ref<PCRewardItem> cell = mRewardGODict[PlaceOf(reward)]) cell->SetClear(false);
    co_await NextFrame();
  }
}

Task<> PresentCarnivalInfoPopup::ScrollInfoListTo(float target) {
  // The flag is shared because the tween's callback sets it while this routine waits on it; the
  // list is held by a Ref and checked at each step.
  auto scrolled = std::make_shared<bool>(false);
  ScrollRect& list = MyInfoList();
  TweenValue(this, list.verticalNormalizedPosition(), target, kClosingScrollSeconds,
             [list = Ref<ScrollRect>(&list)](float at) {
               if (list) list->SetVerticalNormalizedPosition(at);
             })
      .Ease(Ease::InOutSine)
      .OnComplete([scrolled] { *scrolled = true; });
  co_await WaitUntil([scrolled] { return *scrolled; });
}

void PresentCarnivalInfoPopup::GetMyRewardAnimation(Callback<> _finishcb, float _speed, int animNum) {
  mMyRewardAnimator->SetEnabled(true);
  mMyRewardAnimator->SetTrigger("PresentGet");
  mMyRewardAnimator->SetSpeed(_speed);
  // Only the last get of a run tells its end.
  if (animNum > 1) return;
  mMyRewardEvents->mOnAnimationFinish = [this, _finishcb](SceneObject&) {
    mMyRewardEvents->mOnAnimationFinish = {};
    mMyRewardAnimator->SetSpeed(1);
    if (_finishcb) _finishcb();
    mMyRewardAnimator->SetEnabled(true);
    mMyRewardAnimator->SetTrigger("PresentWait");
  };
}

// Goes over the rewards twice: first to settle and log what each one pays, then to add the summed
// items. Two rewards of 10 and 20 of one item become one row of 30, so the popup shows it once and
// the stock changes once.
PresentCarnivalInfoPopup::Claim PresentCarnivalInfoPopup::Grant(std::span<const PresentCarnivalData::BigReward> rewards,
                                                                int type) {
  Data::UserData& save = TheSave();
  Data::User::Item& items = *save.mItem;
  const auto& friends = FriendManager::Instance().Friend();
  Claim claim;
  for (const PresentCarnivalData::BigReward& reward : rewards) {
    // A unique item that the player already has is replaced by its substitute, and a reward whose
    // item comes out as 0 pays nothing.
    const bool held = items.CheckHaveUniqueItem(reward.rewardid);
    const int item = held ? reward.insteadrewardid : reward.rewardid;
    const int amount = held ? reward.insteadrewardvalue : reward.rewardvalue;
    if (item == 0) continue;
    auto row = std::ranges::find(claim.rows, item, &ItemData::itemid);
    if (row == claim.rows.end()) row = claim.rows.insert(claim.rows.end(), {item, 0});
    row->num += amount;
    if (ItemHelper::IsPartner(item)) MissionManager::Instance().GetPartnerFromMission();
    if (ItemHelper::IsUniqueItem(item)) claim.unique.push_back(item);
    ActionLogManager::Send_reward_gets_carnival({.type = type,
                                                 .reward_id = item,
                                                 .point_mine = mSave->mPoint,
                                                 .point_friend = mSave->mFriendPoint,
                                                 .friends = static_cast<int64_t>(friends.size()),
                                                 .pc_ev_id = mSave->mID,
                                                 .ev_id = 0,
                                                 .total_play = save.mPlayer->mTotalPlayNum},
                                                false);
  }
  ActionLogManager::SendStack();
  // Read once, so the items of one claim carry the same time and get_id.
  const int64_t now = DateTimeUtil::NowSeconds();
  for (const ItemData& row : claim.rows) {
    UserDataManager::Instance().CheckAndAddEffectCoinHeart(row.itemid, row.num);
    // Must be read before AddItem, or the log would show the same number before and after.
    const int before = items.GetItemNum(row.itemid);
    items.AddItem(row.itemid, row.num, now);
    ActionLogManager::Send_item_gets({.item_id = row.itemid,
                                      .item_num = row.num,
                                      .num_before = before,
                                      .num_after = items.GetItemNum(row.itemid),
                                      .source = ActionLog::GainSource::PresentCarnival,
                                      .source_id1 = std::string("1"),
                                      .source_id2 = 0,
                                      .get_id = now},
                                     false);
  }
  return claim;
}

void PresentCarnivalInfoPopup::GetMyRewards(std::vector<Reward> needReciveRewards, Callback<bool> _finish) {
  // Grant takes the plain reward part, so each ladder reward is copied into that type.
  const std::vector<PresentCarnivalData::BigReward> paid(needReciveRewards.begin(), needReciveRewards.end());
  Claim claim = Grant(paid, 0);
  // Must follow the grant and precede the badge and the save: it marks the points as shown, and
  // saving the old value would leave the paid rewards looking unpaid.
  mSave->mLastPoint = mSave->mPoint;
  UpdateBadge();
  UserDataManager::Instance().Save(false);
  mMyRewardAnimator->SetTrigger("NoneWait");
  std::vector<GetItemListPopup::DataBase> rows(claim.rows.begin(), claim.rows.end());
  // The list of items opens first, the unique items follow when it reports back, and _finish goes
  // on to that second step.
  GetItemListPopup::Show(std::move(rows), [unique = std::move(claim.unique), _finish] {
    PopupManager::Instance().StartShowUniqueItems(unique, _finish, true, true);
  });
}

// Sets the character, the completion mark and the animation from mLastPoint. The result tells
// whether the closing animation was started, not whether the ladder is complete: a complete ladder
// shown without animation gives false.
bool PresentCarnivalInfoPopup::UpdateMyRewardComplete(bool _anime) {
  mMyRewardAnimator->SetEnabled(true);
  if (mSave->mLastPoint < mData->RewardNeedPointMax()) {
    mMyRewardAnimator->SetTrigger(_anime ? "PresentGetNext" : "PresentWait");
    SafeSetActive(mMRComplete, false);
    SafeSetActive(mMRCharNormal, true);
    SafeSetActive(mMRCharClear, false);
    return false;
  }
  // The fill and the text are set outright here, so a page built on a finished ladder shows a full
  // gauge without a climb.
  mMRPointGaugeInner->SetFillAmount(1);
  mMRPointText->SetText("");
  SafeSetActive(mMRCharNormal, false);
  SafeSetActive(mMRCharClear, true);
  SafeSetActive(mMRComplete, true);
  if (!_anime) {
    mMyRewardAnimator->SetTrigger("PresentCompleteWait");
    return false;
  }
  mMyRewardAnimator->SetTrigger("PresentComplete");
  mMyRewardEvents->mOnAnimationEvent1 = [](SceneObject&) {
    SoundManager::Instance().Play(Key::JV_SE_126, {.port = Port::AUTO_SE3, .priority = 127});
  };
  return true;
}

}  // namespace jorvel
