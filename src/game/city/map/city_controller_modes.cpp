// The controller's enter routines. Each hands its mode to the children, waits until none of them is busy, does the
// mode's own work and ends by making the controller ready again; until then the scene's state waits on it.

#include <cmath>

#include "engine/scene/time.h"
#include "game/actionlog/action_log_manager.h"
#include "game/city/city_constants.h"
#include "game/city/map/avatar/city_avatar.h"
#include "game/city/map/city_controller.h"
#include "game/city/map/city_horizontal_scroll.h"
#include "game/city/map/points/city_stage_point_controller.h"
#include "game/city/map/settings/city_common_setting.h"
#include "game/core/define/flags.h"
#include "game/master/master_tables.h"
#include "game/master/stages/stage_datas.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Define::City::CITY_ID_FIRST;
using Define::City::CITY_ID_JORVEL;
using Define::City::STEP_SHOW_STAGE_BUTTON_OFFSET;

// The funnel steps that the first reveal of stage buttons and stage 15's reveal report.
constexpr int kFirstRevealStep = 1110;
constexpr int kStage15RevealStep = 1170;
constexpr int kStage15FunnelStep = 5;
constexpr float kBackTolerance = 1e-5f;

bool IsNear(float a, float b) { return std::abs(a - b) <= kBackTolerance; }

// The camera's way back from a tour ends on the stage it left; should the strip not get there, the tour still ends.
constexpr double kWayBackLimit = 5;

Task<> WaitUntilBack(Ref<const CityController> map, float back, CancellationToken token) {
  const double giveUp = Time::time() + kWayBackLimit;
  co_await WithCancellation(token, WaitUntil([map, back, giveUp] {
                              return !map || IsNear(map->ScrollPage, back) || Time::time() >= giveUp;
                            }));
}

ActionLog::ActionLog_step_new CityStep(int step) {
  return {.step = step,
          .place = ActionLog::FunnelPlace::City,
          .stage = {.stage_type = ActionLogManager::GetNowStageTypeForToDo(),
                    .ev_id = 0,
                    .stage_id = std::to_string(ThePlayer().mCurrentStageID)}};
}

}  // namespace

Task<> CityController::OnCity_Enter() {
  const auto [key, token] = GetCancellationToken();
  co_await WithCancellation(token, WaitUntil([this] { return m_IsInit; }));
  m_PartnerClickMoving = false;
  if (IsStability()) {
    ChangeModeChild();
    if (m_Avatar) {
      m_Avatar->ResetAnimation(!m_Avatar->IsMoving());
      if (m_Avatar->IsMoving()) m_Avatar->NextMovedForceAnimation = PATNER_ANIMIDX::IDLE1;
    }
    co_await WaitModeChangeFinishAsync(token);
    if (CanAutoSnapNearStageInCityMode && m_HorizontalScroll) {
      m_HorizontalScroll->Scroll(static_cast<float>(SelectStage), 0, Ease::InOutCubic);
    }
  }

  bool stalk = false;
  const std::shared_ptr<Data::User::CitySave> city = Data::UserData::Instance().mCitys->GetCitySaveData(CityID);
  // While the next group of stage buttons waits to be revealed, the reveal comes first; it lets the walk and the
  // unlock run at the next entry.
  const bool maySettle = !city->CanShowStageButtonStep() || Data::UserData::Instance().mStoryDemos->HasReserve() ||
                         !city->ReceivedEffectRewardItem.empty();
  if (maySettle) {
    if (HasAutoStalkStagePlan()) {
      // The stage that the plan was made for: this map's, which may be the special mode's while the player's current
      // city is another.
      m_AutoStalkMoveTargetStageOrderID =
          CityID == CITY_ID_JORVEL ? JorvelClearCount() + 1 : ThePlayer().CurrentStageOrderID();
      stalk = true;
    } else if (CanBootStageClearEffect) {
      CanBootStageClearEffect = false;
      if (m_StagePointCtrl) {
        const int from = m_Avatar ? static_cast<int>(std::floor(m_Avatar->StayStage())) : 0;
        co_await m_StagePointCtrl->PlayStageClearAnimationAsyncIfNeed(
            from, GetMaxClearStageOrderID() - 1, m_StagePointCtrl->ClearEffectPartnerDelayTime(), false, token);
      }
    }
  }

  CancelAsync(key);
  CanAutoStalkStagePlan = true;
  SetCanChangeMode(true);
  CanAutoSnapNearStageInCityMode = true;
  SetStability();
  if (stalk) {
    ChangeMode(StateMode::AutoStalkMoveStage, false);
  } else {
    WatchPartnerFrame();
  }
}

void CityController::WatchPartnerFrame() {
  if (!m_Avatar) return;
  StateDisposable() += m_Avatar->OnInOrOutCameraFrame().Subscribe(this, [this](bool inFrame) {
    const float stay = m_Avatar ? m_Avatar->StayStageDetail() : ScrollPage;
    if (inFrame || ScrollPage == stay) return m_OnInCameraPartner.OnNext();
    m_OnOutOfCameraPartner.OnNext(ScrollPage > stay ? Direction2::Prev : Direction2::Next);
  });
}

Task<> CityController::OnAutoStalkMoveStage_Enter() {
  if (IsStability()) {
    Data::User::Player& player = ThePlayer();
    // The saved choice may already be the target while the partner stands at another stage (as after a download from
    // the title); it walks then too, or City would plan this walk again at once, for ever.
    const int target = m_AutoStalkMoveTargetStageOrderID;
    if (target > 0 && (target != player.LastSelectStageOrderID || target != SelectStage + 1)) {
      ChangeModeChild();
      const auto [key, token] = GetCancellationToken();
      co_await WaitModeChangeFinishAsync(token);
      const CancellationToken walk = GetCancellationToken(std::string(STALKMOVE_CANCELTOKEN_KEY), true);
      const PATNER_ANIMIDX moved = CityID == CITY_ID_JORVEL ? PATNER_ANIMIDX::NONE : DefaultIdleMotion();
      co_await WithCancellation(walk, StalkMoveStageAsync(m_AutoStalkMoveTargetStageOrderID - 1, moved, 0, true, false,
                                                          CanBootStageClearEffect, walk));
      m_AutoStalkMoveTargetStageOrderID = 0;
      CanBootStageClearEffect = false;
      player.EnterPuzzleStageOrderID = 0;
      CancelAsync(key);
    } else {
      m_AutoStalkMoveTargetStageOrderID = 0;
    }
  }
  SetCanChangeMode(true);
  SetStability();
  // The city entered from a walk plans none: should the walk not have brought the selection to the plan's stage (a
  // finger holding the strip elsewhere, say), it would plan the same walk again at once, for ever. The next entry may.
  CanAutoStalkStagePlan = false;
  ChangeMode(StateMode::City, false);
}

Task<> CityController::OnLandingIn_Enter() {
  SetupSuspendMode();
  SetStability();
  ScrollPage = 0;
  if (m_HorizontalScroll) m_HorizontalScroll->Scroll(0, 0, Ease::InOutCubic);
  TurnRing(kLandingRingAngle);
  ChangeModeChild();
  co_await WaitModeChangeFinishAsync(SuspendCancelToken);
  SetCanChangeMode(true);
}

Task<> CityController::OnLandingMiddle_Enter() {
  if (IsStability()) {
    ChangeModeChild();
    co_await WaitModeChangeFinishAsync(SuspendCancelToken);
  }
  SetCanChangeMode(true);
  SetStability();
}

Task<> CityController::OnLandingOut_Enter() {
  if (IsStability()) {
    auto times = std::make_shared<std::pair<float, float>>(0, 0);
    Subscription decided;
    if (m_Avatar) {
      decided =
          m_Avatar->OnDecideMoveTime().First().Subscribe(this, [times](std::pair<float, float> t) { *times = t; });
    }
    // The avatar decides its walk in from the airport as it enters the mode, so the times are known by now.
    ChangeModeChild();
    decided.Dispose();
    Tween turn;
    if (m_StageRoot) {
      turn = m_StageRoot->TweenLocalRotate(Vector3(0), times->second)
                 .Delay(times->first)
                 .Ease(Ease::Linear)
                 .OnUpdate([this] {
                   if (!m_StageRoot) return;
                   const float angle = m_StageRoot->localEulerAngles().y;
                   for (const UniqueRotateInfo& info : m_UniqueRotateRoot) info.SetAngleY(angle);
                 });
    }
    AddTweenForSuspend(turn);
    try {
      co_await WaitModeChangeFinishAsync(SuspendCancelToken);
      if (m_HorizontalScroll) m_HorizontalScroll->Scroll(0, 0, Ease::InOutCubic);
    } catch (const Cancelled&) {
      // Cut short by a suspend, which has made the parts ready by itself; the map's end is heard by its caller.
      if (IsDestroyed()) throw;
    }
  }
  SetCanChangeMode(true);
  SetStability();
}

Task<> CityController::OnStoryDemo_Enter() {
  m_CacheScrollValueBeforeStoryDemo = m_Avatar ? m_Avatar->StayStage() : 0;
  const auto [key, token] = GetCancellationToken();
  if (IsStability() && m_StagePointCtrl) {
    co_await m_StagePointCtrl->UpdateContentsAsync(token);
    m_StagePointCtrl->UpdateContentsItem(SelectStage);
  }
  ChangeModeChild();
  co_await WaitModeChangeFinishAsync(token);
  CancelAsync(key);
  SetCanChangeMode(true);
  SetStability();
}

std::vector<int> CityController::InspectionRewardQueue() const {
  std::vector<int> queue;
  const auto* table = Masters().mCityStageDatasDict.Find(CityID);
  if (!table || !*table) return queue;
  const Define::City::TimeZone zone = ThePlayer().mCurrentTimeZone;
  Data::User::StageSaves& saves = *Data::UserData::Instance().mStages;
  int cleared = 0;
  for (const auto& [stageId, stage] : (*table)->stages) {
    const auto& puzzle = saves.GetStageSave(stageId)->mPuzzleStages.at(Define::City::IndexOf(zone));
    if (puzzle && puzzle->IsClear()) ++cleared;
  }
  for (const auto& [stageId, stage] : (*table)->stages) {
    const std::shared_ptr<PuzzleStage> puzzle = stage->GetPuzzleStage(zone);
    if (!puzzle) continue;
    for (const RewardData& reward : puzzle->rewarddatas) {
      if (ItemHelper::IsPartner(reward.itemid) && stage->orderid > cleared) queue.push_back(stage->orderid);
    }
  }
  return queue;
}

Task<> CityController::ShowGuidePopup(CancellationToken ct) {
  co_await WithCancellation(ct,
                            PopupManager::Instance().ShowAndWait<PopupBase>(
                                AddressableKeyEnum::CommonPopupSS, PopupManager::CloseType::Back, [](PopupBase& popup) {
                                  if (auto* common = dynamic_cast<CommonPopup*>(&popup)) {
                                    common->InitPopup(CommonPopup::ButtonType::Ok, "",
                                                      LocalizeManager::GetWording("CITY_GUIDE_GOTO_NEXT_PUZZLE"));
                                  }
                                }));
}

Task<> CityController::OnInspectionReward_Enter() {
  const auto [key, token] = GetCancellationToken();
  ChangeModeChild();
  co_await WaitModeChangeFinishAsync(token);
  const std::vector<int> queue = InspectionRewardQueue();
  const float back = static_cast<float>(ThePlayer().CurrentStageOrderID() - 1);
  const CityCommonSetting::ControllerSetting* moves = m_CommonSetting ? &m_CommonSetting->m_Setting : nullptr;
  for (const int order : queue) {
    if (moves) {
      co_await moves->MoveToInspectionRewardStageOrderId(this, static_cast<float>(order - 1), CityID != CITY_ID_FIRST,
                                                         true, token);
    }
    if (!CanLoopInspectionReward) break;
  }
  if (CityID == CITY_ID_FIRST) co_await ShowGuidePopup(token);
  ShowPrevCityIcon();
  if (!queue.empty() && moves) {
    co_await moves->MoveToInspectionRewardStageOrderId(this, back, false, false, token);
    co_await WaitUntilBack(this, back, token);
  }
  CancelAsync(key);
  SetCanChangeMode(true);
  SetStability();
}

Task<> CityController::OnInspectionShowStageButtonStep_Enter() {
  const auto [key, token] = GetCancellationToken();
  ChangeModeChild();
  co_await WaitModeChangeFinishAsync(token);
  const auto back = static_cast<float>(SelectStage);
  Data::User::Player& player = ThePlayer();
  Data::User::CitySaves& cities = *Data::UserData::Instance().mCitys;
  const std::shared_ptr<Data::User::CitySave> save = cities.GetCitySaveDataIfExists(player.mCurrentCityID);
  const int step = save ? save->WatchShowStageButtonStep : 1;
  const int last = STEP_SHOW_STAGE_BUTTON_OFFSET * step - 1;
  if (m_CommonSetting) {
    const CityCommonSetting::ControllerSetting& moves = m_CommonSetting->m_Setting;
    if (m_StagePointCtrl) {
      m_StagePointCtrl->PlayStageShowAnimationAsyncIfNeed(SelectStage, std::max(last - 14, 1), last,
                                                          moves.m_CameraInspectionMoveToStageTime,
                                                          moves.m_CameraInspectionMoveToStageEase, token);
    }
    co_await moves.MoveToInspectionStageStageOrderId(this, static_cast<float>(last), true, true, token);
  }
  if (step == 1 && player.mCurrentCityID == CITY_ID_FIRST) {
    ActionLogManager::Send_installs({.step = kFirstRevealStep}, false);
    ActionLogManager::Send_step_new(CityStep(kFirstRevealStep), true);
    co_await ShowGuidePopup(token);
  }
  ShowPrevCityIcon();
  if (m_CommonSetting) {
    co_await m_CommonSetting->m_Setting.MoveFromInspectionStageStageOrderId(this, back, false, token);
  }
  co_await WaitUntilBack(this, back, token);
  if (save) cities.SetCitySave(player.mCurrentCityID, save);
  Data::UserData::Instance().SaveCityData(false, true);
  CanBootStageClearEffect = true;
  using Renounce = Define::RenounceFlag::Id;
  if (!player.RenounceFlag.IsOn(Renounce::Stage_15_UnlockButtonFinished) &&
      player.RenounceFlag.IsOn(Renounce::Stage_15_Cleared)) {
    ActionLogManager::Send_step_15({.step = kStage15FunnelStep}, false);
    ActionLogManager::Send_step_new(CityStep(kStage15RevealStep), true);
    player.RenounceFlag.On(Renounce::Stage_15_UnlockButtonFinished);
  }
  Data::UserData::Instance().SavePlayerData(false, true);
  CancelAsync(key);
  SetCanChangeMode(true);
  SetStability();
}

Task<> CityController::OnOpenPhotoMode_Enter() {
  if (!IsStability()) SetStability();
  ChangeModeChild();
  SetCanChangeMode(true);
  co_return;
}

}  // namespace jorvel
