// The controller's own waits and walks: until every part has taken its mode, the partner put on the map, the
// partner walked (and the ring turned with it) to a stage, and the icons of rewards and other players.

#include "engine/scene/time.h"
#include "game/assets/res_manager.h"
#include "game/city/city_constants.h"
#include "game/city/map/avatar/city_avatar.h"
#include "game/city/map/background/city_background.h"
#include "game/city/map/camera/city_camera.h"
#include "game/city/map/city_controller.h"
#include "game/city/map/city_horizontal_scroll.h"
#include "game/city/map/points/city_stage_point_controller.h"
#include "game/core/define/jorvel.h"
#include "game/core/text/text_extensions.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/user_data.h"
#include "game/story/partner/partner.h"
#include "game/ui/effects/render_util.h"

namespace jorvel {
namespace {

// Whole milliseconds of game time, as the walks count them.
Wait WaitMilliseconds(float seconds) {
  // The cast keeps the division in floats: 1500 milliseconds give 1.5 seconds, where whole numbers
  // would give 1.
  return WaitSeconds(static_cast<float>(Define::Jorvel::ConvertSecondToMillsecond(seconds)) / 1000);
}

// A part that does not exist counts as idle, so it cannot hold up the wait below.
bool IsBusyPart(const Ref<CityObject>& part) { return part && part->IsBusy(); }

// How long after its expected end a walk may still report it, in seconds of game time.
constexpr double kWalkEndGrace = 5;

}  // namespace

// Waits for the parts one after another; a part that has become idle is not looked at again while
// the later ones are awaited.
Task<> CityController::WaitModeChangeFinishAsync(CancellationToken ct) {
  co_await WithCancellation(ct, [this]() -> Task<> {
    co_await WaitWhile([this] { return IsBusyPart(m_LookAt); });
    co_await WaitWhile([this] { return IsBusyPart(m_StagePointCtrl); });
    co_await WaitWhile([this] { return IsBusyPart(m_Avatar); });
    co_await WaitWhile([this] { return IsBusyPart(m_HorizontalScroll); });
    co_await WaitWhile([this] { return IsBusyPart(m_Background); });
  });
}

// One above the upper end of the partner's own range, so a range of 3 to 12 gives 13. Without a
// partner the base is 0.
int CityController::PartnerBaseOrderInLayer() const {
  if (!m_PartnerData) return 0;
  return RenderUtil::CalMinMaxOrderInLayer(m_PartnerData->sceneObject()).y + 1;
}

Task<> CityController::SetPartnerAsync(AddressableKeyEnum key, bool /*replace*/, bool is_force,
                                       std::string instance_name, CancellationToken ct) {
  // The key is kept even when the method returns early below, and CollectPhotographTransform takes
  // the partner's address from it. It therefore changes before the new partner has been loaded.
  m_AvatarKey = key;
  // Before the first mode, start-up loads the partner itself.
  if (Mode() == StateMode{} && !is_force) co_return;
  if (key == AddressableKeyEnum{}) co_return;
  const std::shared_ptr<Prefab> prefab = co_await WithCancellation(ct, ResManager::Instance().Load<Prefab>(key));
  OnPartnerLoaded(prefab, instance_name);
}

// Puts the loaded partner under the map's transform and tells the other parts of it. A null prefab
// leaves the present partner in place.
void CityController::OnPartnerLoaded(const std::shared_ptr<const Prefab>& prefab, const std::string& instance_name) {
  if (!prefab) return;
  const Ref<SceneObject> instance = ResManager::InstantiateGameObject(prefab, &transform());
  // This must be set before the stage points are given their base order, since
  // PartnerBaseOrderInLayer reads it.
  m_PartnerData = instance->GetComponent<Partner>();
  if (!IsNullOrWhitespace(instance_name)) instance->SetName(instance_name);
  if (m_Avatar) m_Avatar->SetPartner(m_PartnerData);
  if (m_StagePointCtrl) m_StagePointCtrl->SetBaseOrderInLayer(PartnerBaseOrderInLayer());
  if (m_Background && m_PartnerData) m_Background->SetVisibleMob(m_PartnerData->mCharacterID);
}

// Ends a walk early and brings the player's stage back in line with where the partner stands.
// Moving and stage are handled apart: the avatar is stopped whenever it moves, but the stage is
// corrected only if a walk had a target.
void CityController::CallOffWalk() {
  // StartStalkMove takes its token under this same key, which is how the walk it started is
  // reached.
  CancelAsync(std::string(STALKMOVE_CANCELTOKEN_KEY));
  // The exchange reads whether a walk was under way and clears its target in one step, since a
  // walk that is cut short does not get to its own reset.
  const bool walking = std::exchange(m_StalkMoveTargetPlan, AUTOSTALK_TARGETPLAN_NONE) != AUTOSTALK_TARGETPLAN_NONE;
  m_DecideStage = m_PartnerClickMoving = false;
  if (!m_Avatar) return;
  if (m_Avatar->IsMoving()) {
    m_Avatar->StopMove();
    m_Avatar->ResetAnimation(true);
  }
  if (!walking) return;
  // The walk took the player's stage at its start; the stage is the one where the partner stopped, until the next.
  const int stay = static_cast<int>(std::nearbyint(m_Avatar->StayStageDetail()));
  Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  if (player.mCurrentCityID != Define::City::CITY_ID_JORVEL) player.SetCurrentStageOrderID(stay + 1);
  player.LastSelectStageOrderID = stay + 1;
}

void CityController::StartStalkMove(int target_stage, PATNER_ANIMIDX moved_partner_animation, float aftermath_time,
                                    Callback<> finished) {
  const CancellationToken token = GetCancellationToken(std::string(STALKMOVE_CANCELTOKEN_KEY), true);
  StartTask(token, [this, target_stage, moved_partner_animation, aftermath_time, token, finished]() -> Task<> {
    // The callback runs only after the walk has returned, when SelectStage and the city's save
    // already hold the new stage.
    co_await StalkMoveStageAsync(target_stage, moved_partner_animation, aftermath_time, false, true, false, token);
    finished();
  });
}

// Walks the partner to a stage while the ring turns with it, then stores the stage and reports the
// end. The player's stage is set at the start, the city's save only at the end; CallOffWalk relies
// on this when it corrects the player.
Task<> CityController::StalkMoveStageAsync(int target_stage, PATNER_ANIMIDX moved_partner_animation,
                                           float aftermath_time, bool use_dash, bool can_warp, bool should_clear_effect,
                                           CancellationToken ct) {
  const float start = ScrollPage;
  // With five stages a target of 7 becomes 4. The inner maximum keeps the upper bound at 0 when
  // there are no stages, because std::clamp needs a range that is not reversed.
  const int plan = std::clamp(target_stage, 0, std::max(EffectiveStageCount - 1, 0));
  m_StalkMoveTargetPlan = plan;
  Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  if (player.mCurrentCityID != Define::City::CITY_ID_JORVEL) player.SetCurrentStageOrderID(plan + 1);
  player.LastSelectStageOrderID = plan + 1;

  float delay = 0;
  if (should_clear_effect && m_Avatar && m_StagePointCtrl) delay = m_StagePointCtrl->ClearEffectPartnerDelayTime();
  // Without an avatar the value is -1, which no plan can equal, so the walking branch is taken and
  // only the ring is waited for.
  const float stay = m_Avatar ? m_Avatar->StayStageDetail() : -1;
  const auto fplan = static_cast<float>(plan);
  if (stay == fplan) {
    // The partner stands there already: only the ring turns.
    if (start != fplan) {
      // The time grows with the distance, up to a limit: three pages take three steps' time unless
      // ScrollTimeOnLastStage is shorter. The turn is not awaited, so the stage is stored at once.
      Scroll(fplan, std::min(ScrollTimeOnLastStage, std::abs(start - fplan) * ScrollTimeOnStepStage), false,
             Ease::OutQuint);
    }
  } else {
    struct Progress {
      float delayTime = 0;
      float moveTime = 0;
      // The flags start as done, and only the parts that take part in this walk clear theirs; an
      // absent avatar or a ring already in place is not waited for.
      bool moveFinish = true;
      bool avatarDone = true;
      bool scrollDone = true;
    };
    const auto progress = std::make_shared<Progress>();
    Subscriptions subscriptions;
    if (m_Avatar) {
      // The subscription comes before Move because the two times are read directly after that
      // call.
      subscriptions += m_Avatar->OnDecideMoveTime().First().Subscribe(this, [progress](std::pair<float, float> times) {
        progress->delayTime = times.first;
        progress->moveTime = times.second;
      });
      progress->avatarDone = false;
      progress->moveFinish = false;
      subscriptions += m_Avatar->OnMoveAnimationFinished().Subscribe(this, [progress] {
        progress->avatarDone = true;
        progress->moveFinish = true;
      });
      m_Avatar->Show();
      m_Avatar->WarpTo(m_Avatar->StayStageDetail(), m_Avatar->Direction(), PATNER_ANIMIDX::NONE);
      m_Avatar->Move(fplan, moved_partner_animation, delay, use_dash, false, can_warp, true, false, false);
    }
    if (should_clear_effect && m_Avatar && m_StagePointCtrl) {
      // The floor takes the stage the partner has already reached, 2 for a position of 2.7. The
      // animation is started and not awaited, so it plays during the walk.
      const int from = static_cast<int>(std::floor(m_Avatar->StayStage()));
      const int to = std::min(target_stage, GetMaxClearStageOrderID());
      if (from >= 0 && to >= 0) {
        StartTask(ct, m_StagePointCtrl->PlayStageClearAnimationAsyncIfNeed(from, to, progress->moveTime, false, ct));
      }
    }
    if (start != fplan) {
      progress->scrollDone = false;
      // The ring waits out the same delay as the partner, then turns evenly for the same time, so
      // both move together.
      if (progress->delayTime > 0) co_await WithCancellation(ct, WaitMilliseconds(progress->delayTime));
      if (m_HorizontalScroll) {
        subscriptions +=
            m_HorizontalScroll->OnArrivalScroll().Subscribe(this, [progress] { progress->scrollDone = true; });
        m_HorizontalScroll->Scroll(fplan, progress->moveTime, Ease::Linear);
      } else {
        // With no scroller nobody would report an arrival, and the wait below would run to the end
        // of its grace.
        progress->scrollDone = true;
      }
    }
    // The least time the walk takes from here, whatever is reported: a move of 2 seconds with an
    // aftermath of 0.5 waits 2.5, and the grace is counted only after that.
    co_await WithCancellation(ct, WaitMilliseconds(progress->moveTime + aftermath_time));
    // A walk that never reports its end must not leave the map deaf to taps: past a grace it counts as ended.
    const double giveUp = Time::time() + kWalkEndGrace;
    co_await WithCancellation(ct, WaitUntil([progress, giveUp] {
                                return (progress->moveFinish && progress->avatarDone && progress->scrollDone) ||
                                       Time::time() >= giveUp;
                              }));
    if (!progress->moveFinish || !progress->avatarDone || !progress->scrollDone) {
      Log::Warning("The partner's walk to stage {} did not report its end; it counts as ended", plan + 1);
    }
  }
  // Both branches arrive here, also when the grace has run out, so the planned stage becomes the
  // selected one in each case.
  SelectStage = plan;
  m_StalkMoveTargetPlan = AUTOSTALK_TARGETPLAN_NONE;
  Data::User::CitySaves& cities = *Data::UserData::Instance().mCitys;
  const std::shared_ptr<Data::User::CitySave> save = cities.GetCitySaveData(CityID);
  // SelectStage counts from 0 and the save from 1: stage 3 is stored as 4.
  save->SetStayOrderStageInCurrentTimeZone(SelectStage + 1);
  cities.SetCitySave(CityID, save);
  // The event is sent last, when the target is cleared and the save is updated, so listeners find
  // the finished state. It carries the stage counted from 0.
  m_OnFinishAutoMoveStage.OnNext({static_cast<float>(SelectStage), moved_partner_animation});
}

Task<> CityController::SetInitialRewardIconAsync(OrderedMap<int, std::vector<int32_t>> dict, CancellationToken /*ct*/) {
  if (!m_StagePointCtrl) co_return;
  // The base order is taken from the present partner before the icons are set, so a change of
  // partner is taken into account.
  m_StagePointCtrl->SetBaseOrderInLayer(PartnerBaseOrderInLayer());
  co_await m_StagePointCtrl->SetStageItemIconAsync(std::move(dict), {});
}

Task<> CityController::SetInitialUserIconAsync(OrderedMap<int, Data::User::UserInfoOther> dict,
                                               CancellationToken /*ct*/) {
  if (!m_StagePointCtrl) co_return;
  m_StagePointCtrl->SetBaseOrderInLayer(PartnerBaseOrderInLayer());
  // The value type of the dictionary picks the overload: players' information here, lists of
  // numbers in the reward method above.
  co_await m_StagePointCtrl->SetStageItemIconAsync(std::move(dict), {});
}

Task<> CityController::PlayInitialRewardIconCompleteAsync(int stage_order_id, int item_id, CancellationToken ct) {
  if (!m_StagePointCtrl) co_return;
  co_await m_StagePointCtrl->PlayStageItemIconCompleteAnimationAsync(stage_order_id, item_id, ct);
}

}  // namespace jorvel
