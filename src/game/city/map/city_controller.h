// The root of the map of one city in one time zone: a turntable of flat sprites, the stage ring, under a perspective
// camera. One per loaded map, made from the map template "CityController_<city>_<zone>"; a second whole map is built
// for photographs, so there may be several at once.
//
// The city scene talks to the map only through this: it changes the controller's mode (which the controller hands
// to its five children), sets the control switches, scrolls and warps the ring, hides the stage root under menus and
// listens to the events below. Start-up (city_controller_start_up.cpp) fetches the children, makes the scroll strip,
// applies the settings and only then takes mode changes.
#pragma once

#include <array>
#include <map>

#include "game/assets/keys/addressable_keys.h"
#include "game/city/map/city_object.h"
#include "game/city/map/city_transform_data.h"
#include "game/city/map/points/city_stage_point_controller.h"
#include "game/city/map/settings/city_setting.h"
#include "game/city/photographing_result.h"
#include "game/city/time_zone.h"
#include "game/core/define/anime.h"
#include "game/core/define/jorvel_enums.h"
#include "game/core/scene/posture.h"
#include "game/flow/game_state_manager.h"
#include "game/ui/scroll/scroll_position_controller.h"

namespace jorvel {

class Animator;
class BillboardBase;
class CityAvatar;
class CityBackGround;
class CityCamera;
class CityCommonSetting;
class CityHorizontalScroll;
class Partner;
class PhotogramController;
class PhotogramLimitedCamera;
class PhotogramLimitedObject;
class PhotographGenerator;
class Renderer;
class SpriteContainer;
class Texture;

class CityController final : public CityObject {
 public:
  using PATNER_ANIMIDX = Define::Anime::PATNER_ANIMIDX;
  using Direction2 = Define::Jorvel::Direction2;

  enum class CityControllerMode : int32_t { Dynamic = 0, Static = 1 };
  enum class CityStaticMode : int32_t { None = 0, RevertPhotograph = 1 };
  enum class InOutEventType : int32_t { TakeOff = 0, Landing = 1 };
  using PhotographingResult = jorvel::PhotographingResult;
  enum class ControlFlagType : int32_t { Init = 0, EnableScroll = 1, CanTouch = 2, CanClick = 3, CanRaycast = 4 };

  // Turns with the ring, at its own ratio.
  struct UniqueRotateInfo {
    Ref<Transform> m_Target;
    float m_Ratio = 1;

    void SetAngleY(float y) const;
    static void Describe(ComponentFields<UniqueRotateInfo>& f);
  };

  // An event icon of a stage: the balloon, its decoration, and the first-play ratio if any.
  using EventIcon = CityStagePointController::EventIcon;

  static constexpr int AUTOSTALK_TARGETPLAN_NONE = -1;
  static constexpr std::string_view STALKMOVE_CANCELTOKEN_KEY = "StalkMoveStageAsyncTokenKey";
  static constexpr std::string_view PHOTOGRAPHMOVE_CANCELTOKEN_KEY = "PhotographMoveAsyncTokenKey";
  static constexpr std::string_view PHOTOGRAPH_EFFECT_TOKEN_KEY = "PhotographEffectAsyncTokenKey";
  // Where the ring stands while the airship lands.
  static constexpr float kLandingRingAngle = 333;

  CityController();
  ~CityController() override;

  static void Describe(ComponentFields<CityController>& f);

  // ---- Queries (city_controller.cpp)

  bool IsBusy() const override;
  bool IsInit() const { return m_IsInit; }
  // 0 while there is no photo-mode controller.
  int32_t PhotogramMode() const;
  // Photo mode as the player frames it: the stage in view, the zoom, the camera's height, where the partner stands,
  // and the stage where photo mode began, to which leaving it returns.
  struct PhotogramFraming {
    float scrollPage = 0;
    float zoom = 0;
    float cameraHeight = 0;
    float partnerStage = 0;
    float startStage = 0;
  };
  // None outside photo mode.
  std::optional<PhotogramFraming> CurrentPhotogramFraming() const;
  // The next photo mode opens framed so, once.
  void ResumePhotogramAt(PhotogramFraming framing) { m_ResumedPhotogram = framing; }
  Ref<PhotogramController> PhotogramCtrl() const { return m_PhotogramCtrl; }
  bool CanStepGotoPuzzle() const;
  // The children in a fixed order: camera, stage points, avatar, scroll strip, background. Missing ones are null.
  const std::array<Ref<CityObject>, 5>& Children();
  // The order id of the last stage of the unbroken run of cleared stages from the city's first; at least 1.
  int GetMaxClearStageOrderID() const;
  // Whether City must hand over to the automatic walk to the stage that the player is to play next.
  bool HasAutoStalkStagePlan() const;
  bool IsStayPartner(int stage_order_id) const;
  // The angle between two stages of the ring; 0 without stage points.
  float StageIntervalDot() const;
  // Copies of the settings' sections; none without the settings.
  std::optional<CitySetting::LookAtSetting> GetLookAtCloneSetting() const;
  std::optional<CitySetting::AvatarSetting> GetAvatarCloneSetting() const;
  std::optional<CitySetting::StagePointSetting> GetStagePointCloneSetting() const;
  // The controller's section of the settings; null without them.
  const CitySetting::ControllerSetting* Setting() const;
  std::optional<std::vector<std::string>> GetContainsSecretLandmarkId() const { return std::nullopt; }
  std::optional<std::vector<std::string>> GetContainsHappeningID() const { return std::nullopt; }

  Ref<CityCamera> LookAt() const { return m_LookAt; }
  Ref<CityStagePointController> StagePointCtrl() const { return m_StagePointCtrl; }
  Ref<CityAvatar> Avatar() const { return m_Avatar; }
  Ref<CityHorizontalScroll> HorizontalScroll() const { return m_HorizontalScroll; }
  Ref<CityBackGround> Background() const { return m_Background; }
  Ref<Transform> StageRoot() const { return m_StageRoot; }
  Ref<Partner> PartnerData() const { return m_PartnerData; }
  const std::shared_ptr<const CitySetting>& ControlSetting() const { return m_ControlSetting; }
  const std::shared_ptr<const CityCommonSetting>& CommonSetting() const { return m_CommonSetting; }
  // The record of the photograph under way; null between photographs.
  const std::shared_ptr<CityTransformData>& CurrentPhotoTransform() const { return m_CurrentPhotoTransform; }

  // ---- Events. A forwarded one never sends when its child is missing.

  Observable<int> OnDecideStage() const { return m_OnDecideStage; }
  Observable<Vector3> OnPhotographing() const { return m_OnPhotographing; }
  Observable<GameStateManager::GameStateType> OnExitPhotograph() const { return m_OnExitPhotograph; }
  Observable<PhotographingResult> OnFinishPhotographing() const { return m_OnFinishPhotographing; }
  Observable<Direction2> OnOutOfCameraPartner() const { return m_OnOutOfCameraPartner; }
  Observable<> OnInCameraPartner() const { return m_OnInCameraPartner; }
  Observable<std::pair<float, PATNER_ANIMIDX>> OnFinishAutoMoveStage() const { return m_OnFinishAutoMoveStage; }
  Observable<int> OnSelectNearStage() const { return m_OnSelectNearStage; }
  Observable<Direction2> OnSelectNearCity() const { return m_OnSelectNearCity; }
  Observable<> OnUpdate() const { return m_OnUpdate; }
  // Position and velocity of the strip.
  Observable<std::pair<float, float>> OnUpdateScroll() const;
  // Delay, duration and ease of the avatar's decided moves.
  Observable<Vector3> OnMoveAvatar() const;
  // Only while initialised and not in Photogram.
  Observable<float> OnArrivalScroll() const;
  // Never in the special mode's city.
  Observable<int> OnClickStage() const;
  Observable<> OnPossibleAlbumTransition() const;
  Observable<> OnPhotographFocus() const;
  // The steps of the first-time photo tutorial: the step, and what to complete once the player has read it.
  Observable<std::pair<int, Observer<Unit>>> OnPhotogramStepTutorial() const;

  // ---- Commands (city_controller.cpp)

  void ChangeModeChild();
  // An absent value leaves its switch as it is.
  void SetControl(std::optional<bool> enable_scroll, std::optional<bool> can_touch = {},
                  std::optional<bool> can_click = {}, std::optional<bool> can_raycast = {});
  bool HasControl(ControlFlagType flag) const { return m_ControlFlags[static_cast<size_t>(flag)]; }
  void Scroll(float velocity);
  // Beyond the ring's ends, and allowed to, it warps instead.
  void Scroll(float index, float duration, bool can_out_of_scroll, Ease ease);
  // A fraction turns the ring between two stages.
  void StageWarpTo(float index);
  void SetCityScrollSensitivity(float value);
  void SetCityScrollDecelerationRate(float value);
  void SetCityScrollMovement(ScrollPositionController::MovementType movement);
  void DisableCityScrollSnap();
  void RevertCityScrollSetting();
  // In pairs around a menu that covers the map. Hidden, the stage root draws nothing, and the clips of the whole map
  // are held where they are, so that nothing under the menu asks for frames; restored, they go on from there, as the
  // map's own code and any screen that still covers them leave them.
  void HideStageRoot();
  void RestoreShowStageRoot();
  void ShowObjectInPerspectiveCamera(Ref<SceneObject> obj, std::optional<Types::Posture> local_posture = {});
  void HideStageItemIcon(int stage_order_id, int item_id);
  void ShowStageButtonStar();
  void HideStageButtonStar();
  void SetEventIcon(const OrderedMap<int, EventIcon>* icons);
  void SetEventIcon(const std::map<int, EventIcon>& icons);
  void ClearEventIcon();
  void UpdateNextCitySprite();
  void ShowPrevCityIcon();
  void HidePartner();
  void SetPartnerAnimeDirect(PATNER_ANIMIDX idx);
  void ResetPartnerAnimeDirect();
  void EnableBlur();
  void DisableBlur();
  void ShowStoryDemoObject();
  void HideStoryDemoObject();
  void RevertScrollOnExitExecStoryDemo();
  void InvisibleLandmarkUntilExit(const std::string& id, StateMode mode);
  void RestoreSetting();
  void RestoreCommonSetting();
  void StoreSetting() {}
  void DestroyDebugContentsIfNeed() override;
  void SuspendLandingMode() override;
  void SuspendTakeOffMode() override;
  void TransformMode(StateMode /*mode*/) override {}

  // ---- Routines (city_controller_routines.cpp)

  // Before the view is sent to another stage: a walk under way stops where the partner stands, and tells nothing of
  // its end, so that the stage button, the partner and the map agree on the stage that the view comes to rest on,
  // where the partner walks next.
  void CallOffWalk();

  // Before the first mode, and unless forced, only records the key: start-up loads that partner.
  Task<> SetPartnerAsync(AddressableKeyEnum key, bool replace, bool is_force, std::string instance_name = {},
                         CancellationToken ct = {});
  // Stage order id to the reward items, or to another player.
  Task<> SetInitialRewardIconAsync(OrderedMap<int, std::vector<int32_t>> dict, CancellationToken ct = {});
  Task<> SetInitialUserIconAsync(OrderedMap<int, Data::User::UserInfoOther> dict, CancellationToken ct = {});
  Task<> PlayInitialRewardIconCompleteAsync(int stage_order_id, int item_id, CancellationToken ct = {});

  // ---- Photographs (city_controller_photographs.cpp)

  // Renders a stored photograph again on a map rebuilt from its record; the picture's hash, empty when it cannot.
  Task<std::string> DirectPhotographingAsync(int frame_id, Vector2Int screen, Vector2 area, CancellationToken ct);
  Task<> LimitedPhotographingAsync(std::string limited_id, int frame_id, bool is_other, std::string filename,
                                   bool update_manager, CancellationToken ct);
  Task<> StoryPhotographingAsync(int story_id, bool is_other, std::string filename, int photo_id, bool update_manager,
                                 CancellationToken ct);
  // Frames the shot, writes it as PNG under the data folder and gives the file's hash.
  Task<std::string> WritePhotoTextureAsync(std::string filename_without_extension, std::shared_ptr<Texture> tex,
                                           Vector2 canvas_size, Color bg_color, int frame);
  // The snapshot of the scene into the record of the photograph under way.
  void CollectPhotographTransform();

  // ---- Boot parameters, set by the creator in the frame of creation, and the state the scene reads

  int EffectiveStageCount = 40;
  int BootSelectStage = 0;
  CityControllerMode BootMode = CityControllerMode::Dynamic;
  CityStaticMode BootStaticMode = CityStaticMode::RevertPhotograph;
  std::string BootStaticPhotogramDataPath;
  std::string BootStaticPhotogramTransformDirPath = "Save/Photo";
  std::string BootStaticPhotogramImageDirPath = "Save/PhotoImage";
  bool HasSceneControl = false;
  bool BootShowPrevCityIcon = true;
  Ref<Camera> DefaultUICamera;
  int CityID = 1;
  Define::City::TimeZone TimeZone = Define::City::TimeZone::Day;
  // The scene sets it false for its maps; nothing reads it.
  bool ShowGUI = true;
  bool WaitPhotographEffect = false;
  bool HasExecutingPhotograph = false;

  // In stages; kept by the strip's updates.
  float ScrollPage = 0;
  // From 0; its order id is one more.
  int SelectStage = 0;
  uint32_t CurrentMaxProgressStageOrderID = 0;
  bool CanAutoSnapNearStageInCityMode = true;
  bool CanAutoStalkStagePlan = true;
  bool CanBootStageClearEffect = false;
  bool CanLoopInspectionReward = true;
  // A scroll to a stage takes this much a stage, and at most the other.
  float ScrollTimeOnLastStage = 2.0f;
  float ScrollTimeOnStepStage = 0.25f;

 protected:
  void Awake() override;
  void OnDestroy() override;

  // ---- Modes (city_controller_modes.cpp)
  Task<> OnCity_Enter() override;
  Task<> OnPhotogram_Enter() override;
  Task<> OnAutoStalkMoveStage_Enter() override;
  Task<> OnLandingIn_Enter() override;
  Task<> OnLandingMiddle_Enter() override;
  Task<> OnLandingOut_Enter() override;
  Task<> OnStoryDemo_Enter() override;
  Task<> OnInspectionReward_Enter() override;
  Task<> OnInspectionShowStageButtonStep_Enter() override;
  Task<> OnOpenPhotoMode_Enter() override;

 private:
  // ---- Start-up (city_controller_start_up.cpp)
  Task<> StartUp();
  void FetchChildren();
  void DynamicBoot();
  Task<> StaticBoot();
  void RebuildFromSnapshot(CityTransformData& record, const std::string& prefix);
  uint32_t ProgressBound() const;
  void OnUpdateScrollPosition(float position, float velocity);
  bool PassesArrival(float position) const;
  void OnArrival(float position);
  void OnTapStage(int offset);
  Task<> DecideTappedStage(int target, int offset);
  void DecideStage(int target, int offset);
  void OnPhotogram_Exit();
  void TurnRing(float angle);
  void AttachPhotogramController(Ref<SceneObject> made);

  // ---- Photo mode (city_controller_photogram.cpp)
  void SubscribePhotogramTutorial();
  void SubscribePhotogramReactions();
  void FollowPhotographCamera();
  void OnPhotogramScroll(float position);
  void OnPhotogramTapStage(float stage);
  void ThroughNextPhotographMove();
  void BeforePhotograph();
  void OnPhotogramHappening();
  void OnPhotographed(Vector3 position);
  Task<> PhotographEffectAsync(Vector3 position, int state, int newSecret, CancellationToken ct);
  Task<> ShowPhotographDialogAsync(int state, int newSecret, CancellationToken ct);
  Task<> ShowPhotographTutorialAsync(int state, int newSecret);
  void OnStoreAlbum(const std::string& path, int frameId, const std::string& hash);
  Task<> SharePhotographAsync(std::shared_ptr<Texture> texture, int frameId, Color background);
  void WriteRecordFile(const std::string& file, const CityTransformData& record) const;

  // ---- Routines
  Task<> WaitModeChangeFinishAsync(CancellationToken ct);
  Task<> StalkMoveStageAsync(int target_stage, PATNER_ANIMIDX moved_partner_animation, float aftermath_time,
                             bool use_dash, bool can_warp, bool should_clear_effect, CancellationToken ct);
  void StartStalkMove(int target_stage, PATNER_ANIMIDX moved_partner_animation, float aftermath_time,
                      Callback<> finished = {});
  int PartnerBaseOrderInLayer() const;
  void OnPartnerLoaded(const std::shared_ptr<const Prefab>& prefab, const std::string& instance_name);
  PATNER_ANIMIDX DefaultIdleMotion() const;
  // After a walk to a tapped or scrolled-to stage, how long the partner stands before the stage counts as decided.
  float SelectStageAftermathTime() const;
  static int JorvelClearCount();

  // ---- Modes
  Task<> ShowGuidePopup(CancellationToken ct);
  std::vector<int> InspectionRewardQueue() const;
  void WatchPartnerFrame();

  std::shared_ptr<const CitySetting> m_ControlSetting;
  Ref<Transform> m_StageRoot;
  std::vector<UniqueRotateInfo> m_UniqueRotateRoot;
  Ref<CityCamera> m_LookAt;
  Ref<CityBackGround> m_Background;
  // The happenings and story subjects of this map, when it has any.
  Ref<PhotogramLimitedCamera> m_LimitedCamera;
  Ref<CityStagePointController> m_StagePointCtrl;
  Ref<CityAvatar> m_Avatar;
  Ref<CityHorizontalScroll> m_HorizontalScroll;
  bool m_IsInit = false;
  std::shared_ptr<const CityCommonSetting> m_CommonSetting;
  Subject<int> m_OnDecideStage;
  Subject<Vector3> m_OnPhotographing;
  Subject<GameStateManager::GameStateType> m_OnExitPhotograph;
  Subject<PhotographingResult> m_OnFinishPhotographing;
  Subject<Direction2> m_OnOutOfCameraPartner;
  Subject<> m_OnInCameraPartner;
  Subject<std::pair<float, PATNER_ANIMIDX>> m_OnFinishAutoMoveStage;
  Subject<int> m_OnSelectNearStage;
  Subject<Direction2> m_OnSelectNearCity;
  Observable<> m_OnUpdate;
  Ref<Partner> m_PartnerData;
  std::shared_ptr<CityTransformData> m_CurrentPhotoTransform;
  Ref<PhotogramController> m_PhotogramCtrl;
  std::vector<Ref<PhotogramLimitedObject>> m_LimitedObject;
  Ref<PhotographGenerator> m_Generator;
  // The secret landmarks in frame at the last test of this visit of photo mode.
  std::optional<std::vector<int32_t>> m_PhotogramSecret;
  Subscription m_PhotogramDialogWatch;
  AddressableKeyEnum m_AvatarKey{};
  int m_AutoStalkMoveTargetStageOrderID = 0;
  std::vector<Ref<Renderer>> m_RendererEnableListBeforeHide;
  std::vector<Ref<BillboardBase>> m_BillboardEnableListBeforeHide;
  std::vector<Ref<Animator>> m_HeldAnimators;
  int m_StalkMoveTargetPlan = AUTOSTALK_TARGETPLAN_NONE;
  Ref<SpriteContainer> m_SpriteContainer;
  std::optional<std::array<Ref<CityObject>, 5>> m_Children;
  bool m_DecideStage = false;
  float m_SelectStagePrePhotographMode = -1;
  std::optional<PhotogramFraming> m_ResumedPhotogram;
  bool m_PartnerClickMoving = false;
  float m_CacheScrollValueBeforeStoryDemo = 0;
  std::array<bool, 5> m_ControlFlags{};
  bool m_CanForceFirstUpdateScrollPosition = false;
  bool m_ThroughOncePhotographMove = false;
  bool m_CanArrivalForceMoveOnce = false;
};

}  // namespace jorvel
