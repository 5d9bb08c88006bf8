/*
 * Reads a city map's settings from stored values and applies them to the scene: sprite atlases,
 * camera and collider framing, photograph points and the default poses of objects and background.
 * Loading goes through the Describe tables, which pair a stored name with a member, and ends with
 * a check across two lists. The framing methods share one scheme: a ratio blends a wide value (0)
 * into a standard one (1), and the result is written to a camera, collider or transform. In
 * photogram mode the pinch sets the depth z, and the depth in turn decides how far y may scroll,
 * so the vertical adjustment belongs after a change of depth.
 */
#include "game/city/map/settings/city_setting.h"

#include <fmt/format.h>

#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/time.h"
#include "engine/tween/value_tween.h"
#include "game/assets/res_manager.h"
#include "game/city/map/billboard/pyramid_collider.h"
#include "game/core/text/string_utils.h"
#include "game/core/values/ease_util.h"

namespace jorvel {

REGISTER_ASSET(CitySetting);
REGISTER_COMPONENT(CityUniqueMob);

namespace {

// The limit of the pyramid in city mode, at unit distance, before the aspect widens it.
constexpr float kCityColliderHalf = 70;

// Eases x and y separately by the same ratio. The argument order matters: the wide value is the
// start and the standard value the end, so swapping them would turn the framing round.
Vector2 Blend(Vector2 wide, Vector2 standard, float ratio) {
  return {EaseUtil::OutQuad(wide.x, standard.x, ratio), EaseUtil::OutQuad(wide.y, standard.y, ratio)};
}

// An empty string counts as blank too, since all_of holds for an empty range.
bool IsBlank(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

// Game object poses.

CitySetting::GameObjectSetting::GameObjectSetting(std::string name, Ref<Transform> transform)
    : m_HierarchyName(std::move(name)) {
  // Without a transform only the name is recorded, and the pose members keep their defaults.
  if (!transform) return;
  m_LocalPosition = transform->localPosition();
  m_LocalEularAngles = transform->localEulerAngles();
  m_LocalScale = transform->localScale();
  // Anchors, pivot and size exist only on a rect transform. For a plain one they stay at their
  // defaults and m_IsU2D is not set, so a reader can tell which members carry meaning.
  if (!transform->isRect()) return;
  m_AnchoredPosition = transform->anchoredPosition();
  m_SizeDelta = transform->sizeDelta();
  m_AnchorMin = transform->anchorMin();
  m_AnchorMax = transform->anchorMax();
  m_Pivot = transform->pivot();
  m_IsU2D = true;
}

// The strings are the names the stored values are looked up by, unusual spellings included.
// Renaming a member is harmless only while its string stays as it is.
void CitySetting::GameObjectSetting::Describe(ComponentFields<GameObjectSetting>& f) {
  f("m_HierarchyName", &GameObjectSetting::m_HierarchyName);
  f("m_LocalPosition", &GameObjectSetting::m_LocalPosition);
  f("m_LocalEularAngles", &GameObjectSetting::m_LocalEularAngles);
  f("m_LocalScale", &GameObjectSetting::m_LocalScale);
  f("m_AnchoredPosition", &GameObjectSetting::m_AnchoredPosition);
  f("m_SizeDelta", &GameObjectSetting::m_SizeDelta);
  f("m_AnchorMin", &GameObjectSetting::m_AnchorMin);
  f("m_AnchorMax", &GameObjectSetting::m_AnchorMax);
  f("m_Pivot", &GameObjectSetting::m_Pivot);
  f("m_IsU2D", &GameObjectSetting::m_IsU2D);
}

void CitySetting::ParticleSetting::Describe(ComponentFields<ParticleSetting>& f) {
  f("m_HierarchyName", &ParticleSetting::m_HierarchyName);
  f("m_RandomSeed", &ParticleSetting::m_RandomSeed);
}

// The atlases.

void CitySetting::ControllerSetting::Describe(ComponentFields<ControllerSetting>& f) {
  f("m_HasDependenciesSpriteAtlas", &ControllerSetting::m_HasDependenciesSpriteAtlas);
}

// Pads the city to at least three digits and the zone to two: city 7 with zone value 2 gives
// "CityAtlas_007_02". A longer number is not cut, so city 1234 gives "CityAtlas_1234_02".
AddressableKeyEnum CitySetting::ControllerSetting::ConvertCityAtlasAddress(int cityId, Define::City::TimeZone zone) {
  return AddressableKeyHelper::ConvertFromAddress(fmt::format("CityAtlas_{:03}_{:02}", cityId, static_cast<int>(zone)));
}

// Requests the listed atlases and the city's own one together, then waits until each request has
// called back. Two usable addresses in the list make three requests. A callback does not look at
// the atlas it receives, so returning from here means that the requests have ended, not that each
// atlas was found.
Task<> CitySetting::ControllerSetting::LoadDependenciesSpriteAtlas(int cityId, Define::City::TimeZone zone,
                                                                   CancellationToken token) const {
  // The counter is shared with the callbacks because one may still arrive after a cancelled wait
  // has ended this coroutine and its locals.
  const auto pending = std::make_shared<int>(0);
  const auto load = [pending](const AssetAddress& address) {
    // Counted before the request goes out, so that a callback made at once, as for an asset
    // already cached, cannot take the counter below zero.
    ++*pending;
    ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
        address, [pending](const std::shared_ptr<SpriteAtlas>&) { --*pending; }, ResManager::CachePriority::Scene);
  };
  for (const std::string& address : m_HasDependenciesSpriteAtlas) {
    if (!IsBlank(address)) load(AddressableKeyHelper::ConvertFromAddress(address));
  }
  load(ConvertCityAtlasAddress(cityId, zone));
  // Cancelling ends the wait only; requests already made are not withdrawn here.
  co_await WithCancellation(token, [pending]() -> Task<> { co_await WaitWhile([pending] { return *pending > 0; }); });
}

// Mirrors the load: the same blank entries are skipped and the same addresses built. The city and
// zone must therefore be those given to the load, or the atlas of another pair is dropped and the
// loaded one stays cached.
void CitySetting::ControllerSetting::UnloadDependenciesSpriteAtlas(int cityId, Define::City::TimeZone zone) const {
  for (const std::string& address : m_HasDependenciesSpriteAtlas) {
    if (!IsBlank(address))
      ResManager::Instance().RemoveAddressableCache(AddressableKeyHelper::ConvertFromAddress(address));
  }
  ResManager::Instance().RemoveAddressableCache(ConvertCityAtlasAddress(cityId, zone));
}

// The camera's framing.

void CitySetting::LookAtSetting::Describe(ComponentFields<LookAtSetting>& f) {
  f("m_CityFieldOfView", &LookAtSetting::m_CityFieldOfView);
  f("m_CityDefaultPosition", &LookAtSetting::m_CityDefaultPosition);
  f("m_PhotogramFieldOfView", &LookAtSetting::m_PhotogramFieldOfView);
  f("m_PhotogramFovVerticalIntervalStandard", &LookAtSetting::m_PhotogramFovVerticalIntervalStandard);
  f("m_PhotogramFovVerticalIntervalWide", &LookAtSetting::m_PhotogramFovVerticalIntervalWide);
  f("m_PhotogramFovDefaultPositionStandard", &LookAtSetting::m_PhotogramFovDefaultPositionStandard);
  f("m_PhotogramFovDefaultPositionWide", &LookAtSetting::m_PhotogramFovDefaultPositionWide);
  f("m_PhotogramFovActivePositionAreaStandard", &LookAtSetting::m_PhotogramFovActivePositionAreaStandard);
  f("m_PhotogramFovActivePositionAreaWide", &LookAtSetting::m_PhotogramFovActivePositionAreaWide);
  f("m_PhotogramFovStandardPositionYStandard", &LookAtSetting::m_PhotogramFovStandardPositionYStandard);
  f("m_PhotogramFovStandardPositionYWide", &LookAtSetting::m_PhotogramFovStandardPositionYWide);
  f("m_InOutEffectPosition", &LookAtSetting::m_InOutEffectPosition);
}

void CitySetting::LookAtSetting::ApplyCityCamera(Ref<Camera> camera) const {
  if (!camera) return;
  // The field of view has an effect only in a perspective projection, so the orthographic mode is
  // switched off first.
  camera->SetOrthographic(false);
  camera->SetFieldOfView(m_CityFieldOfView);
}

void CitySetting::LookAtSetting::ApplyPhotogramCamera(Ref<Camera> camera) const {
  if (!camera) return;
  camera->SetOrthographic(false);
  camera->SetFieldOfView(m_PhotogramFieldOfView);
}

// The first pair of limits stays at 70 and -70 whatever the aspect; only the second pair scales.
// An aspectValue of 1.5 gives -105 to 105.
void CitySetting::LookAtSetting::ApplyCityCollider(Ref<PyramidCollider> collider, float /*aspectRatio*/,
                                                   float aspectValue, float distance) const {
  if (!collider) return;
  collider->SetSize({kCityColliderHalf, -kCityColliderHalf},
                    {aspectValue * -kCityColliderHalf, aspectValue * kCityColliderHalf}, distance);
}

void CitySetting::LookAtSetting::ApplyPhotogramCollider(Ref<PyramidCollider> collider, float ratio,
                                                        float distance) const {
  if (!collider) return;
  // From ratio 0 to 1 each limit moves outwards by 11: the first pair goes from 41 and -14.5 to 52
  // and -25.5, the second from 27.5 to 38.5 on either side. The first pair is not centred on zero,
  // so its two ends need their own values.
  collider->SetSize({EaseUtil::OutQuad(41, 52, ratio), EaseUtil::OutQuad(-14.5f, -25.5f, ratio)},
                    {EaseUtil::OutQuad(-27.5f, -38.5f, ratio), EaseUtil::OutQuad(27.5f, 38.5f, ratio)}, distance);
}

// Moves y and z to the city pose and leaves x alone, so the x of m_CityDefaultPosition has no
// effect. The animated way takes about one second.
Task<> CitySetting::LookAtSetting::ApplyCityTransform(Ref<Transform> transform, bool immediate,
                                                      CancellationToken token) const {
  if (!transform) co_return;
  const Vector3 target = m_CityDefaultPosition;
  if (immediate) {
    const Vector3 now = transform->localPosition();
    transform->SetLocalPosition({now.x, target.y, target.z});
    co_return;
  }
  co_await WithCancellation(token, [transform, target]() -> Task<> {
    // The start is read once. Easing from the current position in each frame would compound the
    // curve, and because start.x is written back each time, a change of x made elsewhere during
    // the move is undone.
    const Vector3 start = transform->localPosition();
    float t = 0;
    while (true) {
      // The object can be destroyed between two frames, so the reference is tested again after
      // each wait.
      if (!transform) co_return;
      transform->SetLocalPosition(
          {start.x, EaseUtil::OutQuad(start.y, target.y, t), EaseUtil::OutQuad(start.z, target.z, t)});
      // Tested after the write, so the exact target pose is set before the loop ends. With frames
      // of 0.4 seconds t runs 0, 0.4, 0.8, 1, and the step to 1 is cut short by the min.
      if (std::abs(t - 1) < 1e-6f) co_return;
      t = t > 1 ? 1 : std::min(1.0f, t + Time::deltaTime());
      co_await NextFrame();
    }
  });
}

// The depth range for a pinch: x is the z at pinch 0 and y the z at pinch 1. Neither has to be the
// smaller one.
Vector2 CitySetting::LookAtSetting::ActivePositionArea(float ratio) const {
  return Blend(m_PhotogramFovActivePositionAreaWide, m_PhotogramFovActivePositionAreaStandard, ratio);
}

Vector2 CitySetting::LookAtSetting::VerticalInterval(float ratio) const {
  return Blend(m_PhotogramFovVerticalIntervalWide, m_PhotogramFovVerticalIntervalStandard, ratio);
}

// The height at which the vertical scroll range closes to a single point, reached when the depth
// is at the pinch 0 end.
float CitySetting::LookAtSetting::StandardPositionY(float ratio) const {
  return EaseUtil::OutQuad(m_PhotogramFovStandardPositionYWide, m_PhotogramFovStandardPositionYStandard, ratio);
}

// Moves to the photogram pose over one second, y and z at the same time. A height passed in
// replaces the blended default; x is not touched.
Task<> CitySetting::LookAtSetting::ApplyPhotogramTransform(Ref<Transform> transform, float ratio, float pinch01,
                                                           CancellationToken token, std::optional<float> height) const {
  if (!transform) co_return;
  if (!height) {
    height = EaseUtil::OutQuad(m_PhotogramFovDefaultPositionWide.y, m_PhotogramFovDefaultPositionStandard.y, ratio);
  }
  const Vector2 area = ActivePositionArea(ratio);
  // Linear in the pinch and not clamped, so the caller keeps pinch01 within 0 to 1. An area of
  // (-10, -4) with a pinch of 0.5 gives a depth of -7.
  const float depth = area.x + (area.y - area.x) * pinch01;
  constexpr float kMoveTime = 1;
  const float startZ = transform->localPosition().z;
  // Reads the position anew at each step and changes z alone. Writing back a position captured at
  // the start would overwrite the y that the joined tween is moving.
  const auto setDepth = [transform](float z) {
    if (!transform) return;
    Vector3 position = transform->localPosition();
    position.z = z;
    transform->SetLocalPosition(position);
  };
  const Sequence move = Sequence(transform.get())
                            .Append(transform->TweenLocalMoveY(*height, kMoveTime))
                            .Join(TweenValue(transform.get(), startZ, depth, kMoveTime, setDepth));
  co_await WithCancellation(token, [move]() -> Task<> { co_await move; });
}

// Sets at once the depth that ApplyPhotogramTransform eases to for the same pinch and ratio, so
// the two agree when one follows the other. The y is kept, even if it lies outside the scroll
// range of the new depth.
void CitySetting::LookAtSetting::ApplyPhotogramPinch(Ref<Transform> transform, float value01, float ratio) const {
  if (!transform) return;
  const Vector2 area = ActivePositionArea(ratio);
  Vector3 position = transform->localPosition();
  position.z = area.x + (area.y - area.x) * value01;
  transform->SetLocalPosition(position);
}

// Holds y within a range that opens with the depth, from the single height y0 at pinch 0 to the
// full interval at pinch 1. With y0 at 2, an interval of (-2, 8) and the depth half way, the range
// is 0 to 5, so a y of 6 becomes 5.
void CitySetting::LookAtSetting::AdjustPhotogramVerticalScrollArea(Ref<Transform> transform, float ratio) const {
  if (!transform) return;
  const Vector2 interval = VerticalInterval(ratio);
  const float y0 = StandardPositionY(ratio);
  const Vector2 area = ActivePositionArea(ratio);
  Vector3 position = transform->localPosition();
  // Recovers the pinch from the current z, the reverse of the mapping in ApplyPhotogramPinch. An
  // area of no length would divide by zero; it counts as 0, which pins y to y0.
  const float t = area.y == area.x ? 0 : Clamp01((position.z - area.x) / (area.y - area.x));
  const float low = y0 + (interval.x - y0) * t;
  const float high = y0 + (interval.y - y0) * t;
  // std::clamp requires its lower bound not to exceed the upper one, and the stored interval may
  // run in either direction, hence the min and max.
  position.y = std::clamp(position.y, std::min(low, high), std::max(low, high));
  transform->SetLocalPosition(position);
}

void CitySetting::LookAtSetting::ApplyLandingInTransform(Ref<Transform> transform) const {
  if (!transform) return;
  transform->SetLocalPosition({transform->localPosition().x, m_InOutEffectPosition.y, m_InOutEffectPosition.z});
}

// The stage ring.

void CitySetting::StagePointSetting::Describe(ComponentFields<StagePointSetting>& f) {
  f("m_CityPosition", &StagePointSetting::m_CityPosition);
  f("m_PhotogramPosition", &StagePointSetting::m_PhotogramPosition);
  f("m_PhotographPointPosition", &StagePointSetting::m_PhotographPointPosition);
  f("m_PhotographPointEnable", &StagePointSetting::m_PhotographPointEnable);
}

// Finds the enabled point closest to the given one. With points 0, 10 and 20 and the middle one
// disabled, 12 gives 20. On a tie the earlier entry wins, so 10 gives 0. With no enabled point the
// input comes back unchanged.
float CitySetting::StagePointSetting::GetNearPhotographPoint(float point) const {
  std::optional<float> best;
  // The lists are paired by index. Load checks their lengths, but the members can also be filled
  // in other ways, so the shorter one sets the limit.
  const size_t count = std::min(m_PhotographPointPosition.size(), m_PhotographPointEnable.size());
  for (size_t i = 0; i < count; ++i) {
    if (!m_PhotographPointEnable[i]) continue;
    const float candidate = m_PhotographPointPosition[i];
    if (!best || std::abs(candidate - point) < std::abs(*best - point)) best = candidate;
  }
  return best.value_or(point);
}

// Overwrites the pose of the given mode only; a mode other than these two changes nothing.
void CitySetting::StagePointSetting::SetDefaultPosition(PoseMode mode, Vector3 position) {
  if (mode == PoseMode::Photogram) m_PhotogramPosition = position;
  if (mode == PoseMode::City) m_CityPosition = position;
}

// The background's poses.

void CitySetting::BackgroundSetting::Describe(ComponentFields<BackgroundSetting>& f) {
  f("m_HierarchyName", &BackgroundSetting::m_HierarchyName);
  f("m_CityPosition", &BackgroundSetting::m_CityPosition);
  f("m_CityEularAngles", &BackgroundSetting::m_CityEularAngles);
  f("m_CityScale", &BackgroundSetting::m_CityScale);
  f("m_PhotogramPosition", &BackgroundSetting::m_PhotogramPosition);
  f("m_PhotogramEularAngles", &BackgroundSetting::m_PhotogramEularAngles);
  f("m_PhotogramScale", &BackgroundSetting::m_PhotogramScale);
}

// Position, angles and scale of one mode are replaced together, and the other mode's pose is left
// as it was.
void CitySetting::BackgroundSetting::SetDefaultTransform(PoseMode mode, Vector3 position, Vector3 eulerAngles,
                                                         Vector3 scale) {
  if (mode == PoseMode::Photogram) {
    m_PhotogramPosition = position;
    m_PhotogramEularAngles = eulerAngles;
    m_PhotogramScale = scale;
  } else if (mode == PoseMode::City) {
    m_CityPosition = position;
    m_CityEularAngles = eulerAngles;
    m_CityScale = scale;
  }
}

// Limited photographs.

void CitySetting::LimitedSetting::Describe(ComponentFields<LimitedSetting>& f) {
  f("m_ID", &LimitedSetting::m_ID);
  f("m_TimeStamp", &LimitedSetting::m_TimeStamp);
}

// The member keeps the raw count of seconds since the Unix epoch, as stored; the conversion is
// made on each call.
DateTime CitySetting::LimitedSetting::TimeStamp() const { return DateTime::FromUnixSeconds(m_TimeStamp); }

// The asset.

void CitySetting::Describe(ComponentFields<CitySetting>& f) {
  f("m_GameObjectData", &CitySetting::m_GameObjectData);
  f("m_Controller", &CitySetting::m_Controller);
  f("m_LookAt", &CitySetting::m_LookAt);
  f("m_Avatar", &CitySetting::m_Avatar);
  f("m_Background", &CitySetting::m_Background);
  f("m_CityStagePointController", &CitySetting::m_CityStagePointController);
  f("m_ParticleData", &CitySetting::m_ParticleData);
  f("m_Limited", &CitySetting::m_Limited);
}

std::shared_ptr<CitySetting> CitySetting::Load(const Value& stored, AssetSource& assets) {
  auto setting = std::make_shared<CitySetting>();
  FieldContext context{assets};
  ReadField(*setting, stored, context);
  const auto& points = setting->m_CityStagePointController;
  // A position without its flag, or a flag without its position, has no meaning, so three
  // positions with two flags are reported against the stored value. This has to follow ReadField,
  // which fills both lists.
  if (points.m_PhotographPointPosition.size() != points.m_PhotographPointEnable.size()) {
    stored.Fail("m_PhotographPointPosition and m_PhotographPointEnable must be of one length");
  }
  return setting;
}

void CityUniqueMob::Describe(ComponentFields<CityUniqueMob>& f) { f("m_CharacterID", &CityUniqueMob::m_CharacterID); }

}  // namespace jorvel
