// The designer values that every city map shares, in the asset City_CommonSetting. Each map part loads it through
// the asset cache and keeps its own section: the controller the whole asset, the avatar `Partner`, the stage points
// `StagePoint`, photo mode `Photograph`. A section is handed out by reference; a holder that must change it clones it.
#pragma once

#include <functional>
#include <memory>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/prefab/asset.h"
#include "engine/scene/ref.h"
#include "engine/tween/curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "game/core/containers/serializable_dictionary.h"
#include "game/core/define/anime.h"

namespace jorvel {

template <class T>
class ComponentFields;
class Camera;
class CanvasGroup;
class CityController;
class Graphic;
class Material;
class RenderTexture;
class Texture;
class Transform;

namespace Types {
class Random;
}

class CityCommonSetting : public Asset {
 public:
  static constexpr std::string_view kKind = "city_common_setting";

  // The map controller's canvases and cameras, the inspection camera moves and the optional blur.
  class ControllerSetting {
   public:
    // Every ordinary map camera sees layers 0, 1, 2, 4, 8, 9, 10 and 11; the stage points and the avatar stand on
    // WithOutStoryDemo, which a prefab adds when a camera must show them.
    static constexpr int32_t kDefaultNonLimitedLayerMask = 3863;

    ControllerSetting Clone() const { return *this; }

    void SetupCanvas(Ref<Canvas> canvas, Ref<CanvasScaler> scaler, Ref<GraphicRaycaster> raycaster) const;
    void SetupNonLimitedCamera(Ref<Camera> camera) const;

    // Scroll the map to a stage (index, a float), wait the move's time, chime, then pause when asked.
    Task<> MoveToInspectionRewardStageOrderId(Ref<CityController> controller, float orderId, bool hasAftermath,
                                              bool playSe, CancellationToken token) const;
    Task<> MoveToInspectionStageStageOrderId(Ref<CityController> controller, float orderId, bool hasAftermath,
                                             bool playSe, CancellationToken token) const;
    Task<> MoveFromInspectionStageStageOrderId(Ref<CityController> controller, float orderId, bool playSe,
                                               CancellationToken token) const;

    // The blur is a level on a material that the camera's image effect uses.
    std::shared_ptr<Material> CreateBlur(Ref<Camera> camera) const;
    void BeginBlur(std::shared_ptr<Material> material, CancellationToken token) const;
    void FinishBlur(std::shared_ptr<Material> material, CancellationToken token) const;
    Task<> BlurAsync(std::shared_ptr<Material> material, float begin, float end, CancellationToken token) const;

    int32_t CameraRevertPhotogramDepthOffset() const { return m_CameraRevertPhotogramDepthOffset; }
    float CameraInspectionMoveToStageTime() const { return m_CameraInspectionMoveToStageTime; }
    Ease CameraInspectionMoveToStageEase() const { return m_CameraInspectionMoveToStageEase; }

    static void Describe(ComponentFields<ControllerSetting>& f);

    RenderMode m_CanvasRenderMode = RenderMode::Camera;
    CanvasScaler::ScreenMatchMode m_ScalerMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
    bool m_RaycasterIgnoreGraphics = true;
    int32_t m_CameraNonLimitedLayerMask = kDefaultNonLimitedLayerMask;
    int32_t m_CameraRevertPhotogramDepthOffset = -10;
    float m_CameraInspectionMoveToRewardTime = 0.5f;
    Ease m_CameraInspectionMoveToRewardEase = Ease::OutSine;
    float m_CameraInspectionMoveToRewardAftermath = 1;
    float m_CameraInspectionMoveToStageTime = 0.5f;
    Ease m_CameraInspectionMoveToStageEase = Ease::OutSine;
    float m_CameraInspectionMoveFromStageTime = 0.5f;
    Ease m_CameraInspectionMoveFromStageEase = Ease::OutSine;
    float m_CameraInspectionMoveToStageAftermath = 1;
    std::string m_CameraBlurShaderName = "VQ/2D/Blur";
    float m_CameraBlurParam = 50;
    float m_CameraBlurTime = 0.5f;
    Ease m_CameraBlurEase = Ease::OutQuad;
  };

  // How the partner avatar moves, turns, idles, sleeps, poses and hops on the map.
  class PartnerSetting {
   public:
    using Anime = Define::Anime::PATNER_ANIMIDX;
    // Motion to weight, in the designer's order. The weights need not add up to 1.
    using SelectionWeight = SerializableDictionary<Anime, float>;
    enum class MoveType : int32_t { Walk, Run, Dash };

    PartnerSetting();

    // The weight maps and the curves are shared with the copy.
    PartnerSetting Clone() const { return *this; }

    float SelectStageAftermathTime() const { return m_SelectStageAftermathTime; }
    int32_t RunIntervalMin() const { return m_PartnerRunIntervalMin; }
    float TurnAroundSpeed() const { return m_PartnerTurnAroundSpeed; }

    // Walks go at their landing pace while the avatar comes in from the airport.
    float GetMoveDuration(MoveType moveType, float range, bool isLandingOut) const;
    Ease GetMoveEase(MoveType moveType) const;
    Tween SetMoveEase(Tween tween, MoveType moveType) const;

    Anime GetDefaultIdleMotionKey() const;
    // The first idle motion, as the designers' asset expects.
    Anime GetDefaultSleepMotionKey() const;
    Anime GetLotIdleMotionKey() const;
    Anime GetLotSleepMotionKey() const;
    // A weighted draw; the default when nothing qualifies.
    static Anime GetLotMotionKeyOrDefault(const SelectionWeight* weights, Anime defaultValue);
    // The same with the draw given, from 0 to 1.00001.
    static Anime GetLotMotionKeyOrDefault(const SelectionWeight* weights, Anime defaultValue, float draw);

    float GetCityChangeAnimationTiming() const;
    // The time to the next photo pose; `random` may be null.
    float GetPhotographChangeAnimationTiming(float remain, Types::Random* random) const;

    // The photo hop on `target`: kills the tween under `tweenId` and returns the new hop's id.
    int32_t TweenJumpAnimation(int32_t tweenId, Ref<Transform> target, float defaultPosY, float defaultScaleY) const;
    // The hop's pose at a time from 0 to 1.
    void ApplyJump(Transform& target, float t01, float defaultPosY, float defaultScaleY) const;

    Task<> DelayByPartnerMoveInPhotogram(CancellationToken token) const;
    void SetCityTransform(Ref<Transform> target, float defaultY) const;
    void SetPhotogramTransform(Ref<Transform> target, float defaultY) const;
    float GetPhotogramTransformY(float defaultY) const { return m_PhotogramPositionY + defaultY; }
    float JumpDuration() const;

    static void Describe(ComponentFields<PartnerSetting>& f);

    int32_t m_PartnerRunIntervalMin = 5;
    float m_SelectStageAftermathTime = 0.25f;
    float m_PartnerStartMoveByPhotogram = 0.1f;
    Ease m_PartnerWalkEase = Ease::Linear;
    Ease m_PartnerRunEase = Ease::Linear;
    Ease m_PartnerDashEase = Ease::Linear;
    float m_PartnerWalkTime = 0.5f;
    float m_PartnerRunTime = 0.25f;
    float m_PartnerDashTime = 1.0f;
    float m_PartnerLandingOutWalkTime = 0.2f;
    float m_PartnerTurnAroundSpeed = 0.17f;
    Vector2 m_PartnerPhotographChangeAnimationRange{5, 10};
    Vector2 m_PartnerCitySleepTimeRange{5, 10};
    std::shared_ptr<SelectionWeight> m_PartnerCityIdleSelectionWeight;
    std::shared_ptr<SelectionWeight> m_PartnerCitySleepSelectionWeight;
    int32_t m_PartnerPhotographJumpFrame = 30;
    int32_t m_PartnerPhotographJumpFrameSample = 60;
    std::shared_ptr<AnimationCurve> m_PartnerPhotographJumpPositionY;
    std::shared_ptr<AnimationCurve> m_PartnerPhotographJumpScaleY;
    float m_CityPositionY = 0;
    float m_PhotogramPositionY = -1;
  };

  // The heights of the icons over the stage points and of the come-here marker.
  class StagePointSetting {
   public:
    StagePointSetting Clone() const { return *this; }

    float ComeHerePositionY() const { return m_ComeHerePositionY; }
    // The icon rises towards the partner's height when the partner stands below it.
    float GetOffsetY(bool hasRandomUser, float distancePartner, float partnerHeight) const;
    float ConvertOutofStageInterval(float baseInterval) const { return m_OutOfStagesIntervalRatio * baseInterval; }

    static void Describe(ComponentFields<StagePointSetting>& f);

    float m_ItemIconBaseOffsetPositionY = 3;
    float m_ItemIconJointRandomUserOffsetPositionY = 7;
    float m_ItemIconEaseOffsetPositionPartnerRange = 1;
    float m_ComeHerePositionY = -1;
    float m_OutOfStagesIntervalRatio = 0.75f;
  };

  // The photographs' textures and photo mode's tweens.
  class PhotographSetting {
   public:
    PhotographSetting Clone() const { return *this; }

    Sequence FrameInFooter(Ref<Transform> rect, float moveY) const;
    Sequence FrameOutFooter(Ref<Transform> rect, float moveY) const;
    Sequence FadeInFocusGroup(const std::vector<Ref<CanvasGroup>>& groups) const;
    Sequence FadeOutFocusGroup(const std::vector<Ref<CanvasGroup>>& groups) const;
    Sequence FadeInFocusGraphic(const std::vector<Ref<Graphic>>& graphics) const;
    Sequence FadeOutFocusGraphic(const std::vector<Ref<Graphic>>& graphics) const;
    Tween FrameInFocus(Ref<Transform> rect, Vector2 size) const;
    Tween FrameOutFocus(Ref<Transform> rect) const;
    void FrameOutFocusImmediate(Ref<Transform> rect) const;

    std::shared_ptr<RenderTexture> GeneratePhotographRenderTexture(Vector2Int size) const;
    std::shared_ptr<RenderTexture> GeneratePhotographRenderTexture() const {
      return GeneratePhotographRenderTexture(m_PhotographMainTexSize);
    }
    // The size of the texture that a view of that size is photographed into: a square of the smaller side below the
    // main size, else the main size.
    Vector2Int GeneratePhotographTextureSize(int viewWidth, int viewHeight) const;
    // Resampled to the main size unless its smaller side already matches; the texture given is then released.
    Task<std::shared_ptr<Texture>> AdjustPhotographMainTextureSizeIfNeeds(std::shared_ptr<Texture> texture,
                                                                          CancellationToken token) const;
    void SetupTextureSize(const std::function<void(Vector2Int)>& callback) const;

    static void Describe(ComponentFields<PhotographSetting>& f);

    Vector2Int m_PhotographMainTexSize{512, 512};
    int32_t m_PhotographTexAA = 1;
    float m_FooterFrameInTime = 1, m_FooterFrameOutTime = 1;
    float m_FooterFrameInDelay = 0, m_FooterFrameOutDelay = 0;
    Ease m_FooterFrameInEase = Ease::OutQuad, m_FooterFrameOutEase = Ease::OutQuad;
    float m_FocusFadeInTime = 0.25f, m_FocusFadeOutTime = 0.25f;
    float m_FocusFadeInDelay = 0, m_FocusFadeOutDelay = 0;
    Ease m_FocusFadeInEase = Ease::OutQuad, m_FocusFadeOutEase = Ease::OutQuad;
    Vector2 m_FocusFrameOutSize{1300, 1300};
    float m_FocusFrameInTime = 1, m_FocusFrameOutTime = 1;
    float m_FocusFrameInDelay = 0, m_FocusFrameOutDelay = 0;
    Ease m_FocusFrameInEase = Ease::OutQuad, m_FocusFrameOutEase = Ease::OutQuad;
  };

  static std::shared_ptr<CityCommonSetting> Load(const Value& stored, AssetSource& assets);
  static void Describe(ComponentFields<CityCommonSetting>& f);

  const ControllerSetting& Setting() const { return m_Setting; }
  const PartnerSetting& Partner() const { return m_Partner; }
  const StagePointSetting& StagePoint() const { return m_StagePoint; }
  const PhotographSetting& Photograph() const { return m_Photograph; }

  ControllerSetting m_Setting;
  PartnerSetting m_Partner;
  StagePointSetting m_StagePoint;
  PhotographSetting m_Photograph;
};

}  // namespace jorvel
