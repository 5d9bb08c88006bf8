// The partner standing on the city map. Its own transform is its pivot on the stage ring: the local Y angle is the
// stage position times the ring's angle per stage. `m_Root`, a child, carries the partner, faces the way it goes
// (0 degrees towards higher stages, 180 back), and holds the height offset and the scale. It walks, runs or dashes
// from stage to stage when the map asks, idles and dozes by a weighted draw in the city, poses with a hop in photo
// mode, and comes in from the airport after a landing. Every timing comes from the common partner settings.
#pragma once

#include "game/city/map/city_object.h"
#include "game/city/map/city_transform_data.h"
#include "game/city/map/settings/city_common_setting.h"
#include "game/city/map/settings/city_setting.h"
#include "game/core/define/jorvel_enums.h"

namespace jorvel {

class BoxCollider;
class Collider;
class CityCameraRaycastEventListener;
class Partner;

class CityAvatar : public CityObject {
 public:
  using Anime = Define::Anime::PATNER_ANIMIDX;
  using MoveType = CityCommonSetting::PartnerSetting::MoveType;
  enum class AutoAnimationMode : int32_t { None, City, Photograph };

  // The pivot's local Y while hidden.
  static constexpr float HIDE_POSITION_Y = 10000.0f;
  static constexpr std::string_view PAUSE_ANIMATION_CTKEY = "PoseAnimationCancellationTokenKey";
  // The airport lies at this ring angle.
  static constexpr float kAirportAngle = 27.0f;
  // The partner's scale once it stands on the map, unless the prefab gives its own.
  static constexpr float kStandingScale = 1.45f;
  // From this long in photo mode on, the partner holds the first pose.
  static constexpr float kPhotographPoseTimeLimit = 30.0f;

  // The partner's animator state, for a photo's record.
  struct AnimatorInfo {
    int32_t Hash = 0;
    int32_t Layer = 0;
    float NormalizeTime = 0;
  };

  void SetMoveParams(int32_t initialStage, int32_t maxStage, float dot, uint32_t runInterval);
  void SetPartner(Ref<Partner> data);
  // Walks, runs or dashes to a stage position; see the .cpp for the rules.
  void Move(float stageNo, Anime movedPartnerAnimation, float delay, bool dashIfNeed, bool forceWalk, bool warpForFar,
            bool shouldCitySleepAnimation, bool jumpOnMoved, bool impossibleInterrupt);
  void WarpTo(float stageNo, Define::Jorvel::Direction2 angle, Anime animation);
  void StopMove();
  // Holds the partner still, its hops too, so that a shot's picture and its record agree.
  void PauseMove();
  void ResumeMove();
  void Show();
  void Hide();
  void SetDirectAnimation(Anime anime);
  void ResetAnimation(bool resetAnimation);
  void BeginCityPoseAnimation();
  void BeginPhotographPoseAnimation();
  void ShowTutorialArrow();
  void HideTutorialArrow();
  int32_t GetOutRangeStage(Define::Jorvel::Direction3 dir, int32_t targetStage) const;
  OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>> GetTransformData(std::string_view root) const;
  std::optional<AnimatorInfo> GetAnimatorInfo() const;
  Task<> StepAnimatorAsync(int32_t hash, int32_t layer, float normalizeTime, CancellationToken token);
  bool EqualsHasCollider(Ref<Collider> collider) const;
  void SuspendLandingMode() override;

  float StayStage() const { return m_StayStage; }
  float StayStageDetail() const { return m_StayStageDetail; }
  bool IsMoving() const { return m_IsMoving; }
  Ease MoveEase() const { return m_MoveEase; }
  bool HasMoveEase() const { return m_HasMoveEase; }
  Anime AnimationKey() const { return m_AnimationKey; }
  Anime AutoAnimationKey() const { return m_AutoAnimationKey; }
  bool OutOfCameraFrame() const { return m_OutOfCameraFrame; }
  Define::Jorvel::Direction2 Direction() const { return m_Direction; }
  AutoAnimationMode AutoAnimMode() const { return m_AutoAnimMode; }
  bool CanMove() const { return !m_ImpossibleInterrupMove; }
  float Height() const;
  // Empty without a partner.
  std::string PartnerInstanceName() const;
  Ref<Partner> Data() const { return m_Data; }
  Ref<Transform> Root() const { return m_Root; }
  CitySetting::AvatarSetting& Setting() { return m_Setting; }
  void SetSetting(CitySetting::AvatarSetting setting) { m_Setting = std::move(setting); }
  // Null until the common settings have arrived.
  const CityCommonSetting::PartnerSetting* CommonSetting() const { return m_CommonSetting.get(); }

  int32_t CityID = 0;
  bool ThroughNextPhotographChangeAnimation = false;
  // When not NONE it replaces the after-move animation of the next move that completes, once.
  Anime NextMovedForceAnimation = Anime::NONE;

  // (lead time, duration) in seconds, inside `Move`, before anything moves.
  Observable<std::pair<float, float>> OnDecideMoveTime() const { return m_OnDecideMoveTime; }
  Observable<float> OnMove() const { return m_OnMove; }
  Observable<> OnMoveAnimationFinished() const { return m_OnMoveAnimeFinished; }
  Observable<bool> OnInOrOutCameraFrame() const { return m_OnInOrOutCameraFrame; }

  static void Describe(ComponentFields<CityAvatar>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;

  Task<> OnCity_Enter() override;
  Task<> OnPhotogram_Enter() override;
  Task<> OnLandingIn_Enter() override;
  Task<> OnLandingOut_Enter() override;
  Task<> OnStoryDemo_Enter() override;

 private:
  struct MovePlan;

  Task<> StartUp();
  void ChangeAnimation(Anime anime, bool force);
  void EndAutoAnimation();
  void SetPivotAngle(float degrees);
  void OnArrived(const MovePlan& plan);
  void OnMoveKilled(bool downwards);
  Task<> CityPoseLoop();
  Task<> PhotographPoseLoop();
  Task<> FinishWhenPlaying(Anime anime);
  Task<> ChangeAfterStop(Anime after);

  Ref<Transform> m_Root;
  // Our partners' rig is drawn small, so a map may stand them larger.
  float m_StandingScale = kStandingScale;
  CitySetting::AvatarSetting m_Setting;
  std::shared_ptr<CityCommonSetting> m_CommonAsset;
  std::shared_ptr<CityCommonSetting::PartnerSetting> m_CommonSetting;
  Ref<Partner> m_Data;
  uint32_t m_RunStageInterval = 0;
  int32_t m_MoveTween = -999;
  int32_t m_JumpTween = -999;
  Subject<std::pair<float, float>> m_OnDecideMoveTime;
  float m_StageIntervalDot = 0;
  int32_t m_MaxStage = 0;
  float m_AirportStageOffset = kAirportAngle;
  Ref<BoxCollider> m_Collider;
  Ref<CityCameraRaycastEventListener> m_RayListener;
  Subject<std::string> m_OnArrivalAnimationLastFrame;
  bool m_InitMoveParam = false;
  Subject<float> m_OnMove;
  Subject<> m_OnMoveAnimeFinished;
  Subject<bool> m_OnInOrOutCameraFrame;
  bool m_IsVisible = true;
  bool m_ImpossibleInterrupMove = false;
  float m_DefaultPositionY = 0;

  float m_StayStage = 0;
  float m_StayStageDetail = 0;
  bool m_IsMoving = false;
  bool m_IsMovePaused = false;
  Ease m_MoveEase = Ease::Linear;
  bool m_HasMoveEase = false;
  Anime m_AnimationKey = Anime::NONE;
  Anime m_AutoAnimationKey = Anime::NONE;
  bool m_OutOfCameraFrame = false;
  Define::Jorvel::Direction2 m_Direction = Define::Jorvel::Direction2::Next;
  AutoAnimationMode m_AutoAnimMode = AutoAnimationMode::None;
};

}  // namespace jorvel
