// From the controller's creation until it reports itself ready, and the handlers that start-up wires between the
// scroll strip and the rest of the map: the ring's turn, the avatar's walks, and stage choice by scrolling and tapping.

#include <cmath>

#include "engine/render/sprite_atlas.h"
#include "engine/scene/engine.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/res_manager.h"
#include "game/assets/sprite_container.h"
#include "game/city/city_constants.h"
#include "game/city/map/avatar/city_avatar.h"
#include "game/city/map/background/city_background.h"
#include "game/city/map/camera/city_camera.h"
#include "game/city/map/city_controller.h"
#include "game/city/map/city_horizontal_scroll.h"
#include "game/city/map/points/city_stage_point_controller.h"
#include "game/city/map/settings/city_common_setting.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/core/variables/variables.h"
#include "game/master/master_tables.h"
#include "game/master/stages/stage_datas.h"
#include "game/photo/photograph_generator.h"
#include "game/photo/views/photogram_limited_camera.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"
#include "game/story/partner/partner.h"
#include "game/ui/effects/render_util.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Define::City::CITY_ID_FIRST;
using Define::City::CITY_ID_JORVEL;

// The frames that the map is left to settle before it takes modes.
constexpr int kSettleFrames = 2;
// A strip still moving faster than this, in stages a second, takes no tap.
constexpr float kTapVelocityLimit = 0.1f;
constexpr float kArrivalTolerance = 1e-4f;

// The tolerance is absolute for values up to 1 and grows with b beyond that: near 0 it is 0.0001,
// while near 50 it is 0.005. Float positions of the strip rarely land exactly on a whole stage, so
// they are compared through this.
bool Approximately(float a, float b) { return std::abs(a - b) <= kArrivalTolerance * std::max(1.0f, std::abs(b)); }

// What the taps on the ring sound like.
SoundOptions TapSound() {
  return {.port = Define::Jorvel::Port::AUTO_SE1, .priority = 127, .volume = 100, .overwrite = true};
}

}  // namespace

// Sets up what has to exist before the first frame passes and leaves the rest to StartUp, which
// runs as a task tied to this object's cancellation token. Until that task sets m_IsInit, the map
// counts as not ready.
void CityController::Awake() {
  CityObject::Awake();
  Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  if (player.EnterPuzzleStageOrderID > 0) {
    auto& logs = *Data::UserData::Instance().mActionLogSaves;
    // The counter is raised before the event is sent, so the start event carries the new load's
    // number and not the previous one's.
    ++logs.mMapLoadID;
    logs.mMapLoadStartTime = DateTimeUtil::NowSeconds();
    ActionLogManager::Send_load_map_start({.load_id = logs.mMapLoadID}, true);
  }
  m_IsInit = false;
  m_OnUpdate = EveryFrameOf(this);
  OnStateExit().Subscribe(this, [this](StateChange change) {
    if (change.first == StateMode::Photogram) OnPhotogram_Exit();
  });
  StartTask(GetCancellationToken().second, StartUp());
}

// Completing the streams tells subscribers that nothing more will come; it is done before the base
// class takes the object down.
void CityController::OnDestroy() {
  m_OnExitPhotograph.OnCompleted();
  m_OnFinishAutoMoveStage.OnCompleted();
  m_OnSelectNearStage.OnCompleted();
  m_OnSelectNearCity.OnCompleted();
  CityObject::OnDestroy();
}

// Only empty references are looked up, so a part assigned beforehand is kept. A part that is not
// found stays null, which is why later code tests each one before use. The m_Children list is
// dropped because it may predate what was just found.
void CityController::FetchChildren() {
  if (!m_LookAt) m_LookAt = GetComponentInChildren<CityCamera>(true);
  if (!m_Background) m_Background = GetComponentInChildren<CityBackGround>(true);
  if (!m_StagePointCtrl) m_StagePointCtrl = GetComponentInChildren<CityStagePointController>(true);
  if (!m_Avatar) m_Avatar = GetComponentInChildren<CityAvatar>(true);
  if (!m_HorizontalScroll) m_HorizontalScroll = GetComponentInChildren<CityHorizontalScroll>(true);
  if (!m_LimitedCamera) m_LimitedCamera = GetComponentInChildren<PhotogramLimitedCamera>(true);
  m_Children.reset();
}

// The order matters here: parts are found first, then settings are restored, then stage points,
// partner and photo objects are brought in, and the boot for the chosen mode comes last because it
// uses all of them. m_IsInit is set at the end of both branches, after mode changes are allowed.
Task<> CityController::StartUp() {
  // Whatever the creator sets in the frame of creation is in place by the next.
  co_await NextFrame();
  FetchChildren();
  if (const Ref<SceneVariables> variables = SceneVariables::Instance()) {
    m_SpriteContainer = variables->Get<SpriteContainer>(Define::City::SPRITE_CONTAINER_NAME);
  }
  ResManager& assets = ResManager::Instance();
  // A map built without a strip gets one from the prefab. If that load fails the reference stays
  // null and the map starts without scrolling. The child list is dropped again because the
  // hierarchy may have grown.
  if (!m_HorizontalScroll) {
    const std::shared_ptr<Prefab> strip = co_await assets.Load<Prefab>(AddressableKeyEnum::CityScroll);
    if (strip)
      m_HorizontalScroll =
          ResManager::InstantiateGameObject(strip, &transform())->GetComponentInChildren<CityHorizontalScroll>(true);
    m_Children.reset();
  }
  // The strip uses this count to tell stages from the space beyond the ring's ends when it
  // resolves a tap.
  if (m_HorizontalScroll) m_HorizontalScroll->EffectStageCount = static_cast<float>(EffectiveStageCount);
  m_CommonSetting = co_await assets.Load<CityCommonSetting>(AddressableKeyEnum::City_CommonSetting);
  if (m_CommonSetting) RestoreCommonSetting();
  // The controller restores its own settings first and then passes the notice on to its parts,
  // skipping those that are absent.
  if (m_ControlSetting) RestoreSetting();
  RestoredSetting();
  for (const Ref<CityObject>& part :
       {Ref<CityObject>(m_LookAt), Ref<CityObject>(m_Background), Ref<CityObject>(m_StagePointCtrl),
        Ref<CityObject>(m_Avatar), Ref<CityObject>(m_HorizontalScroll)}) {
    if (part) part->RestoredSetting();
  }
  if (m_StagePointCtrl) {
    m_StagePointCtrl->TimeZone = TimeZone;
    // A still map gets its stage points too: they stand in the photograph, and the map is ready only once they are.
    {
      const auto start = static_cast<float>(BootSelectStage);
      if (SceneVariables::Instance()) {
        m_StagePointCtrl->Initialize(AddressableKeyEnum::CityStage000_Atlas, start);
      } else {
        // Not waited for: the stage points take whichever comes first.
        assets.AddressableLoadAsset<SpriteAtlas>(
            AddressableKeyEnum::CityStage000_Atlas,
            Bind(this, [points = m_StagePointCtrl, start](std::shared_ptr<SpriteAtlas> atlas) {
              // The atlas may arrive after the stage points are gone, hence the test inside the
              // callback.
              if (points) points->Initialize(std::move(atlas), start);
            }));
      }
      m_StagePointCtrl->StageSettingKey = AddressableKeyEnum::CityStage000_Setting;
      m_StagePointCtrl->CityID = CityID;
      co_await WaitUntil([points = m_StagePointCtrl] { return !points || points->CanUpdateContents(); });
      if (BootMode == CityControllerMode::Dynamic) m_StagePointCtrl->UpdateContentsItem(BootSelectStage);
    }
  }
  // A key left at its default value means that no partner was asked for, so the map starts without
  // one.
  if (m_AvatarKey != AddressableKeyEnum{}) {
    OnPartnerLoaded(co_await assets.Load<Prefab>(m_AvatarKey), {});
  }
  if (const auto photo = co_await assets.Load<Prefab>(AddressableKeyEnum::PhotogramController)) {
    AttachPhotogramController(ResManager::InstantiateGameObject(photo, &transform()));
  }
  if (const auto generator = co_await assets.Load<Prefab>(AddressableKeyEnum::PhotoGenerator)) {
    m_Generator =
        ResManager::InstantiateGameObject(generator, &transform())->GetComponentInChildren<PhotographGenerator>(true);
  }
  // A mode change still under way has to end before either boot starts placing things.
  co_await WaitModeChangeFinishAsync({});
  if (BootMode == CityControllerMode::Dynamic) {
    DynamicBoot();
    // m_IsInit is still false during these frames, so positions that the strip reports meanwhile
    // are filtered out by DynamicBoot's subscription and cannot move the ring.
    co_await WaitFrames(kSettleFrames);
    SetCanChangeMode(true);
    m_IsInit = true;
    // With HasSceneControl set, the first mode is not chosen here.
    if (!HasSceneControl) ChangeMode(StateMode::City, false);
  } else {
    co_await StaticBoot();
    co_await NextFrame();
    SetCanChangeMode(true);
    m_IsInit = true;
  }
}

// Puts a live map on its boot stage. The handlers are subscribed before StartScrollSystem so that
// nothing the strip reports from its opening jump goes unheard, and the progress bound is computed
// before them because PassesArrival and OnTapStage read it.
void CityController::DynamicBoot() {
  SelectStage = BootSelectStage;
  ScrollPage = static_cast<float>(SelectStage);
  CurrentMaxProgressStageOrderID = ProgressBound();

  if (m_HorizontalScroll) {
    m_HorizontalScroll->OnUpdateScroll()
        .Where([this] { return m_IsInit && Mode() != StateMode::Photogram; })
        .Subscribe(this,
                   [this](std::pair<float, float> update) { OnUpdateScrollPosition(update.first, update.second); });
  }
  OnArrivalScroll()
      .Where([this](float position) { return PassesArrival(position); })
      .Subscribe(this, [this](float position) { OnArrival(position); });
  // From the moment DecideStage accepts a tap until the partner's walk calls back, further taps
  // are dropped here.
  OnClickStage().Where([this] { return !m_PartnerClickMoving; }).Subscribe(this, [this](int offset) {
    OnTapStage(offset);
  });
  if (m_Avatar && m_StagePointCtrl) {
    m_Avatar->OnMove().Subscribe(this, [this](float position) {
      if (m_StagePointCtrl && m_Avatar) m_StagePointCtrl->UpdateItemIcon(position, m_Avatar->Height());
    });
  }
  if (m_HorizontalScroll) m_HorizontalScroll->StartScrollSystem(EffectiveStageCount, SelectStage, CityID);

  const float dot = StageIntervalDot();
  // Without the common setting the run interval is 0. The partner is given the opposite sign of
  // the angle by which the ring turns for a stage.
  if (m_Avatar) {
    const uint32_t runInterval =
        m_CommonSetting ? static_cast<uint32_t>(m_CommonSetting->m_Partner.m_PartnerRunIntervalMin) : 0;
    m_Avatar->SetMoveParams(SelectStage, EffectiveStageCount, -dot, runInterval);
    m_Avatar->SetPartner(m_PartnerData);
    m_Avatar->CityID = CityID;
  }
  // The strip's updates are ignored until m_IsInit is set, so the ring is turned to the first
  // stage directly. At 10 degrees a stage, stage 3 means a turn of 30.
  TurnRing(static_cast<float>(SelectStage) * dot);
  if (m_StagePointCtrl) {
    m_StagePointCtrl->SetBaseOrderInLayer(PartnerBaseOrderInLayer());
    m_StagePointCtrl->UpdateItemIcon(m_Avatar ? m_Avatar->StayStageDetail() : 0, m_Avatar ? m_Avatar->Height() : 0);
  }
  if (m_Background && m_PartnerData) m_Background->SetVisibleMob(m_PartnerData->mCharacterID);
  // The CITY_ID_JORVEL map gets no signs to neighbouring cities, and the first city has no
  // previous one to point to.
  if (CityID != CITY_ID_JORVEL) {
    if (CityID != CITY_ID_FIRST && BootShowPrevCityIcon) ShowPrevCityIcon();
    UpdateNextCitySprite();
  }
}

// Counts how many stages from the start of the ring may be entered, as a number from 1 while stage
// indices run from 0. The furthest clear decides, even if earlier stages are not cleared. With
// stages 0 and 1 of 5 cleared the result is 3, so targets 0 to 2 are open. A city without a table
// gives 1.
uint32_t CityController::ProgressBound() const {
  if (CityID == CITY_ID_JORVEL) return static_cast<uint32_t>(JorvelClearCount() + 1);
  const auto* table = Masters().mCityStageDatasDict.Find(CityID);
  if (!table || !*table) return 1;
  uint32_t bound = 1;
  uint32_t index = 0;
  Data::User::StageSaves& saves = *Data::UserData::Instance().mStages;
  for (const auto& [stageId, stage] : (*table)->stages) {
    // Clears are looked up for the map's current time zone, so the same city can have a different
    // bound at another time of day.
    const auto& puzzle = saves.GetStageSave(stageId)->mPuzzleStages.at(Define::City::IndexOf(TimeZone));
    if (puzzle && puzzle->IsClear()) bound = std::max(bound, index + 2);
    ++index;
  }
  // Clearing the last of 5 stages gives 4 + 2 = 6, which is cut to 5. The inner maximum keeps a
  // table with no stages from giving 0.
  return std::min(bound, static_cast<uint32_t>(std::max<size_t>((*table)->stages.size(), 1)));
}

// ---- The strip's handlers

void CityController::OnUpdateScrollPosition(float position, float velocity) {
  // In an ordinary city the ring follows the strip's position. On the CITY_ID_JORVEL map a drag
  // sends a speed and a position of 0, so the position is used there only during an automatic walk
  // or for one forced update.
  if (CityID != CITY_ID_JORVEL || Mode() == StateMode::AutoStalkMoveStage || m_CanForceFirstUpdateScrollPosition) {
    ScrollPage = position;
    SelectStage = static_cast<int>(std::nearbyint(position));
    const float dot = StageIntervalDot();
    TurnRing(dot * position);
    if (m_StagePointCtrl) m_StagePointCtrl->UpdateContentsItem(SelectStage);
    // At 10 degrees a stage, half the ring is 18 stages, so a partner 18 or more stages from the
    // current page is hidden. The test for 0 guards the division.
    if (m_Avatar && dot != 0) {
      // A partner on the far side of the ring is kept out of sight.
      std::abs(m_Avatar->StayStageDetail() - ScrollPage) >= 180 / dot ? m_Avatar->Hide() : m_Avatar->Show();
    }
  } else if (m_Background) {
    // The speed is in pixels since the last update, so a drag of 40 pixels turns the background by
    // -1 degree.
    Vector3 angles = m_Background->transform().localEulerAngles();
    angles.y += velocity * -0.025f;
    m_Background->transform().SetLocalEulerAngles(angles);
  }
  // The forced update is spent by whichever update comes first, even one that did not need it.
  m_CanForceFirstUpdateScrollPosition = false;
}

// Positions count from 0 and the bound from 1. With a bound of 3, position 2 passes and 2.5 does
// not; the tolerance lets 2 through even when float error puts it slightly higher.
bool CityController::PassesArrival(float position) const {
  if (CityID == CITY_ID_JORVEL) return true;
  const float bound = static_cast<float>(CurrentMaxProgressStageOrderID);
  return Approximately(position + 1, bound) || position + 1 < bound;
}

// Ends either in a walk of the partner to the stage or in a finish notice without one, so
// listeners waiting for the move are answered even when nobody has to walk.
void CityController::OnArrival(float position) {
  ScrollPage = position;
  SelectStage = static_cast<int>(std::nearbyint(position));
  // Without a partner the notice carries -1, which no stage index uses.
  const float stay = m_Avatar ? m_Avatar->StayStageDetail() : -1;
  const auto finish = [this, stay] { m_OnFinishAutoMoveStage.OnNext({stay, PATNER_ANIMIDX::NONE}); };
  if (CityID == CITY_ID_JORVEL) return finish();
  // The elastic strip can report a place past either end, so it is clamped before being compared
  // with the planned target.
  const float clamped = std::clamp(position, 0.0f, static_cast<float>(EffectiveStageCount - 1));
  const bool planned =
      m_StalkMoveTargetPlan != AUTOSTALK_TARGETPLAN_NONE && clamped == static_cast<float>(m_StalkMoveTargetPlan);
  // No new walk is needed when the partner already stands there, when the automatic walk is
  // heading there, or when DecideStage has started one itself.
  if (Approximately(position, stay) || planned || m_DecideStage) return finish();
  // In photo mode an arrival moves the partner only if a forced move was granted, and the grant is
  // used up by the next walk.
  if (!m_CanArrivalForceMoveOnce && Mode() == StateMode::Photogram) return finish();
  m_CanArrivalForceMoveOnce = false;
  // The partner walks to the stage that the strip stopped on.
  StartStalkMove(static_cast<int>(position), DefaultIdleMotion(), SelectStageAftermathTime());
}

// Turns an offset from the middle page into a target index. With 5 stages and stage 4 selected, an
// offset of 1 gives 5, the next city's sign; below 0 is the previous city's side.
void CityController::OnTapStage(int offset) {
  const int target = SelectStage + offset;
  if (target >= -1 && m_Avatar && !m_Avatar->IsMoving() && m_StagePointCtrl) {
    // Order 0 is the previous city's sign, 1 to n the stages, n + 1 the next city's.
    m_StagePointCtrl->AnimationPressButton(target + 1);
  }
  if (target == EffectiveStageCount) {
    // A neighbour's sign can be chosen only once its sprite is loaded; until then the tap does
    // nothing further.
    if (m_StagePointCtrl && m_StagePointCtrl->IsLoadedNearCitySprite(Direction2::Next))
      m_OnSelectNearCity.OnNext(Direction2::Next);
    return;
  }
  if (target < 0) {
    if (m_StagePointCtrl && m_StagePointCtrl->IsLoadedNearCitySprite(Direction2::Prev))
      m_OnSelectNearCity.OnNext(Direction2::Prev);
    return;
  }
  // With a bound of 3, targets 0 to 2 go on and target 3 gets the refusal sound.
  if (target >= static_cast<int>(CurrentMaxProgressStageOrderID)) {
    SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_031, TapSound());
    return;
  }
  if (offset != 0) SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_030, TapSound());
  // While the camera's ray for this touch is still pending, it is not known whether the finger hit
  // something in front of the stage, so the decision waits for it.
  if (m_LookAt && m_LookAt->IsHittingRaycast()) {
    StartTask(DecideTappedStage(target, offset));
  } else {
    DecideStage(target, offset);
  }
}

Task<> CityController::DecideTappedStage(int target, int offset) {
  // The camera finishes this tap's ray later in the frame. A touch that ends without one (it wandered off) chose
  // nothing; nor may a later touch answer for it.
  struct Answer {
    bool given = false;
    Ref<Collider> hit;
  };
  // The flag and the collider are separate because a finished ray that hit nothing still chooses
  // the stage, while no answer at all chooses nothing. The answer is shared because both the
  // subscription and this task hold it.
  const auto answer = std::make_shared<Answer>();
  Subscription heard = m_LookAt->OnFinishHitRaycast().First().Subscribe(this, [answer](Ref<Collider> hit) {
    answer->given = true;
    answer->hit = std::move(hit);
  });
  // Besides an answer, the wait ends when the camera is gone or gives up the ray, so the task
  // cannot hang on a touch that is never resolved.
  co_await WaitUntil([this, answer] { return answer->given || !m_LookAt || !m_LookAt->IsHittingRaycast(); });
  heard.Dispose();
  // A tap that the ray finds on anything but the partner chose that thing, not the stage.
  if (!answer->given || (answer->hit && !(m_Avatar && m_Avatar->EqualsHasCollider(answer->hit)))) co_return;
  DecideStage(target, offset);
}

void CityController::DecideStage(int target, int offset) {
  if (!m_Avatar || m_Avatar->IsMoving()) {
    // During an automatic walk, a tap on the very stage it is heading for confirms that stage;
    // taps elsewhere are ignored until the partner stands still.
    if (m_StalkMoveTargetPlan != AUTOSTALK_TARGETPLAN_NONE && !m_DecideStage && m_StalkMoveTargetPlan == target) {
      SetControl(false, false, false, true);
      m_OnDecideStage.OnNext(m_StalkMoveTargetPlan);
    }
    return;
  }
  if (m_HorizontalScroll && std::abs(m_HorizontalScroll->ScrollVelocity()) >= kTapVelocityLimit) return;
  // Both flags are set before the walk starts, because its callback clears them. m_DecideStage
  // keeps OnArrival from starting a second walk, and m_PartnerClickMoving holds back further taps.
  m_DecideStage = true;
  m_PartnerClickMoving = true;
  SetControl(false, false, true, true);
  // The decision is published before the flags are cleared, so its listeners still run with taps
  // blocked. Tapping the stage in the middle needs no aftermath time, hence 0 for an offset of 0.
  StartStalkMove(target, PATNER_ANIMIDX::C_STOP, offset != 0 ? SelectStageAftermathTime() : 0, [this] {
    m_OnDecideStage.OnNext(SelectStage);
    m_DecideStage = false;
    m_PartnerClickMoving = false;
  });
  m_OnSelectNearStage.OnNext(target);
}

}  // namespace jorvel
