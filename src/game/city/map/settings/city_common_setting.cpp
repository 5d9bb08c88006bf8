/*
 * Holds the tuning values that city maps share and turns them into behaviour: camera moves and
 * blur, the partner's motion, icon heights over stage points, and the framing of photographs. Load
 * fills one asset with four sections, each of which lists its stored fields in its own Describe.
 * The section methods are const and keep no running state, so whatever lasts longer, such as a
 * blur material, a tween id or a cancellation token, is held by the caller and passed back in.
 * Timed work is returned as a task, tween or sequence, or is started and left to run.
 */
#include "game/city/map/settings/city_common_setting.h"

#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/scene/time.h"
#include "engine/tween/value_tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "game/city/map/city_controller.h"
#include "game/core/define/jorvel.h"
#include "game/core/scene/component_ex.h"
#include "game/core/util/util.h"
#include "game/core/values/ease_util.h"
#include "game/core/values/random.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {

REGISTER_ASSET(CityCommonSetting);

namespace {

// Waits in whole milliseconds, as the designers' times are meant.
Wait WaitMilliseconds(float seconds) {
  return WaitSeconds(static_cast<float>(Define::Jorvel::ConvertSecondToMillsecond(seconds)) / 1000.0f);
}

void PlayInspectionSe() {
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_033, {.port = Define::Jorvel::Port::SE1});
}

Task<> InspectionMove(Ref<CityController> controller, float orderId, float time, Ease ease, float aftermath,
                      bool playSe, CancellationToken token) {
  // Scroll is only started here; the wait below, of the same length, stands for its arrival.
  // Without a controller the wait and the sound still happen, so a caller's sequence keeps its
  // timing.
  if (controller) controller->Scroll(orderId, time, true, ease);
  co_await WithCancellation(token, [time]() -> Task<> { co_await WaitMilliseconds(time); });
  // Played after the travel time and before the aftermath, so the sound marks the arrival and the
  // pause follows it.
  if (playSe) PlayInspectionSe();
  if (aftermath > 0)
    co_await WithCancellation(token, [aftermath]() -> Task<> { co_await WaitMilliseconds(aftermath); });
}

}  // namespace

// Controller section.

void CityCommonSetting::ControllerSetting::Describe(ComponentFields<ControllerSetting>& f) {
  f("m_CanvasRenderMode", &ControllerSetting::m_CanvasRenderMode);
  f("m_ScalerMatchMode", &ControllerSetting::m_ScalerMatchMode);
  f("m_RaycasterIgnoreGraphics", &ControllerSetting::m_RaycasterIgnoreGraphics);
  f("m_CameraNonLimitedLayerMask", &ControllerSetting::m_CameraNonLimitedLayerMask);
  f("m_CameraRevertPhotogramDepthOffset", &ControllerSetting::m_CameraRevertPhotogramDepthOffset);
  f("m_CameraInspectionMoveToRewardTime", &ControllerSetting::m_CameraInspectionMoveToRewardTime);
  f("m_CameraInspectionMoveToRewardEase", &ControllerSetting::m_CameraInspectionMoveToRewardEase);
  f("m_CameraInspectionMoveToRewardAftermath", &ControllerSetting::m_CameraInspectionMoveToRewardAftermath);
  f("m_CameraInspectionMoveToStageTime", &ControllerSetting::m_CameraInspectionMoveToStageTime);
  f("m_CameraInspectionMoveToStageEase", &ControllerSetting::m_CameraInspectionMoveToStageEase);
  f("m_CameraInspectionMoveFromStageTime", &ControllerSetting::m_CameraInspectionMoveFromStageTime);
  f("m_CameraInspectionMoveFromStageEase", &ControllerSetting::m_CameraInspectionMoveFromStageEase);
  f("m_CameraInspectionMoveToStageAftermath", &ControllerSetting::m_CameraInspectionMoveToStageAftermath);
  f("m_CameraBlurParam", &ControllerSetting::m_CameraBlurParam);
  f("m_CameraBlurTime", &ControllerSetting::m_CameraBlurTime);
  f("m_CameraBlurEase", &ControllerSetting::m_CameraBlurEase);
}

void CityCommonSetting::ControllerSetting::SetupCanvas(Ref<Canvas> canvas, Ref<CanvasScaler> scaler,
                                                       Ref<GraphicRaycaster> raycaster) const {
  // A canvas that stands in the map, as a stage point's number does, keeps its place in the world.
  if (canvas && canvas->renderMode() != RenderMode::World) canvas->SetRenderMode(m_CanvasRenderMode);
  if (scaler) {
    // Set together with the match mode, which only matters when the canvas scales with the screen
    // size.
    scaler->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetScreenMatchMode(m_ScalerMatchMode);
  }
  if (raycaster) raycaster->SetIgnoreReversedGraphics(m_RaycasterIgnoreGraphics);
}

void CityCommonSetting::ControllerSetting::SetupNonLimitedCamera(Ref<Camera> camera) const {
  // The cast keeps the bits of the stored mask: a mask of -1 becomes 0xFFFFFFFF, which lets every
  // layer through.
  if (camera) camera->SetCullingMask(static_cast<uint32_t>(m_CameraNonLimitedLayerMask));
}

Task<> CityCommonSetting::ControllerSetting::MoveToInspectionRewardStageOrderId(Ref<CityController> controller,
                                                                                float orderId, bool hasAftermath,
                                                                                bool playSe,
                                                                                CancellationToken token) const {
  // An aftermath of 0 skips the second wait altogether. The time and ease are passed by value, so
  // the returned task does not refer back to this section.
  return InspectionMove(controller, orderId, m_CameraInspectionMoveToRewardTime, m_CameraInspectionMoveToRewardEase,
                        hasAftermath ? m_CameraInspectionMoveToRewardAftermath : 0, playSe, token);
}

Task<> CityCommonSetting::ControllerSetting::MoveToInspectionStageStageOrderId(Ref<CityController> controller,
                                                                               float orderId, bool hasAftermath,
                                                                               bool playSe,
                                                                               CancellationToken token) const {
  return InspectionMove(controller, orderId, m_CameraInspectionMoveToStageTime, m_CameraInspectionMoveToStageEase,
                        hasAftermath ? m_CameraInspectionMoveToStageAftermath : 0, playSe, token);
}

Task<> CityCommonSetting::ControllerSetting::MoveFromInspectionStageStageOrderId(Ref<CityController> controller,
                                                                                 float orderId, bool playSe,
                                                                                 CancellationToken token) const {
  // The way back from a stage has no aftermath, so the task ends right after the travel time and
  // the optional sound.
  return InspectionMove(controller, orderId, m_CameraInspectionMoveFromStageTime, m_CameraInspectionMoveFromStageEase,
                        0, playSe, token);
}

std::shared_ptr<Material> CityCommonSetting::ControllerSetting::CreateBlur(Ref<Camera> camera) const {
  if (!camera) return nullptr;
  // Cloned because the amount changes over time, and writing it to the standard material would
  // reach every other user of that material. The caller and the camera get the same clone, so the
  // caller's later changes of amount show in the camera's image.
  auto material = Material::Standard(Shader::Blur)->Clone();
  material->amount = 0;
  camera->SetImageEffect(material);
  return material;
}

// Starts from the material's present amount and not from 0, so a blur begun while another is
// fading out goes on without a jump. Runs on one material all write the same amount, so the caller
// should cancel the earlier one through its token first.
void CityCommonSetting::ControllerSetting::BeginBlur(std::shared_ptr<Material> material,
                                                     CancellationToken token) const {
  if (!material) return;
  Detach(BlurAsync(material, material->amount, m_CameraBlurParam, token));
}

// The counterpart of BeginBlur: it eases from whatever amount has been reached down to 0, over the
// same time and with the same ease. The material stays on the camera.
void CityCommonSetting::ControllerSetting::FinishBlur(std::shared_ptr<Material> material,
                                                      CancellationToken token) const {
  if (!material) return;
  Detach(BlurAsync(material, material->amount, 0, token));
}

Task<> CityCommonSetting::ControllerSetting::BlurAsync(std::shared_ptr<Material> material, float begin, float end,
                                                       CancellationToken token) const {
  if (!material) co_return;
  // Copied into locals so that the lambda, which runs over many frames, need not hold this
  // section.
  const float time = m_CameraBlurTime;
  const Ease ease = m_CameraBlurEase;
  co_await WithCancellation(token, [material, begin, end, time, ease]() -> Task<> {
    float elapsed = 0;
    // A time of 0 or less skips the loop, so there is no division by zero and the end amount is
    // set at once.
    while (elapsed < time) {
      material->amount = EaseUtil::Easing(ease, begin, end, std::min(elapsed / time, 1.0f));
      co_await NextFrame();
      elapsed += Time::deltaTime();
    }
    // The loop stops short of the end, so the exact value is written here. With a time of 0.5 and
    // frames of 0.2, the loop draws at 0, 0.4 and 0.8 of the way, and this line finishes the rest.
    material->amount = end;
  });
}

// Partner section.

CityCommonSetting::PartnerSetting::PartnerSetting()
    : m_PartnerCityIdleSelectionWeight(std::make_shared<SelectionWeight>()),
      m_PartnerCitySleepSelectionWeight(std::make_shared<SelectionWeight>()),
      m_PartnerPhotographJumpPositionY(std::make_shared<AnimationCurve>(AnimationCurve{{0, 0}, {1, 1}})),
      m_PartnerPhotographJumpScaleY(std::make_shared<AnimationCurve>(AnimationCurve{{0, 0}, {1, 1}})) {}

void CityCommonSetting::PartnerSetting::Describe(ComponentFields<PartnerSetting>& f) {
  f("m_PartnerRunIntervalMin", &PartnerSetting::m_PartnerRunIntervalMin);
  f("m_SelectStageAftermathTime", &PartnerSetting::m_SelectStageAftermathTime);
  f("m_PartnerStartMoveByPhotogram", &PartnerSetting::m_PartnerStartMoveByPhotogram);
  f("m_PartnerWalkEase", &PartnerSetting::m_PartnerWalkEase);
  f("m_PartnerRunEase", &PartnerSetting::m_PartnerRunEase);
  f("m_PartnerDashEase", &PartnerSetting::m_PartnerDashEase);
  f("m_PartnerWalkTime", &PartnerSetting::m_PartnerWalkTime);
  f("m_PartnerRunTime", &PartnerSetting::m_PartnerRunTime);
  f("m_PartnerDashTime", &PartnerSetting::m_PartnerDashTime);
  f("m_PartnerLandingOutWalkTime", &PartnerSetting::m_PartnerLandingOutWalkTime);
  f("m_PartnerTurnAroundSpeed", &PartnerSetting::m_PartnerTurnAroundSpeed);
  f("m_PartnerPhotographChangeAnimationRange", &PartnerSetting::m_PartnerPhotographChangeAnimationRange);
  f("m_PartnerCitySleepTimeRange", &PartnerSetting::m_PartnerCitySleepTimeRange);
  // The table sits behind a shared pointer, so it is read and written through a pair of functions.
  // The setter makes a new table instead of changing the old one, so a copy of this section that
  // shares the old table keeps its values. The getter needs a non-null pointer, which the
  // constructor provides.
  f(
      "m_PartnerCityIdleSelectionWeight", [](PartnerSetting& s) { return *s.m_PartnerCityIdleSelectionWeight; },
      [](PartnerSetting& s, SelectionWeight w) {
        s.m_PartnerCityIdleSelectionWeight = std::make_shared<SelectionWeight>(std::move(w));
      });
  f(
      "m_PartnerCitySleepSelectionWeight", [](PartnerSetting& s) { return *s.m_PartnerCitySleepSelectionWeight; },
      [](PartnerSetting& s, SelectionWeight w) {
        s.m_PartnerCitySleepSelectionWeight = std::make_shared<SelectionWeight>(std::move(w));
      });
  f("m_PartnerPhotographJumpFrame", &PartnerSetting::m_PartnerPhotographJumpFrame);
  f("m_PartnerPhotographJumpFrameSample", &PartnerSetting::m_PartnerPhotographJumpFrameSample);
  // The two jump curves follow the same rule as the tables above: a stored curve replaces the
  // pointer, and a hop already running keeps the curve it started with.
  f(
      "m_PartnerPhotographJumpPositionY", [](PartnerSetting& s) { return *s.m_PartnerPhotographJumpPositionY; },
      [](PartnerSetting& s, AnimationCurve c) {
        s.m_PartnerPhotographJumpPositionY = std::make_shared<AnimationCurve>(std::move(c));
      });
  f(
      "m_PartnerPhotographJumpScaleY", [](PartnerSetting& s) { return *s.m_PartnerPhotographJumpScaleY; },
      [](PartnerSetting& s, AnimationCurve c) {
        s.m_PartnerPhotographJumpScaleY = std::make_shared<AnimationCurve>(std::move(c));
      });
  f("m_CityPositionY", &PartnerSetting::m_CityPositionY);
  f("m_PhotogramPositionY", &PartnerSetting::m_PhotogramPositionY);
}

// Run and walk times are per unit of range, while a dash takes its whole time over any distance.
// With a range of 3 and a time of 0.4, a run lasts 1.2 and a dash 0.4. The landing flag changes
// walks only.
float CityCommonSetting::PartnerSetting::GetMoveDuration(MoveType moveType, float range, bool isLandingOut) const {
  switch (moveType) {
    case MoveType::Dash: return m_PartnerDashTime;
    case MoveType::Run: return m_PartnerRunTime * range;
    case MoveType::Walk: break;
  }
  return (isLandingOut ? m_PartnerLandingOutWalkTime : m_PartnerWalkTime) * range;
}

Ease CityCommonSetting::PartnerSetting::GetMoveEase(MoveType moveType) const {
  switch (moveType) {
    case MoveType::Run: return m_PartnerRunEase;
    case MoveType::Dash: return m_PartnerDashEase;
    // Walk shares the return below with any value outside the enum, so an unexpected move type is
    // treated as a walk, as in GetMoveDuration.
    case MoveType::Walk: break;
  }
  return m_PartnerWalkEase;
}

Tween CityCommonSetting::PartnerSetting::SetMoveEase(Tween tween, MoveType moveType) const {
  return tween.Ease(GetMoveEase(moveType));
}

CityCommonSetting::PartnerSetting::Anime CityCommonSetting::PartnerSetting::GetDefaultIdleMotionKey() const {
  const SelectionWeight* idle = m_PartnerCityIdleSelectionWeight.get();
  // The first entry in the table's own order, whatever its weight. An empty table gives NONE.
  return idle && !idle->empty() ? idle->begin()->first : Anime::NONE;
}

CityCommonSetting::PartnerSetting::Anime CityCommonSetting::PartnerSetting::GetDefaultSleepMotionKey() const {
  // The default for sleep comes from the idle table. If the sleep table is empty, a sleep draw
  // therefore gives the first idle motion.
  return GetDefaultIdleMotionKey();
}

CityCommonSetting::PartnerSetting::Anime CityCommonSetting::PartnerSetting::GetLotIdleMotionKey() const {
  return GetLotMotionKeyOrDefault(m_PartnerCityIdleSelectionWeight.get(), GetDefaultIdleMotionKey());
}

CityCommonSetting::PartnerSetting::Anime CityCommonSetting::PartnerSetting::GetLotSleepMotionKey() const {
  return GetLotMotionKeyOrDefault(m_PartnerCitySleepSelectionWeight.get(), GetDefaultSleepMotionKey());
}

// Draws the number and leaves the choice to the overload below, which gives the same answer for
// the same draw.
CityCommonSetting::PartnerSetting::Anime CityCommonSetting::PartnerSetting::GetLotMotionKeyOrDefault(
    const SelectionWeight* weights, Anime defaultValue) {
  if (!weights) return defaultValue;
  Types::Random random;
  return GetLotMotionKeyOrDefault(weights, defaultValue, random.value());
}

CityCommonSetting::PartnerSetting::Anime CityCommonSetting::PartnerSetting::GetLotMotionKeyOrDefault(
    const SelectionWeight* weights, Anime defaultValue, float draw) {
  if (!weights) return defaultValue;
  float sum = 0;
  for (const auto& [key, weight] : *weights) sum += weight;
  float total = 0;
  for (const auto& [key, weight] : *weights) {
    // Each weight is turned into its share of the sum, and the shares add up towards 1. Weights of
    // 1 and 3 give steps at 0.25 and 1, so a draw of 0.2 picks the first key and 0.5 the second.
    // Weights must not be negative, or the total would stop rising.
    total += sum == 0 ? 0 : weight / sum;
    if (!(total < draw)) return key;
  }
  // Reached when the table is empty, when all weights are 0 and the draw is above 0, or when
  // rounding leaves the total just below a draw near 1.
  return defaultValue;
}

float CityCommonSetting::PartnerSetting::GetCityChangeAnimationTiming() const {
  Types::Random random;
  return random.Range(m_PartnerCitySleepTimeRange.x, m_PartnerCitySleepTimeRange.y);
}

// Picks the time until the next change of animation while a photograph is being taken. A caller
// may pass its own generator; with null a new one is made for this single draw.
float CityCommonSetting::PartnerSetting::GetPhotographChangeAnimationTiming(float remain, Types::Random* random) const {
  const float x = m_PartnerPhotographChangeAnimationRange.x;
  const float y = m_PartnerPhotographChangeAnimationRange.y;
  // When little time remains, the result is fixed and nothing is drawn. With a range of 1 to 3, a
  // remain of 4 or less gives 2.001, and a remain of 10 gives a random time between 1 and 3.
  if (x + y >= remain) return (x + y) * 0.5f + 0.001f;
  if (random) return random->Range(x, y);
  Types::Random own;
  return own.Range(x, y);
}

float CityCommonSetting::PartnerSetting::JumpDuration() const {
  return m_PartnerPhotographJumpFrameSample == 0 ? 0
                                                 : static_cast<float>(m_PartnerPhotographJumpFrame) /
                                                       static_cast<float>(m_PartnerPhotographJumpFrameSample);
}

void CityCommonSetting::PartnerSetting::ApplyJump(Transform& target, float t01, float defaultPosY,
                                                  float defaultScaleY) const {
  Vector3 position = target.localPosition();
  // The position curve is added to the default height, while the scale curve below multiplies the
  // default scale. If both curves give 0.5, a default height of 2 becomes 2.5 and a default scale
  // of 2 becomes 1. A missing curve counts as t01 itself. Only y is changed, so movement along the
  // other axes is kept.
  position.y = defaultPosY + (m_PartnerPhotographJumpPositionY ? m_PartnerPhotographJumpPositionY->Evaluate(t01) : t01);
  target.SetLocalPosition(position);
  Vector3 scale = target.localScale();
  scale.y = defaultScaleY * (m_PartnerPhotographJumpScaleY ? m_PartnerPhotographJumpScaleY->Evaluate(t01) : t01);
  target.SetLocalScale(scale);
}

// Starts a hop and returns its id, which the caller keeps and passes in next time so that the old
// hop can be stopped. An id of -999 means that there is none to stop.
int32_t CityCommonSetting::PartnerSetting::TweenJumpAnimation(int32_t tweenId, Ref<Transform> target, float defaultPosY,
                                                              float defaultScaleY) const {
  // The old hop is killed first, since two hops would both write the target's height and scale.
  // This happens even when the target is null, in which case the id is handed back unchanged.
  if (tweenId != -999) Tweens::WithId(tweenId).Kill();
  if (!target) return tweenId;
  // The curves are shared with the asset, which outlives the hop.
  const auto self = *this;
  // The tween runs linearly from 0 to 1 because the shape of the hop is in the curves; an ease
  // here would bend them. The target is checked again at each step, as it may be destroyed during
  // the hop.
  Tween hop = TweenValue(target.get(), 0.0f, 1.0f, JumpDuration(), [self, target, defaultPosY, defaultScaleY](float t) {
                if (target) self.ApplyJump(*target, t, defaultPosY, defaultScaleY);
              }).Ease(Ease::Linear);
  // Gives the tween its integer id, which the next line reads, so the order matters. The kill
  // handler then takes the same id out of the register again.
  hop = Types::ComponentEx::SetIntTweenId(hop);
  const int id = *hop.id();
  hop.OnKill([id] { Types::ComponentEx::RemoveTweenId(id); });
  return id;
}

Task<> CityCommonSetting::PartnerSetting::DelayByPartnerMoveInPhotogram(CancellationToken token) const {
  // Copied so that the waiting lambda holds a plain number and not this section.
  const float delay = m_PartnerStartMoveByPhotogram;
  co_await WithCancellation(token, [delay]() -> Task<> { co_await WaitMilliseconds(delay); });
}

void CityCommonSetting::PartnerSetting::SetCityTransform(Ref<Transform> target, float defaultY) const {
  // The goal is worked out from defaultY and not from the present height, so repeated calls aim at
  // the same place. With a city height of 1 and a default of 2, the target moves to 3.
  if (target) target->TweenLocalMoveY(m_CityPositionY + defaultY, 0.25f).Ease(Ease::OutExpo);
}

void CityCommonSetting::PartnerSetting::SetPhotogramTransform(Ref<Transform> target, float defaultY) const {
  if (target) target->TweenLocalMoveY(GetPhotogramTransformY(defaultY), 0.75f).Ease(Ease::Linear);
}

// Stage point section.

void CityCommonSetting::StagePointSetting::Describe(ComponentFields<StagePointSetting>& f) {
  f("m_ItemIconBaseOffsetPositionY", &StagePointSetting::m_ItemIconBaseOffsetPositionY);
  f("m_ItemIconJointRandomUserOffsetPositionY", &StagePointSetting::m_ItemIconJointRandomUserOffsetPositionY);
  f("m_ItemIconEaseOffsetPositionPartnerRange", &StagePointSetting::m_ItemIconEaseOffsetPositionPartnerRange);
  f("m_ComeHerePositionY", &StagePointSetting::m_ComeHerePositionY);
  f("m_OutOfStagesIntervalRatio", &StagePointSetting::m_OutOfStagesIntervalRatio);
}

// Gives the height of a point's icons, raised when the partner stands close enough to cover them.
// The base height depends on whether another player's icon shares the point.
float CityCommonSetting::StagePointSetting::GetOffsetY(bool hasRandomUser, float distancePartner,
                                                       float partnerHeight) const {
  const float base = hasRandomUser ? m_ItemIconJointRandomUserOffsetPositionY : m_ItemIconBaseOffsetPositionY;
  const float range = m_ItemIconEaseOffsetPositionPartnerRange;
  // Applies only when the partner is taller than the base height and nearer than the range. With a
  // distance of 0 or more, a range of 0 never passes this test, so the division below is never by
  // zero.
  if (base < partnerHeight && distancePartner < range) {
    // With a base of 2, a partner height of 5 and a range of 4, the height is 5 at distance 0,
    // about 4.1 at distance 2, and nears 2 as the distance nears 4. It meets the base at the edge
    // of the range, so the icons do not jump there.
    return EaseUtil::InSinus(partnerHeight, base, distancePartner / range);
  }
  return base;
}

// Photograph section.

void CityCommonSetting::PhotographSetting::Describe(ComponentFields<PhotographSetting>& f) {
  f("m_PhotographMainTexSize", &PhotographSetting::m_PhotographMainTexSize);
  f("m_PhotographTexAA", &PhotographSetting::m_PhotographTexAA);
  f("m_FooterFrameInTime", &PhotographSetting::m_FooterFrameInTime);
  f("m_FooterFrameOutTime", &PhotographSetting::m_FooterFrameOutTime);
  f("m_FooterFrameInDelay", &PhotographSetting::m_FooterFrameInDelay);
  f("m_FooterFrameOutDelay", &PhotographSetting::m_FooterFrameOutDelay);
  f("m_FooterFrameInEase", &PhotographSetting::m_FooterFrameInEase);
  f("m_FooterFrameOutEase", &PhotographSetting::m_FooterFrameOutEase);
  f("m_FocusFadeInTime", &PhotographSetting::m_FocusFadeInTime);
  f("m_FocusFadeOutTime", &PhotographSetting::m_FocusFadeOutTime);
  f("m_FocusFadeInDelay", &PhotographSetting::m_FocusFadeInDelay);
  f("m_FocusFadeOutDelay", &PhotographSetting::m_FocusFadeOutDelay);
  f("m_FocusFadeInEase", &PhotographSetting::m_FocusFadeInEase);
  f("m_FocusFadeOutEase", &PhotographSetting::m_FocusFadeOutEase);
  f("m_FocusFrameOutSize", &PhotographSetting::m_FocusFrameOutSize);
  f("m_FocusFrameInTime", &PhotographSetting::m_FocusFrameInTime);
  f("m_FocusFrameOutTime", &PhotographSetting::m_FocusFrameOutTime);
  f("m_FocusFrameInDelay", &PhotographSetting::m_FocusFrameInDelay);
  f("m_FocusFrameOutDelay", &PhotographSetting::m_FocusFrameOutDelay);
  f("m_FocusFrameInEase", &PhotographSetting::m_FocusFrameInEase);
  f("m_FocusFrameOutEase", &PhotographSetting::m_FocusFrameOutEase);
}

namespace {

Sequence FooterMove(Ref<Transform> rect, float moveY, float time, Ease ease, float delay) {
  Sequence sequence(rect.get());
  // The move is relative: moveY is a distance from where the footer stands, not a goal. A null
  // rect gives an empty sequence, which the caller can handle like any other.
  if (rect) sequence.Append(rect->TweenLocalMoveY(moveY, time).Relative().Ease(ease).Delay(delay));
  return sequence;
}

// Fades all targets side by side. Joined tweens start together and each has the same delay, so
// with a delay of 0.1 and a time of 0.3 the whole takes 0.4, however many targets there are. Null
// targets are skipped.
template <class T>
Sequence FadeAll(const std::vector<Ref<T>>& targets, float alpha, float time, Ease ease, float delay) {
  Sequence sequence(nullptr);
  for (const Ref<T>& target : targets) {
    if (target) sequence.Join(target->TweenFade(alpha, time).Ease(ease).Delay(delay));
  }
  return sequence;
}

}  // namespace

Sequence CityCommonSetting::PhotographSetting::FrameInFooter(Ref<Transform> rect, float moveY) const {
  return FooterMove(rect, moveY, m_FooterFrameInTime, m_FooterFrameInEase, m_FooterFrameInDelay);
}

// The sign of moveY is not turned round here. To bring the footer back to where it was, the caller
// passes the opposite of the distance given to FrameInFooter.
Sequence CityCommonSetting::PhotographSetting::FrameOutFooter(Ref<Transform> rect, float moveY) const {
  return FooterMove(rect, moveY, m_FooterFrameOutTime, m_FooterFrameOutEase, m_FooterFrameOutDelay);
}

Sequence CityCommonSetting::PhotographSetting::FadeInFocusGroup(const std::vector<Ref<CanvasGroup>>& groups) const {
  return FadeAll(groups, 1, m_FocusFadeInTime, m_FocusFadeInEase, m_FocusFadeInDelay);
}

Sequence CityCommonSetting::PhotographSetting::FadeOutFocusGroup(const std::vector<Ref<CanvasGroup>>& groups) const {
  return FadeAll(groups, 0, m_FocusFadeOutTime, m_FocusFadeOutEase, m_FocusFadeOutDelay);
}

// Uses the same time, ease and delay as the canvas groups, so graphics and groups started together
// fade in step.
Sequence CityCommonSetting::PhotographSetting::FadeInFocusGraphic(const std::vector<Ref<Graphic>>& graphics) const {
  return FadeAll(graphics, 1, m_FocusFadeInTime, m_FocusFadeInEase, m_FocusFadeInDelay);
}

Sequence CityCommonSetting::PhotographSetting::FadeOutFocusGraphic(const std::vector<Ref<Graphic>>& graphics) const {
  return FadeAll(graphics, 0, m_FocusFadeOutTime, m_FocusFadeOutEase, m_FocusFadeOutDelay);
}

// The caller chooses the size to close in on, while the size to open out to is fixed in the
// settings. A null rect gives an empty tween.
Tween CityCommonSetting::PhotographSetting::FrameInFocus(Ref<Transform> rect, Vector2 size) const {
  if (!rect) return {};
  return rect->TweenSizeDelta(size, m_FocusFrameInTime).Ease(m_FocusFrameInEase).Delay(m_FocusFrameInDelay);
}

Tween CityCommonSetting::PhotographSetting::FrameOutFocus(Ref<Transform> rect) const {
  if (!rect) return {};
  return rect->TweenSizeDelta(m_FocusFrameOutSize, m_FocusFrameOutTime)
      .Ease(m_FocusFrameOutEase)
      .Delay(m_FocusFrameOutDelay);
}

// Puts the frame at once at the size where FrameOutFocus would end, so that a following
// FrameInFocus starts from the same size either way.
void CityCommonSetting::PhotographSetting::FrameOutFocusImmediate(Ref<Transform> rect) const {
  if (rect) rect->SetSizeDelta(m_FocusFrameOutSize);
}

std::shared_ptr<RenderTexture> CityCommonSetting::PhotographSetting::GeneratePhotographRenderTexture(
    Vector2Int size) const {
  return std::make_shared<RenderTexture>(size.x, size.y);
}

// Takes the stored size unless the shorter side of the view is smaller, and then a square of that
// side. With a stored size of 1024 by 1024, a view of 1920 by 800 gives 800 by 800, and one of
// 1920 by 1080 gives the stored size.
Vector2Int CityCommonSetting::PhotographSetting::GeneratePhotographTextureSize(int viewWidth, int viewHeight) const {
  const int side = std::min(viewWidth, viewHeight);
  if (side < std::min(m_PhotographMainTexSize.x, m_PhotographMainTexSize.y)) return {side, side};
  return m_PhotographMainTexSize;
}

// Brings a photograph taken at a smaller size to the stored one. A null texture comes back as
// null.
Task<std::shared_ptr<Texture>> CityCommonSetting::PhotographSetting::AdjustPhotographMainTextureSizeIfNeeds(
    std::shared_ptr<Texture> texture, CancellationToken token) const {
  if (!texture) co_return texture;
  const int mainSide = std::min(m_PhotographMainTexSize.x, m_PhotographMainTexSize.y);
  // Only the shorter sides are compared. With a stored size of 1024 by 1024, a texture of 2000 by
  // 1024 is returned as it is, while one of 800 by 800 goes on to be resized.
  if (std::min(texture->width(), texture->height()) == mainSide) co_return texture;
  co_return co_await Util::ResizeTexture2D(std::move(texture), m_PhotographMainTexSize, token);
}

void CityCommonSetting::PhotographSetting::SetupTextureSize(const std::function<void(Vector2Int)>& callback) const {
  // The callback runs before this method returns, and an empty one is ignored.
  if (callback) callback(m_PhotographMainTexSize);
}

// The asset.

void CityCommonSetting::Describe(ComponentFields<CityCommonSetting>& f) {
  f("m_Setting", &CityCommonSetting::m_Setting);
  f("m_Partner", &CityCommonSetting::m_Partner);
  f("m_StagePoint", &CityCommonSetting::m_StagePoint);
  f("m_Photograph", &CityCommonSetting::m_Photograph);
}

std::shared_ptr<CityCommonSetting> CityCommonSetting::Load(const Value& stored, AssetSource& assets) {
  auto setting = std::make_shared<CityCommonSetting>();
  FieldContext context{assets};
  ReadField(*setting, stored, context);
  return setting;
}

}  // namespace jorvel
