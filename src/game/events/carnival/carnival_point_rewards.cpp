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

constexpr float kListFollow = 0.1f;
constexpr float kClosingScrollSeconds = 0.5f;
constexpr double kAfterCompleteSeconds = 0.5;
constexpr double kGaugeSoundSeconds = 0.5;

}  // namespace

ScrollRect& PresentCarnivalInfoPopup::MyInfoList() const { return *mScrollRectList.at(0); }

void PresentCarnivalInfoPopup::ShowMissingPoints(float missing) {
  mMRPointText->SetText(Format(LocalizeManager::GetWording("EVENT_PRESENTCARNIVAL_LEFT"), std::max(missing, 0.0f)));
}

int PresentCarnivalInfoPopup::IconIndex(int clearNum, int checkidx) const {
  const int count = static_cast<int>(mData->rewards.size());
  return clearNum + checkidx < count ? clearNum + checkidx : count - 1;
}

void PresentCarnivalInfoPopup::SetNextIcon(int index) {
  if (index < 0 || static_cast<size_t>(index) >= mData->rewards.size()) return;
  const std::shared_ptr<Sprite> icon = ItemHelper::GetIconSprite(mData->rewards[index].rewardid, false);
  mMRIconNext->SetSprite(icon);
  mMRIconNext->SetColor(Color::White());
  mMRIconNext_EF->SetSprite(icon);
}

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

Task<> PresentCarnivalInfoPopup::MyRewardEffect() {
  const std::vector<Reward> crossed = CheckMyRewardNeedRecive();
  const std::vector<Reward>& rewards = mData->rewards;
  const int count = static_cast<int>(rewards.size());
  mMRNextArrow->sceneObject().SetActive(false);
  mMRNextArrowTg = nullptr;
  mNextArrow.Stop();
  BeginEffectOn(Mode::MYINFO);
  co_await WaitUntil([this] { return mRewardGODict.size() >= mData->rewards.size(); });
  co_await RaiseGauge(mMRPointGaugeBase);

  StartGaugeUpSound();
  const auto startp = static_cast<float>(mSave->mLastPoint);
  const auto destp = static_cast<float>(std::min(mSave->mPoint, mData->RewardNeedPointMax()));
  const float waittime = std::max((destp - startp) / static_cast<float>(addPointPerSec), 1.0f);
  float w = 0;
  int checkidx = 0;
  bool skip = false;
  int clearNum = 0;
  auto animecount = std::make_shared<int>(0);
  auto isAnimFinished = std::make_shared<bool>(true);
  int animationNum = static_cast<int>(crossed.size());
  float textStartPoint = startp;
  float textPointMax = 0;
  for (int i = 0; i < count; ++i) {
    if (i >= 1) textStartPoint = static_cast<float>(rewards[i - 1].NeedPoint);
    textPointMax = static_cast<float>(rewards[i].NeedPoint) - textStartPoint;
    SetNextIcon(i);
    if (rewards[i].NeedPoint > mSave->mLastPoint) break;
    ++clearNum;
  }
  float textPoint = static_cast<float>(mSave->mLastPoint) - textStartPoint;
  const auto fill = [&] {
    mMRPointGaugeInner->SetFillAmount(textPointMax > 0 ? std::min(textPoint / textPointMax, 1.0f) : 1);
  };
  const auto nextMax = [&] {
    textPointMax = static_cast<float>(rewards[IconIndex(clearNum, checkidx)].NeedPoint) - textStartPoint;
  };

  for (;;) {
    if (GameMain::Instance().mTouchUpTrg || skip) {
      skip = true;
      StopGaugeUpSound();
      break;
    }
    fill();
    textPoint = static_cast<float>(mSave->mLastPoint) - textStartPoint;
    ShowMissingPoints(textPointMax - textPoint);
    mMRPointTextMax->SetText(std::to_string(mSave->mLastPoint));

    while (checkidx < static_cast<int>(crossed.size()) && crossed[checkidx].NeedPoint <= mSave->mLastPoint) {
      const Reward& reached = crossed[checkidx];
      const int place = static_cast<int>(std::ranges::find(rewards, reached.number, &Reward::number) - rewards.begin());
      ++*animecount;
      if (const Ref<PCRewardItem> cell = mRewardGODict[place])
        cell->SetClear(true, [animecount] { --*animecount; });
      else
        --*animecount;
      SetNextIcon(IconIndex(clearNum, checkidx + 1));
      *isAnimFinished = false;
      GetMyRewardAnimation([isAnimFinished] { *isAnimFinished = true; }, 1, animationNum);
      textStartPoint = static_cast<float>(reached.NeedPoint);
      ++checkidx;
      --animationNum;
      textPoint = static_cast<float>(mSave->mLastPoint) - textStartPoint;
      nextMax();
    }

    if (static_cast<float>(mSave->mLastPoint) >= destp) {
      StopGaugeUpSound();
      nextMax();
      fill();
      textPoint = static_cast<float>(mSave->mLastPoint) - textStartPoint;
      ShowMissingPoints(textPointMax - textPoint);
      mMRPointTextMax->SetText(std::to_string(mSave->mPoint));
      if (*isAnimFinished) break;
    } else {
      w += Time::deltaTime();
      mSave->mLastPoint = static_cast<int>(startp + (destp - startp) * std::min(w / waittime, 1.0f));
      textPoint = static_cast<float>(mSave->mLastPoint) - textStartPoint;
    }

    const float target = ListPositionFor(clearNum + checkidx, count);
    ScrollRect& list = MyInfoList();
    list.SetVerticalNormalizedPosition(std::lerp(list.verticalNormalizedPosition(), target, kListFollow));
    co_await EndOfFrame();
  }

  co_await WaitWhile([animecount, isAnimFinished] { return *animecount >= 1 && !*isAnimFinished; });
  if (mMRPointGaugeBase) co_await mMRPointGaugeBase->TweenScale(1, kGaugePulseSeconds);

  if (!crossed.empty()) {
    auto getting = std::make_shared<bool>(true);
    GetMyRewards(crossed, Bind(this, [this, getting](bool changed) {
                   if (changed) mPartnerChanged = true;
                   *getting = false;
                 }));
    if (skip) {
      StopGaugeUpSound();
      for (; checkidx < static_cast<int>(crossed.size()); ++checkidx) {
        const int place =
            static_cast<int>(std::ranges::find(rewards, crossed[checkidx].number, &Reward::number) - rewards.begin());
        if (const Ref<PCRewardItem> cell = mRewardGODict[place]) cell->SetClear(false);
        co_await NextFrame();
      }
      textStartPoint = static_cast<float>(crossed.back().NeedPoint);
      SetNextIcon(IconIndex(clearNum, checkidx));
      nextMax();
      textPoint = static_cast<float>(mSave->mPoint) - textStartPoint;
      fill();
      ShowMissingPoints(textPointMax - textPoint);
      mMRPointTextMax->SetText(std::to_string(mSave->mPoint));
    }
    co_await WaitWhile([getting] { return *getting; });
    SetNextIcon(IconIndex(clearNum, checkidx));
  }

  auto isFinishScroll = std::make_shared<bool>(false);
  ScrollRect& list = MyInfoList();
  const float target = ListPositionFor(clearNum + checkidx + 1, count);
  TweenValue(this, list.verticalNormalizedPosition(), target, kClosingScrollSeconds,
             [list = Ref<ScrollRect>(&list)](float at) {
               if (list) list->SetVerticalNormalizedPosition(at);
             })
      .Ease(Ease::InOutSine)
      .OnComplete([isFinishScroll] { *isFinishScroll = true; });
  co_await WaitUntil([isFinishScroll] { return *isFinishScroll; });

  if (UpdateMyRewardComplete(true)) {
    if (mSave->mLastPoint >= mData->RewardNeedPointMax() && mSave->mLastFriendPoint >= mData->BigRewardNeedPoint) {
      MissionManager::Instance().ClearChanceStage_ForceClear();
    }
    co_await WaitRealSeconds(kAfterCompleteSeconds);
  }
  playingeffect = false;
  mSnapScrollRect->SetIgnoreDrag(false);
  RestartNextArrow();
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

PresentCarnivalInfoPopup::Claim PresentCarnivalInfoPopup::Grant(std::span<const PresentCarnivalData::BigReward> rewards,
                                                                int type) {
  Data::UserData& save = TheSave();
  Data::User::Item& items = *save.mItem;
  const auto& friends = FriendManager::Instance().Friend();
  Claim claim;
  for (const PresentCarnivalData::BigReward& reward : rewards) {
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
  const int64_t now = DateTimeUtil::NowSeconds();
  for (const ItemData& row : claim.rows) {
    UserDataManager::Instance().CheckAndAddEffectCoinHeart(row.itemid, row.num);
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
  const std::vector<PresentCarnivalData::BigReward> paid(needReciveRewards.begin(), needReciveRewards.end());
  Claim claim = Grant(paid, 0);
  mSave->mLastPoint = mSave->mPoint;
  UpdateBadge();
  UserDataManager::Instance().Save(false);
  mMyRewardAnimator->SetTrigger("NoneWait");
  std::vector<GetItemListPopup::DataBase> rows(claim.rows.begin(), claim.rows.end());
  GetItemListPopup::Show(std::move(rows), [unique = std::move(claim.unique), _finish] {
    PopupManager::Instance().StartShowUniqueItems(unique, _finish, true, true);
  });
}

bool PresentCarnivalInfoPopup::UpdateMyRewardComplete(bool _anime) {
  mMyRewardAnimator->SetEnabled(true);
  if (mSave->mLastPoint < mData->RewardNeedPointMax()) {
    mMyRewardAnimator->SetTrigger(_anime ? "PresentGetNext" : "PresentWait");
    SafeSetActive(mMRComplete, false);
    SafeSetActive(mMRCharNormal, true);
    SafeSetActive(mMRCharClear, false);
    return false;
  }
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
