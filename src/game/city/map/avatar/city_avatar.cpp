/*
 * Places a partner on the city map and moves it from stage to stage by turning a pivot: the
 * object's own transform carries the angle, stage number times `m_StageIntervalDot`, while
 * `m_Root` below it carries facing, height, scale and the partner's model. `StartUp` loads the
 * settings and enters City mode, and `SetMoveParams` must have run before `Move` does anything but
 * report its end. `Move` announces its timing, then runs a tween that writes the current stage
 * back at each step and ends in `OnArrived` or `OnMoveKilled`. Between moves, one of two pose
 * loops may run, and starting either cancels the other. `m_ImpossibleInterrupMove` locks out new
 * moves and warps until the move that set it is over or stopped.
 */
#include "game/city/map/avatar/city_avatar.h"

#include "engine/async/timeless_wait.h"
#include "engine/physics/collider.h"
#include "engine/prefab/fields.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "engine/tween/value_tween.h"
#include "game/assets/keys/layer_names.h"
#include "game/assets/keys/tag_names.h"
#include "game/assets/res_manager.h"
#include "game/city/city_constants.h"
#include "game/city/map/camera/raycast_listener.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/text/string_utils.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/random.h"
#include "game/master/master_tables.h"
#include "game/master/story_datas.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/user_data.h"
#include "game/story/partner/partner.h"
#include "game/story/tutorial/tutorial_ui_manager.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {

REGISTER_COMPONENT(CityAvatar);

namespace {

// Stands in a tween field that holds no tween; the field is compared with it before a tween is
// killed.
constexpr int kNoTween = -999;
// The trigger box on the partner, which meets the camera's view volume.
constexpr Vector3 kColliderCenter{0, 2, 0};
constexpr Vector3 kColliderSize{4, 4, 3};
// The tutorial arrow over the partner.
constexpr float kTutorialArrowHeight = 6.5f;
constexpr Vector3 kTutorialArrowScale{0.02f, 0.02f, 0};
constexpr float kFacingNext = 0;
constexpr float kFacingPrev = 180;
constexpr float kLandingScaleTime = 0.5f;
constexpr float kLandingScaleDelay = 0.25f;
// Bounds the redraws in `PhotographPoseLoop`, where a pose equal to the last one is rejected.
constexpr int kPoseDrawLimit = 100;

bool Approximately(float a, float b) { return std::abs(a - b) < 1e-5f; }

}  // namespace

// Everything a move keeps for its arrival and its end.
struct CityAvatar::MovePlan {
  float stageNo = 0;
  // Played after arrival, unless `NextMovedForceAnimation` replaces it; NONE asks for nothing
  // beyond the stop animation.
  Anime after = Anime::NONE;
  bool downwards = false;
  bool far = false;
  bool forceWalk = false;
  bool shouldCitySleepAnimation = false;
  bool jumpOnMoved = false;
};

void CityAvatar::Describe(ComponentFields<CityAvatar>& f) {
  // A prefab may leave the root out, which is why the code below tests `m_Root` before using it.
  f("m_Root", &CityAvatar::m_Root).Optional();
  f("m_StandingScale", &CityAvatar::m_StandingScale);
  f("m_Setting", &CityAvatar::m_Setting);
}

// Creation.

void CityAvatar::Awake() {
  CityObject::Awake();
  // `change.first` is the mode being left. The story mode ends the automatic poses when it enters,
  // so leaving it has to bring back the idle and restart the pose loop.
  OnStateExit().Subscribe(this, [this](const StateChange& change) {
    if (change.first == StateMode::StoryDemo) ResetAnimation(true);
  });
  StartTask(destroyToken(), [this] { return StartUp(); });
}

void CityAvatar::OnDestroy() {
  // The streams are completed before the tween is killed. Killing with true first brings the tween
  // to its end, and its last step would otherwise still reach the listeners of `m_OnMove`.
  m_OnMove.OnCompleted();
  m_OnDecideMoveTime.OnCompleted();
  if (m_MoveTween != kNoTween) Tweens::WithId(m_MoveTween).Kill(true);
  m_MoveTween = RemoveTweenId(m_MoveTween);
  CityObject::OnDestroy();
}

Task<> CityAvatar::StartUp() {
  if (m_Root) {
    m_DefaultPositionY = m_Root->localPosition().y;
    m_Collider = GetOrAddComponent<BoxCollider>(m_Root);
    m_Collider->SetTrigger(true);
    // It is a body, so that the camera's view volume, a trigger, notices it.
    m_Collider->SetBody(true);
    m_Collider->SetCenter(kColliderCenter);
    m_Collider->SetSize(kColliderSize);
    const std::string_view cameraTag = TagNameHelper::GetTagName(TagNameEnum::MainCamera);
    m_Collider->onTriggerExit.Add(this, [this, cameraTag](Ref<Collider> other) {
      // Other triggers on the map touch this box too; only the collider with the main camera's tag
      // may change `m_OutOfCameraFrame`.
      if (!other || other->sceneObject().tag() != cameraTag) return;
      m_OutOfCameraFrame = true;
      m_OnInOrOutCameraFrame.OnNext(false);
    });
    m_Collider->onTriggerEnter.Add(this, [this, cameraTag](Ref<Collider> other) {
      if (!other || other->sceneObject().tag() != cameraTag) return;
      m_OutOfCameraFrame = false;
      m_OnInOrOutCameraFrame.OnNext(true);
    });
    m_RayListener = GetOrAddComponent<CityCameraRaycastEventListener>(m_Root);
  }
  const std::shared_ptr<CityCommonSetting> common =
      co_await ResManager::Instance().Load<CityCommonSetting>(AddressableKeyEnum::City_CommonSetting);
  // A failed load is replaced by default settings, so `m_CommonSetting` is never null from here
  // on. Before this point it is, and methods called early have to check it.
  m_CommonAsset = common ? common : std::make_shared<CityCommonSetting>();
  // This pointer aims at the partner part but shares ownership of the whole asset, so the part
  // cannot outlive its owner. Setting it also releases a `CityPoseLoop` that was started before
  // the load ended.
  m_CommonSetting = std::shared_ptr<CityCommonSetting::PartnerSetting>(m_CommonAsset, &m_CommonAsset->m_Partner);
  SetCanChangeMode(true);
  ChangeMode(StateMode::City, false);
}

// Placing.

void CityAvatar::SetPivotAngle(float degrees) {
  Vector3 angles = transform().localEulerAngles();
  angles.y = degrees;
  transform().SetLocalEulerAngles(angles);
}

void CityAvatar::SetMoveParams(int32_t initialStage, int32_t maxStage, float dot, uint32_t runInterval) {
  m_StageIntervalDot = dot;
  m_MaxStage = maxStage;
  // Opens `Move`, which until now only reports its end.
  m_InitMoveParam = true;
  // Unsigned on purpose: an interval of 0 makes no move far.
  m_RunStageInterval = runInterval - 1;
  m_StayStage = m_StayStageDetail = static_cast<float>(initialStage);
  // Turns the airport's angle into a number of stages, so that the landing can be run as an
  // ordinary move. An interval of 0 would divide by zero, hence the separate case.
  m_AirportStageOffset = dot == 0 ? kAirportAngle : -kAirportAngle / dot;
  const float angle = static_cast<float>(initialStage) * dot;
  // Stages above 0 are written one full turn higher: with a dot of -10, stage 3 gives 330 rather
  // than -30, the same direction. Stage -2 gives 20, and stage 0 gives exactly 0.
  SetPivotAngle(initialStage > 0 ? 360 + angle : initialStage < 0 ? angle : 0);
}

void CityAvatar::SetPartner(Ref<Partner> data) {
  // The avatar disposes of the partner it held, except when the same one is passed again. Null is
  // accepted and leaves the avatar empty.
  if (m_Data && m_Data != data) m_Data->sceneObject().Destroy();
  m_Data = data;
  if (m_Data && m_Root) SafeSetParent(m_Data, m_Root);
  ResetAnimation(true);
  // Set after the parenting, so that the recursion also reaches the objects of the new partner.
  SetLayerRecursively(this, LayerNameHelper::GetLayer(LayerNameEnum::WithOutStoryDemo));
}

float CityAvatar::Height() const {
  if (!m_Data || !m_Root) return 0;
  float top = 0;
  bool any = false;
  for (const Ref<Renderer>& renderer : m_Data->GetComponentsInChildren<Renderer>()) {
    const Bounds bounds = renderer->bounds();
    const float height = bounds.center.y + bounds.extents.y - m_Root->position().y;
    // The first renderer replaces the starting 0 instead of competing with it, so a model wholly
    // below the root gives a negative height. A root at 1 and bounds centred at 3 with an extent
    // of 2 give 4; no renderers give 0.
    top = any ? std::max(top, height) : height;
    any = true;
  }
  return top;
}

std::string CityAvatar::PartnerInstanceName() const { return m_Data ? m_Data->sceneObject().name() : std::string(); }

// Animation.

void CityAvatar::ChangeAnimation(Anime anime, bool force) {
  // An animation already playing is not restarted unless forced. `Move` forces its walk or run, so
  // that the gait starts afresh for every move.
  if (m_Data && m_Data->GetNowAnime() == anime && !force) return;
  if (m_Data) {
    m_Data->ChangeAnime(
        anime,
        [this, alive = Ref<CityAvatar>(this)](const std::string& clip) {
          // The partner keeps this callback, so the avatar may be gone when a clip ends; `alive`
          // is tested before the member is touched. The pose loops and `ChangeAfterStop` take
          // their cue from this stream.
          if (alive) m_OnArrivalAnimationLastFrame.OnNext(clip);
        },
        force);
  }
  m_AnimationKey = anime;
}

void CityAvatar::EndAutoAnimation() {
  m_AutoAnimMode = AutoAnimationMode::None;
  CancelAsync(std::string(PAUSE_ANIMATION_CTKEY));
  // Killing with true carries the hop to its end first. Cut off midway, it would leave the root in
  // the air or squashed, and the next hop or move would start from there.
  if (m_JumpTween != kNoTween) Tweens::WithId(m_JumpTween).Kill(true);
  m_JumpTween = RemoveTweenId(m_JumpTween);
}

void CityAvatar::SetDirectAnimation(Anime anime) {
  EndAutoAnimation();
  ChangeAnimation(anime, false);
}

void CityAvatar::ResetAnimation(bool resetAnimation) {
  EndAutoAnimation();
  // The flag governs only the immediate change to the idle; the city pose loop is restarted in
  // either case.
  if (resetAnimation && m_CommonSetting) ChangeAnimation(m_CommonSetting->GetDefaultIdleMotionKey(), false);
  BeginCityPoseAnimation();
}

void CityAvatar::BeginCityPoseAnimation() {
  EndAutoAnimation();
  m_AutoAnimMode = AutoAnimationMode::City;
  // Both pose loops take their token under the same key, the one that `EndAutoAnimation` cancels,
  // so two loops never fight over one animator.
  StartTask(GetCancellationToken(std::string(PAUSE_ANIMATION_CTKEY), true), [this] { return CityPoseLoop(); });
}

Task<> CityAvatar::CityPoseLoop() {
  while (true) {
    // The loop can be started by `SetPartner` while the settings are still loading.
    co_await WaitUntilTimeless([this] { return m_CommonSetting != nullptr; });
    const double timing = m_CommonSetting->GetCityChangeAnimationTiming();
    const double end = Time::unscaledTime() + timing;
    // The game's own time passes no faster than the real one: the real wait says when to look, and ends no later.
    co_await WaitRealSeconds(timing);
    co_await WaitUntil([end] { return Time::unscaledTime() >= end; });
    // The running clip is allowed to reach its last frame before the sleep motion replaces it, and
    // the sleep motion in turn before the idle does. Then a new interval is drawn.
    co_await m_OnArrivalAnimationLastFrame.Next();
    ChangeAnimation(m_CommonSetting->GetLotSleepMotionKey(), false);
    co_await m_OnArrivalAnimationLastFrame.Next();
    ChangeAnimation(m_CommonSetting->GetLotIdleMotionKey(), false);
  }
}

void CityAvatar::BeginPhotographPoseAnimation() {
  EndAutoAnimation();
  m_AutoAnimMode = AutoAnimationMode::Photograph;
  StartTask(GetCancellationToken(std::string(PAUSE_ANIMATION_CTKEY), true), [this] { return PhotographPoseLoop(); });
}

Task<> CityAvatar::PhotographPoseLoop() {
  std::vector<Anime> poses;
  // The drawn poses are the enumerators strictly between `S_PAUSE1` and `NUM`. `S_PAUSE1` is kept
  // for the end of the session, and an enumerator added in that range becomes a pose here.
  for (int value = static_cast<int>(Anime::S_PAUSE1) + 1; value < static_cast<int>(Anime::NUM); ++value) {
    poses.push_back(static_cast<Anime>(value));
  }
  const double start = Time::realTime();
  double prev = start;
  double change = 0;
  // Starts from the last pose of the run before, so that a restarted loop does not open by
  // repeating it.
  Anime last = m_AutoAnimationKey;
  const float defaultScale = m_Root ? m_Root->localScale().y : 1;
  // The hop is given the resting height, not the root's present one, which may still be in motion
  // when the loop begins.
  const float defaultHeight = m_DefaultPositionY + (m_CommonSetting ? m_CommonSetting->m_PhotogramPositionY : 0);
  while (true) {
    const double now = Time::realTime();
    // `change` counts down to the next pose. It starts at 0, so the first pass draws a pose at
    // once.
    change -= now - prev;
    const double elapsed = now - start;
    // Past the limit the partner takes `S_PAUSE1` once and holds it. The loop keeps running
    // without drawing any more, until it is cancelled.
    if (elapsed >= kPhotographPoseTimeLimit || Approximately(static_cast<float>(elapsed), kPhotographPoseTimeLimit)) {
      if (m_AutoAnimationKey != Anime::S_PAUSE1) {
        m_AutoAnimationKey = Anime::S_PAUSE1;
        ChangeAnimation(Anime::S_PAUSE1, false);
      }
      change = 0;
    } else if (change <= 0 && m_CommonSetting) {
      Types::Random random(static_cast<int32_t>(static_cast<uint32_t>(DateTimeUtil::Now().ticks())));
      // The time left is passed in, so the choice of interval can take the coming end into
      // account.
      change = m_CommonSetting->GetPhotographChangeAnimationTiming(
          kPhotographPoseTimeLimit - static_cast<float>(elapsed), &random);
      const int index = random.RangeUntil(
          0, static_cast<int32_t>(poses.size()) - 1, [&](int32_t i) { return poses[static_cast<size_t>(i)] != last; },
          kPoseDrawLimit);
      m_AutoAnimationKey = poses[static_cast<size_t>(index)];
      ChangeAnimation(m_AutoAnimationKey, false);
      last = m_AutoAnimationKey;
      m_JumpTween = m_CommonSetting->TweenJumpAnimation(m_JumpTween, m_Root, defaultHeight, defaultScale);
      // A hop due while the partner is held waits, as the pose does in the paused animator.
      if (m_IsMovePaused) Tweens::WithId(m_JumpTween).Pause();
    }
    prev = now;
    co_await NextFrame();
  }
}

// Moving.

void CityAvatar::Move(float stageNo, Anime movedPartnerAnimation, float delay, bool dashIfNeed, bool forceWalk,
                      bool warpForFar, bool shouldCitySleepAnimation, bool jumpOnMoved, bool impossibleInterrupt) {
  // A locked avatar drops the request without any event, not even the one for a finished move.
  if (m_ImpossibleInterrupMove) return;
  float difference = stageNo - m_StayStageDetail;
  // With nothing to do, the end is reported at once so that nobody waits for it. This comes before
  // the lock is set, since no arrival would follow to release it.
  if (!m_InitMoveParam || difference == 0) {
    m_OnMoveAnimeFinished.OnNext();
    return;
  }
  m_ImpossibleInterrupMove = impossibleInterrupt;
  // Killed with false, the old move stops where it is instead of jumping to its goal.
  if (m_MoveTween != kNoTween) Tweens::WithId(m_MoveTween).Kill(false);
  m_MoveTween = RemoveTweenId(m_MoveTween);
  EndAutoAnimation();

  float distance = std::abs(difference);
  const bool far = distance >= static_cast<float>(m_RunStageInterval);
  // The fractional stage is the start, not the last one arrived at: a move broken off at 2.4
  // continues from 2.4.
  float begin = m_StayStageDetail;
  MoveType kind = MoveType::Walk;
  if (far && !forceWalk) {
    if (warpForFar) {
      const float interval = static_cast<float>(m_RunStageInterval);
      // Only the last stretch is travelled. With an interval of 5, going from stage 2 to 20 starts
      // at 15, and going from 20 to 2 starts at 7.
      begin = difference > 0 ? stageNo - interval : stageNo + interval;
      difference = stageNo - begin;
      distance = std::abs(difference);
    }
    kind = dashIfNeed ? MoveType::Run : MoveType::Dash;
  }
  const CityCommonSetting::PartnerSetting fallback;
  const CityCommonSetting::PartnerSetting& setting = m_CommonSetting ? *m_CommonSetting : fallback;
  const float duration = setting.GetMoveDuration(kind, distance, Mode() == StateMode::LandingOut);
  const bool downwards = difference < 0;
  const Define::Jorvel::Direction2 facing =
      downwards ? Define::Jorvel::Direction2::Prev : Define::Jorvel::Direction2::Next;
  // A turn comes first when the partner faces the other way.
  const bool turn = duration > 0 && m_Root && m_Direction != facing;
  m_MoveEase = setting.GetMoveEase(kind);
  m_HasMoveEase = true;
  // The lead is all that passes before the travel itself. A turn of 0.2, a delay of 0.5 and a
  // duration of 3 are announced as 0.7 and 3, so a listener can add them to get the arrival. It is
  // sent before this call returns, which `OnLandingOut_Enter` relies on.
  const float lead = (turn ? setting.TurnAroundSpeed() : 0) + delay;
  m_OnDecideMoveTime.OnNext({lead, duration});

  // Without a duration there is no tween whose end could clean up, so the state, the lock and both
  // events are settled here.
  if (duration <= 0) {
    SetPivotAngle(stageNo * m_StageIntervalDot);
    m_StayStage = m_StayStageDetail = stageNo;
    m_OnMove.OnNext(stageNo);
    m_IsMoving = false;
    m_ImpossibleInterrupMove = false;
    m_HasMoveEase = false;
    m_OnMoveAnimeFinished.OnNext();
    return;
  }

  m_IsMoving = true;
  const MovePlan plan{.stageNo = stageNo,
                      .after = movedPartnerAnimation,
                      .downwards = downwards,
                      .far = far,
                      .forceWalk = forceWalk,
                      .shouldCitySleepAnimation = shouldCitySleepAnimation,
                      .jumpOnMoved = jumpOnMoved};
  Sequence sequence(this);
  if (delay > 0) sequence.AppendInterval(delay);
  if (turn) {
    sequence.Append(m_Root->TweenLocalRotate({0, downwards ? kFacingPrev : kFacingNext, 0}, setting.TurnAroundSpeed()));
    // The new direction counts only once the turn is complete. If the tween dies during the turn,
    // `OnMoveKilled` sets both the angle and the direction.
    sequence.AppendCallback(Bind(this, [this, facing] { m_Direction = facing; }));
  }
  // The special city has one sound for every kind of move; elsewhere walking is silent. As the
  // callback follows the delay and the turn, the sound starts with the travel.
  const AddressableKeyEnum sound = CityID == Define::City::CITY_ID_JORVEL ? AddressableKeyEnum::JV_SE_044
                                   : kind == MoveType::Walk               ? AddressableKeyEnum{}
                                                                          : AddressableKeyEnum::JV_SE_036;
  if (sound != AddressableKeyEnum{}) {
    sequence.AppendCallback(
        Bind(this, [sound] { SoundManager::Instance().Play(sound, {.port = Define::Jorvel::Port::AUTO_SE2}); }));
  }
  const float dot = m_StageIntervalDot;
  // The angle is what is tweened, and the stage is derived from it: with a dot of -10, an angle of
  // -25 reads as stage 2.5. A dot of 0 cannot be divided by and reads as stage 0.
  sequence.Append(setting.SetMoveEase(TweenValue(this, begin * dot, stageNo * dot, duration,
                                                 [this, dot](float angle) {
                                                   SetPivotAngle(angle);
                                                   m_StayStageDetail = dot == 0 ? 0 : angle / dot;
                                                   m_OnMove.OnNext(m_StayStageDetail);
                                                 }),
                                      kind));
  // The plan is captured by copy, since the local one is gone long before the arrival.
  sequence.OnComplete(Bind(this, [this, plan] { OnArrived(plan); }));
  sequence.OnKill(Bind(this, [this, downwards] { OnMoveKilled(downwards); }));
  m_MoveTween = *SetIntTweenId(Tween(sequence)).id();

  const Anime walk = !far || forceWalk ? Anime::C_WALK : Anime::C_RUN;
  // The gait waits for the delay but not for the turn, so the partner is already stepping while it
  // turns round.
  if (Approximately(delay, 0)) {
    ChangeAnimation(walk, true);
  } else {
    DelayedCall(this, delay, Bind(this, [this, walk] { ChangeAnimation(walk, true); }));
  }
}

void CityAvatar::OnArrived(const MovePlan& plan) {
  // Sets the exact stage; the value derived from the tween's last angle may be off by a rounding
  // error.
  m_StayStageDetail = m_StayStage = plan.stageNo;
  m_IsMoving = false;
  m_HasMoveEase = false;
  Anime after = plan.after;
  // The forced animation serves one arrival: it overrides the planned one and is then cleared.
  if (NextMovedForceAnimation != Anime::NONE) {
    after = NextMovedForceAnimation;
    NextMovedForceAnimation = Anime::NONE;
  }
  // A hop on arrival belongs to the move. With a following animation, the lock and the end event
  // are left to `FinishWhenPlaying`; with none, both are dealt with here.
  if (plan.jumpOnMoved) {
    if (m_Root && m_CommonSetting) {
      m_JumpTween =
          m_CommonSetting->TweenJumpAnimation(m_JumpTween, m_Root, m_Root->localPosition().y, m_Root->localScale().y);
    }
    if (after != Anime::NONE) {
      ChangeAnimation(after, false);
      StartTask(destroyToken(), [this, after] { return FinishWhenPlaying(after); });
    } else {
      m_ImpossibleInterrupMove = false;
      m_OnMoveAnimeFinished.OnNext();
    }
  } else {
    // Released before the event below, so that a listener can start the next move from inside its
    // callback.
    m_ImpossibleInterrupMove = false;
    ChangeAnimation(!plan.far || plan.forceWalk ? Anime::C_STOPW : Anime::C_STOPR, false);
    if (after != Anime::NONE) StartTask(destroyToken(), [this, after] { return ChangeAfterStop(after); });
    m_OnMoveAnimeFinished.OnNext();
    if (plan.shouldCitySleepAnimation) BeginCityPoseAnimation();
  }
  // Brings the pivot back to plain 0, whatever the travel ended on.
  if (m_StayStage == 0) SetPivotAngle(0);
}

Task<> CityAvatar::FinishWhenPlaying(Anime anime) {
  // Without a partner nothing plays; the move then ends at once rather than never.
  co_await NextFrame();
  // Losing the partner also ends the wait, or the lock would stay on for good.
  if (m_Data) co_await WaitUntil([this, anime] { return !m_Data || m_Data->GetNowAnime() == anime; });
  m_ImpossibleInterrupMove = false;
  m_OnMoveAnimeFinished.OnNext();
}

Task<> CityAvatar::ChangeAfterStop(Anime after) {
  co_await m_OnArrivalAnimationLastFrame.Next();
  if (!m_Data) co_return;
  const Anime now = m_Data->GetNowAnime();
  // A new move may have begun during the wait. Only a partner still in one of the stop animations
  // is changed, so a fresh walk or run is not overwritten.
  if (now == Anime::C_STOPW || now == Anime::C_STOPR) ChangeAnimation(after, false);
}

void CityAvatar::OnMoveKilled(bool downwards) {
  m_IsMoving = false;
  m_MoveTween = RemoveTweenId(m_MoveTween);
  if (m_Root) {
    Vector3 angles = m_Root->localEulerAngles();
    // The root may have been caught halfway through a turn, so it is snapped to the direction of
    // the move. Clearing `m_MoveTween` above is what `OnStoryDemo_Enter` waits for.
    angles.y = downwards ? kFacingPrev : kFacingNext;
    m_Root->SetLocalEulerAngles(angles);
  }
  m_Direction = downwards ? Define::Jorvel::Direction2::Prev : Define::Jorvel::Direction2::Next;
}

void CityAvatar::WarpTo(float stageNo, Define::Jorvel::Direction2 angle, Anime animation) {
  // A locked move wins over a warp as well; `SuspendLandingMode` therefore clears the lock before
  // it calls this.
  if (m_ImpossibleInterrupMove) return;
  if (m_MoveTween != kNoTween) Tweens::WithId(m_MoveTween).Kill(false);
  m_MoveTween = RemoveTweenId(m_MoveTween);
  SetPivotAngle(stageNo == 0 ? 0 : m_StageIntervalDot * stageNo);
  if (m_Root) {
    Vector3 angles = m_Root->localEulerAngles();
    angles.y = angle == Define::Jorvel::Direction2::Prev ? kFacingPrev : kFacingNext;
    m_Root->SetLocalEulerAngles(angles);
  }
  m_Direction = angle;
  m_StayStage = m_StayStageDetail = stageNo;
  if (animation != Anime::NONE) ChangeAnimation(animation, false);
}

void CityAvatar::StopMove() {
  if (m_MoveTween != kNoTween) Tweens::WithId(m_MoveTween).Kill(false);
  m_MoveTween = RemoveTweenId(m_MoveTween);
  // The killed tween never reaches `OnArrived`, which would have released the lock. The partner
  // stays at its fractional stage, and no end event is sent from here.
  m_ImpossibleInterrupMove = false;
}

void CityAvatar::PauseMove() {
  // Also read by `PhotographPoseLoop`, which runs on during the pause and has to hold back the
  // hops it creates.
  m_IsMovePaused = true;
  if (m_MoveTween != kNoTween) Tweens::WithId(m_MoveTween).Pause();
  // The hop, and the root's rise to the height of photo mode.
  if (m_Root) Tweens::Of(m_Root).Pause();
  if (m_Data) m_Data->PauseAnime();
}

void CityAvatar::ResumeMove() {
  m_IsMovePaused = false;
  if (m_MoveTween != kNoTween) Tweens::WithId(m_MoveTween).Play();
  if (m_Root) Tweens::Of(m_Root).Play();
  if (m_Data) m_Data->ResumeAnime();
}

void CityAvatar::Show() {
  if (m_IsVisible) return;
  m_IsVisible = true;
  Vector3 position = transform().localPosition();
  position.y = 0;
  transform().SetLocalPosition(position);
}

void CityAvatar::Hide() {
  if (!m_IsVisible) return;
  m_IsVisible = false;
  Vector3 position = transform().localPosition();
  // Hiding moves the pivot away instead of switching the object off, so its tasks and tweens go
  // on. The root's own height is untouched, and `Show` only has to put the pivot back to 0.
  position.y = HIDE_POSITION_Y;
  transform().SetLocalPosition(position);
}

void CityAvatar::ShowTutorialArrow() {
  if (!m_Root) return;
  const TutorialPlace place{.parent = m_Root,
                            .position = Vector3(0),
                            .isWorld = true,
                            .offset = {0, kTutorialArrowHeight, m_Root->localPosition().z}};
  TutorialUIManager::Instance().AddTutorialArrowWorld(place, TutorialUIManager::ARROWKIND::DOWN_SMALL,
                                                      kTutorialArrowScale);
}

// Clears every tutorial arrow the manager holds, not only the one over this partner.
void CityAvatar::HideTutorialArrow() { TutorialUIManager::Instance().DestroyAllTutorialArrows(); }

int32_t CityAvatar::GetOutRangeStage(Define::Jorvel::Direction3 dir, int32_t targetStage) const {
  // One interval away from the target is exactly where `Move` begins to call a distance far. With
  // an interval of 5 and a target of 10, Next gives 15 and Prev gives 5.
  const auto interval = static_cast<int32_t>(m_RunStageInterval);
  switch (dir) {
    case Define::Jorvel::Direction3::Next: return targetStage + interval;
    case Define::Jorvel::Direction3::Prev: return targetStage - interval;
    case Define::Jorvel::Direction3::Now: break;
  }
  return targetStage;
}

OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>> CityAvatar::GetTransformData(
    std::string_view root) const {
  OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>> result;
  const auto add = [&](const Transform& target) {
    const std::string key = GetRelativeHierarchyName(&target, root);
    // A transform without a usable path relative to `root` is left out, since the path is its key.
    if (StringUtils::CheckBlankString(key)) return;
    result[key] = CityTransformData::PoseOf(target, std::make_shared<CityTransformData::TransformData>());
  };
  add(transform());
  if (m_Root) add(*m_Root);
  return result;
}

// Empty when there is no partner or when layer 0 has nothing to report. The three values have the
// form that `StepAnimatorAsync` takes.
std::optional<CityAvatar::AnimatorInfo> CityAvatar::GetAnimatorInfo() const {
  if (!m_Data) return std::nullopt;
  const auto info = m_Data->GetAnimatorInfo(0);
  if (!info) return std::nullopt;
  return AnimatorInfo{.Hash = info->Hash, .Layer = info->Layer, .NormalizeTime = info->NormalizeTime};
}

Task<> CityAvatar::StepAnimatorAsync(int32_t hash, int32_t layer, float normalizeTime, CancellationToken token) {
  if (!m_Data) co_return;
  co_await WithCancellation(token, m_Data->StepAnimeAsync(hash, layer, normalizeTime));
}

// An avatar without a root has a null `m_Collider`; without the first test, a null argument would
// match it.
bool CityAvatar::EqualsHasCollider(Ref<Collider> collider) const { return collider && collider == m_Collider; }

void CityAvatar::SuspendLandingMode() {
  CityObject::SuspendLandingMode();
  // Has to come before `WarpTo`, which would otherwise refuse. The scale is restored at the end
  // because `OnLandingIn_Enter` shrinks the root to 0, and a landing cut short would leave the
  // partner invisible.
  m_ImpossibleInterrupMove = false;
  WarpTo(0, Define::Jorvel::Direction2::Next, Anime::NONE);
  m_HasMoveEase = false;
  m_IsMoving = false;
  BeginCityPoseAnimation();
  if (m_Root) m_Root->SetLocalScale(m_StandingScale);
}

// Modes.

Task<> CityAvatar::OnCity_Enter() {
  if (m_CommonSetting) m_CommonSetting->SetCityTransform(m_Root, m_DefaultPositionY);
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

Task<> CityAvatar::OnPhotogram_Enter() {
  Show();
  if (m_CommonSetting) m_CommonSetting->SetPhotogramTransform(m_Root, m_DefaultPositionY);
  if (m_RayListener) {
    StateDisposable() += m_RayListener->OnExitRay().Subscribe(this, [this] {
      // The flag lets one release of the ray pass without a pose, and is used up by it even if the
      // partner is moving at the time.
      if (!ThroughNextPhotographChangeAnimation && !m_IsMoving) BeginPhotographPoseAnimation();
      ThroughNextPhotographChangeAnimation = false;
    });
  }
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

Task<> CityAvatar::OnLandingIn_Enter() {
  SetupSuspendMode();
  // Starts the partner at the airport, before stage 0. The offset times the dot cancels out in the
  // next line: for a nonzero dot, the pivot stands at `kAirportAngle` plus a full turn.
  m_StayStage = m_StayStageDetail = -m_AirportStageOffset;
  SetPivotAngle(-m_AirportStageOffset * m_StageIntervalDot + 360);
  if (m_Root) m_Root->SetLocalScale(0);
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

Task<> CityAvatar::OnLandingOut_Enter() {
  std::optional<std::pair<float, float>> timing;
  Subscriptions decided;
  // Subscribed before `Move`, which sends the timing while it is being called; a later
  // subscription would miss it. `timing` is captured by reference, and `decided`, a local declared
  // after it, ends the subscription first.
  decided +=
      OnDecideMoveTime().First().Subscribe(this, [&timing](const std::pair<float, float>& value) { timing = value; });
  EndAutoAnimation();
  const Anime idle = m_CommonSetting ? m_CommonSetting->GetDefaultIdleMotionKey() : Anime::NONE;
  Move(0, idle, 0, true, false, false, false, false, true);
  if (m_Root) {
    const Tween grow =
        m_Root->TweenScale(m_StandingScale, kLandingScaleTime).Delay(kLandingScaleDelay).Ease(Ease::OutBack);
    AddTweenForSuspend(grow);
  }
  // If `Move` announced nothing, because it was locked or already at stage 0, there is no wait.
  // Otherwise the wait covers lead and travel, and only then may the mode change again.
  const float wait = timing ? timing->first + timing->second : 0;
  co_await WithCancellation(SuspendCancelToken, [wait]() -> Task<> { co_await WaitSeconds(wait); });
  SetCanChangeMode(true);
  SetStability();
}

Task<> CityAvatar::OnStoryDemo_Enter() {
  const auto& stories = Data::UserData::Instance().mStoryDemos;
  if (stories->CanNextStoryBeforeMove()) {
    const int storyId = stories->GetNextStoryID();
    const auto& table = Masters().mStoryDemoDatas;
    const StoryDemoDatas::StoryDemoData* story = nullptr;
    if (table) {
      // The table is keyed by another id, so the row is searched by its `storyid`. If none
      // matches, the scene goes ahead without a move.
      for (const auto& [id, row] : table->datas) {
        if (row.storyid == storyId) {
          story = &row;
          break;
        }
      }
    }
    if (story) {
      const Anime idle = m_CommonSetting ? m_CommonSetting->GetDefaultIdleMotionKey() : Anime::NONE;
      // Stages count from 0 here and from 1 in the table, so a `stageorderid` of 12 leads to stage
      // 11. A distant partner is brought near first and covers only the last stretch.
      Move(static_cast<float>(story->stageorderid - 1), idle, 0, false, false, true, false, false, true);
      // The id is cleared when the tween is killed, and if `Move` returned without making a tween,
      // the wait is over at once.
      co_await WaitWhile([this] { return m_MoveTween != kNoTween; });
      if (m_Root)
        m_Root->SetLocalEulerAngles({m_Root->localEulerAngles().x, kFacingNext, m_Root->localEulerAngles().z});
    }
  }
  // Stops the poses for the length of the scene; the handler in `Awake` starts them again when the
  // mode is left.
  EndAutoAnimation();
  SetCanChangeMode(true);
  SetStability();
}

}  // namespace jorvel
