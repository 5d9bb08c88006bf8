/*
 * Frames the city map for each mode and turns touches into taps on colliders. Awake finds the eye
 * and the view volume and measures the screen, then StartUp waits for the settings flag before it
 * switches to City. The enter method of City or Photogram applies the camera, volume and transform
 * settings, and then starts a picking routine that lasts as long as the mode's state. That routine
 * feeds presses and releases to OnPress and OnRelease, which share the touch count, the press
 * position and the collider first hit. CityCameraRaycastEventListener passes the resulting calls
 * on as streams and prefab events.
 */
#include "game/city/map/camera/city_camera.h"

#include "engine/async/timeless_wait.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "game/assets/keys/layer_names.h"
#include "game/assets/keys/tag_names.h"
#include "game/city/map/billboard/pyramid_collider.h"
#include "game/city/map/camera/raycast_listener.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/text/string_utils.h"

namespace jorvel {

REGISTER_COMPONENT(CityCamera);

namespace {

// The screens that the framing is fitted between: a tall phone (1125:2436) gives 0, a tablet (3:4) gives 1.
constexpr float kTallestAspect = 1125.0f / 2436.0f;
constexpr float kAspectSpan = 3.0f / 4.0f - kTallestAspect;
// The photo-mode framing's orthographic size, for the photo camera's own copy.
constexpr float kPhotogramOrthographicSize = 30;
constexpr float kPhotogramTransformRatio = 0.8f;
// The depth of the view volume. The settings size its base for this depth: in the city its sides are those of the
// 70-degree view, in photo mode those of the viewfinder's frame. The eye itself sees much further.
constexpr float kViewVolumeDistance = 100;

}  // namespace

void CityCamera::Describe(ComponentFields<CityCamera>& f) {
  f("m_Setting", &CityCamera::m_Setting);
  f("CanRaycastNotify", &CityCamera::CanRaycastNotify);
}

// A 1080 by 1920 screen gives (0.5625 - 0.4618) / 0.2882, about 0.35. The result is not clamped:
// screens narrower than the tall phone go below 0 and those wider than 3:4 go above 1. A height of
// zero counts as a tablet.
float CityCamera::AspectRatioOf(float width, float height) {
  return height == 0 ? 1 : (width / height - kTallestAspect) / kAspectSpan;
}

uint32_t CityCamera::RaycastLayerMask() {
  uint32_t mask = 0;
  // Starts at 1, so a layer with the value 0 is not considered. A layer whose mask is not positive
  // adds nothing.
  for (int value = 1; value <= static_cast<int>(LayerNameEnum::UI3D); ++value) {
    const auto layer = static_cast<LayerNameEnum>(value);
    if (layer == LayerNameEnum::UI || layer == LayerNameEnum::LimitedPhotograph ||
        layer == LayerNameEnum::IgnoreRaycast) {
      continue;
    }
    const int32_t bits = LayerNameHelper::GetLayerMask(layer);
    if (bits > 0) mask |= static_cast<uint32_t>(bits);
  }
  return mask;
}

void CityCamera::Awake() {
  CityObject::Awake();
  m_Eye = GetComponent<Camera>();
  m_Collider = GetComponent<PyramidCollider>();
  // The enter methods hand this collider to the settings, so a camera without one is given one
  // here.
  if (!m_Collider) m_Collider = sceneObject().AddComponent<PyramidCollider>();
  // A body, so that the scenery's trigger boxes (the landmarks', the happenings', the partner's) notice it.
  m_Collider->SetBody(true);
  // Two measures of the same screen: the plain width / height, and the blend factor between the
  // phone and tablet framings. Both are taken once, here.
  m_AspectValue = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  m_AspectRatio = AspectRatioOf(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  OnStateExit().Subscribe(this, [this](const StateChange& change) {
    if (change.first == StateMode::City || change.first == StateMode::Photogram) {
      m_TouchCount = 0;
      // Makes the next photo-mode entry wait for a fresh zoom rather than reuse this stay's.
      m_PinchValueInState01 = PINCH_ERROR;
    }
  });
  StartTask(destroyToken(), [this] { return StartUp(); });
}

Task<> CityCamera::StartUp() {
  if (m_Eye) m_Eye->sceneObject().SetTag(TagNameHelper::GetTagName(TagNameEnum::MainCamera));
  if (m_Collider) m_Collider->SetIsTrigger(true);
  // Entering City applies m_Setting, so the first switch is held back until this flag is up.
  co_await WaitUntil([this] { return IsRestoredSetting; });
  SetCanChangeMode(true);
  ChangeMode(StateMode::City, false);
}

void CityCamera::OnUpdate(Vector2 velocity) {
  if (velocity.y == 0) return;
  Vector3 position = transform().localPosition();
  position.y += velocity.y;
  transform().SetLocalPosition(position);
}

// The first value after a reset is only stored, which releases the wait in OnPhotogram_Enter;
// later ones move the camera at once. With 0.3 and then 0.5, the entry eases to 0.3 and 0.5 is
// applied directly. The stored value stays 0.3.
void CityCamera::OnUpdatePhotogramPinch(float value01) {
  if (m_PinchValueInState01 == PINCH_ERROR) {
    m_PinchValueInState01 = value01;
    return;
  }
  m_Setting.ApplyPhotogramPinch(&transform(), Clamp01(value01), m_AspectRatio);
}

void CityCamera::AdjustPhotogramPositionPhotograph() {
  m_Setting.AdjustPhotogramVerticalScrollArea(&transform(), m_AspectRatio);
}

void CityCamera::SetCullingFlag(LayerNameEnum layer, bool flag) {
  if (!m_Eye) return;
  const int32_t bits = LayerNameHelper::GetLayerMask(layer);
  if (bits <= 0) return;
  const uint32_t mask = m_Eye->cullingMask();
  // Touches the bits of this layer alone: with mask 0111 and bits 0010, switching off gives 0101.
  m_Eye->SetCullingMask(flag ? mask | static_cast<uint32_t>(bits) : mask & ~static_cast<uint32_t>(bits));
}

OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>> CityCamera::GetTransformData(
    std::string_view root) const {
  OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>> result;
  const std::string key = GetRelativeHierarchyName(&transform(), root);
  // An object without a usable name under the root has no key to be stored by, so the result stays
  // empty.
  if (StringUtils::CheckBlankString(key)) return result;
  auto entry = std::make_shared<CityTransformData::TransformData>();
  entry->LocalPosition = transform().localPosition();
  entry->LocalEularAngles = transform().localEulerAngles();
  entry->LocalScale = transform().localScale();
  result[key] = entry;
  return result;
}

// Poses the camera for a mode without entering it: no picking starts, the view volume is left as
// it is, and the zoom is the fixed 0.8 instead of the player's pinch.
void CityCamera::TransformMode(StateMode mode) {
  if (mode == StateMode::Photogram) {
    m_Setting.ApplyPhotogramCamera(m_Eye);
    Detach(m_Setting.ApplyPhotogramTransform(&transform(), m_AspectRatio, kPhotogramTransformRatio), this);
    // Set after ApplyPhotogramCamera, so that this size has the last word.
    if (m_Eye) m_Eye->SetOrthographicSize(kPhotogramOrthographicSize);
  } else if (mode == StateMode::City) {
    m_Setting.ApplyCityCamera(m_Eye);
    Detach(m_Setting.ApplyCityTransform(&transform(), true), this);
  }
}

void CityCamera::OnCity_Exit() {
  m_TouchCount = 0;
  m_PinchValueInState01 = PINCH_ERROR;
}

void CityCamera::OnPhotogram_Exit() { OnCity_Exit(); }

void CityCamera::SuspendLandingMode() {
  CityObject::SuspendLandingMode();
  Detach(m_Setting.ApplyCityTransform(&transform(), true), this);
}

// Modes.

Task<> CityCamera::OnCity_Enter() {
  m_Setting.ApplyCityCamera(m_Eye);
  // The camera keeps its place only if it is stable and comes from City or AutoStalkMoveStage.
  // Coming back from Photogram, for one, it gets the city's volume and transform again.
  if (!IsStability() || (PrevMode() != StateMode::City && PrevMode() != StateMode::AutoStalkMoveStage)) {
    m_Setting.ApplyCityCollider(m_Collider, m_AspectRatio, m_AspectValue, kViewVolumeDistance);
    co_await m_Setting.ApplyCityTransform(&transform(), false, destroyToken());
  }
  StartPicking({.slop = kCityTapSlop, .isPhotogram = false});
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

Task<> CityCamera::OnPhotogram_Enter() {
  // Without this wait the unknown zoom of -1 would be clamped to 0 and the camera would ease to
  // the wrong framing.
  co_await WaitWhile([this] { return m_PinchValueInState01 == PINCH_ERROR; });
  m_Setting.ApplyPhotogramCamera(m_Eye);
  m_Setting.ApplyPhotogramCollider(m_Collider, m_AspectRatio, kViewVolumeDistance);
  // The exchange empties m_ResumedPhotogramHeight as it is read, so a later entry falls back to
  // the setting's height.
  co_await m_Setting.ApplyPhotogramTransform(&transform(), m_AspectRatio, Clamp01(m_PinchValueInState01),
                                             destroyToken(), std::exchange(m_ResumedPhotogramHeight, std::nullopt));
  AdjustPhotogramPositionPhotograph();
  // Picking begins after the ease has finished, so taps made while the camera is still travelling
  // are not picked.
  StartPicking({.slop = kPhotogramTapSlop, .isPhotogram = true});
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

Task<> CityCamera::OnLandingIn_Enter() {
  m_Setting.ApplyLandingInTransform(&transform());
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

Task<> CityCamera::OnLandingMiddle_Enter() {
  // Not awaited: the mode counts as stable without waiting for the transform to be done.
  Detach(m_Setting.ApplyCityTransform(&transform(), true), this);
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

// Tap picking.

void CityCamera::StartPicking(Picking picking) {
  const Routine routine = StartRoutine([this, picking]() -> Task<> {
    while (true) {
      // Gives up the frame on every pass. With a finger held down the wait below has nothing to
      // wait for, and this line keeps it to one pick per frame.
      co_await NextFrame(Phase::PreUpdate);
      // Without a finger there is nothing to pick, and a finger comes with a frame of its own.
      co_await WaitUntilTimeless([] { return !Input::Get().touches().empty(); }, Phase::PreUpdate);
      PickFrame(picking);
    }
  });
  // A press that the picking saw begin and will not see end is forgotten with it.
  StateDisposable() += Subscription::OnDispose([this, routine] {
    routine.Stop();
    ClearTap();
    m_TouchCount = 0;
    m_IsHittingRaycast = false;
  });
}

void CityCamera::PickFrame(const Picking& picking) {
  const std::span<const Touch> touches = Input::Get().touches();
  if (touches.empty()) return;
  const Touch& touch = touches.front();
  if (touch.phase == TouchPhase::Began) {
    OnPress(picking, touch.position);
  } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
    OnRelease(picking, touch.position);
  } else if (m_TouchPosition && glm::distance(*m_TouchPosition, touch.position) > picking.slop) {
    // Measured from where the press began. With a slop of 10, a press at (100, 100) survives a
    // move to (106, 108) but not to (107, 108). Coming back does not revive it, since the release
    // needs this position.
    m_TouchPosition.reset();
  }
  // A second finger cancels the tap; its own press counts as one more.
  for (size_t i = 1; i < touches.size(); ++i) {
    if (touches[i].phase == TouchPhase::Began) OnPress(picking, touches[i].position);
  }
}

Ref<Collider> CityCamera::Cast(Vector2 screenPoint) const {
  if (!m_Eye) return nullptr;
  // The ray is as long as the camera's local distance from z = 0: at z = -60 it reaches 60 units.
  const auto hit = Physics::Get().Raycast(m_Eye->ScreenPointToRay(screenPoint), std::abs(transform().localPosition().z),
                                          RaycastLayerMask());
  return hit ? hit->collider : nullptr;
}

void CityCamera::ClearTap() {
  m_TouchPosition.reset();
  m_RaycastHitObject = nullptr;
}

// A press while another is counted cancels the tap. In the city the count then stands until the
// first finger's release, so further presses are ignored too. Photo mode resets it to 0, after a
// miss as well, so the next press can begin a new tap.
void CityCamera::OnPress(const Picking& picking, Vector2 position) {
  const bool second = m_TouchCount > 0;
  m_TouchCount += 1;
  if (second) {
    ClearTap();
    if (picking.isPhotogram) m_TouchCount = 0;
    return;
  }
  const Ref<Collider> hit = Cast(position);
  if (!hit) {
    ClearTap();
    m_IsHittingRaycast = false;
    if (picking.isPhotogram) m_TouchCount = 0;
    return;
  }
  m_TouchPosition = position;
  m_RaycastHitObject = hit;
  m_IsHittingRaycast = true;
  if (!CanRaycastNotify) return;
  // A listener may hear this without a matching exit, as when the finger wanders off or a second
  // one lands.
  if (auto* listener = hit->sceneObject().FindInterface<Types::IRaycastListner>()) listener->OnRaycastEnter(this);
}

// Reports nothing if the tap was cancelled. A release on the collider first hit sends that
// collider; otherwise the city sends null, while photo mode does so only if the release hits
// nothing and stays silent over another collider.
void CityCamera::OnRelease(const Picking& picking, Vector2 position) {
  m_TouchCount = 0;
  if (m_TouchPosition) {
    const Ref<Collider> began = m_RaycastHitObject;
    const Ref<Collider> hit = Cast(position);
    if (hit && hit == began) {
      if (CanRaycastNotify) {
        if (auto* listener = hit->sceneObject().FindInterface<Types::IRaycastListner>()) {
          listener->OnRaycastExit(this);
        }
        m_OnFinishHitRaycast.OnNext(hit);
      }
    } else if (CanRaycastNotify && (!picking.isPhotogram || !hit)) {
      m_OnFinishHitRaycast.OnNext(nullptr);
    }
  }
  ClearTap();
  m_IsHittingRaycast = false;
}

// The listener.

REGISTER_COMPONENT(CityCameraRaycastEventListener);

void CityCameraRaycastEventListener::Describe(ComponentFields<CityCameraRaycastEventListener>& f) {
  f("m_OnEnterEvent", &CityCameraRaycastEventListener::m_OnEnterEvent);
  f("m_OnExitEvent", &CityCameraRaycastEventListener::m_OnExitEvent);
  f("SubscribeOption", &CityCameraRaycastEventListener::SubscribeOption);
}

// Calls from anything but a CityCamera are dropped. Stream subscribers hear the tap before the
// prefab's handlers do.
void CityCameraRaycastEventListener::OnRaycastEnter(Object* other) {
  auto* camera = dynamic_cast<CityCamera*>(other);
  if (!camera) return;
  m_OnEnterRay.OnNext({camera, SubscribeOption});
  m_OnEnterEvent.Emit();
}

void CityCameraRaycastEventListener::OnRaycastExit(Object* other) {
  auto* camera = dynamic_cast<CityCamera*>(other);
  if (!camera) return;
  m_OnExitRay.OnNext({camera, SubscribeOption});
  m_OnExitEvent.Emit();
}

// Ends both streams, so that subscribers learn that no more taps will come.
void CityCameraRaycastEventListener::OnDestroy() {
  m_OnEnterRay.OnCompleted();
  m_OnExitRay.OnCompleted();
}

}  // namespace jorvel
