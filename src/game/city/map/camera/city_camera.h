// The look-at camera of a city map. It frames the map for city and photo mode from the city's settings, blending
// their standard and wide values by the screen's shape; carries a view volume, so that map objects learn when they
// come into the picture; and picks the object under a tap with a ray, telling its listener when a tap begins on it
// and when it is released there.
#pragma once

#include <optional>

#include "game/city/map/city_object.h"
#include "game/city/map/city_transform_data.h"
#include "game/city/map/settings/city_setting.h"

namespace jorvel {

class Camera;
class Collider;
class PyramidCollider;
enum class LayerNameEnum : int32_t;

class CityCamera : public CityObject {
 public:
  // The zoom of a photo-mode stay that is not known yet.
  static constexpr float PINCH_ERROR = -1.0f;
  // How far a finger may wander before a tap no longer counts, in pixels.
  static constexpr float kCityTapSlop = 10;
  static constexpr float kPhotogramTapSlop = 100;

  CitySetting::LookAtSetting& Setting() { return m_Setting; }
  void SetSetting(CitySetting::LookAtSetting setting) { m_Setting = std::move(setting); }
  Ref<Camera> Eye() const { return m_Eye; }
  bool IsHittingRaycast() const { return m_IsHittingRaycast; }
  bool CanRaycastNotify = true;
  // The collider that a finished tap ended on, or null when it ended elsewhere.
  Observable<Ref<Collider>> OnFinishHitRaycast() const { return m_OnFinishHitRaycast; }

  // (width / height - 1125/2436) scaled so that a 3:4 screen gives 1.
  static float AspectRatioOf(float width, float height);
  // The layers that taps can hit: all but UI and LimitedPhotograph.
  static uint32_t RaycastLayerMask();

  void OnUpdate(Vector2 velocity);
  void OnUpdatePhotogramPinch(float value01);
  void AdjustPhotogramPositionPhotograph();
  // The next photo mode eases the camera to this height in place of the setting's, once.
  void ResumePhotogramAt(float height) { m_ResumedPhotogramHeight = height; }
  void SetCullingFlag(LayerNameEnum layer, bool flag);
  OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>> GetTransformData(std::string_view root) const;
  void TransformMode(StateMode mode) override;
  void ShowBlur() {}
  void HideBlur() {}
  void OnCity_Exit();
  void OnPhotogram_Exit();
  void SuspendLandingMode() override;

  static void Describe(ComponentFields<CityCamera>& f);

 protected:
  void Awake() override;

  Task<> OnCity_Enter() override;
  Task<> OnPhotogram_Enter() override;
  Task<> OnLandingIn_Enter() override;
  Task<> OnLandingMiddle_Enter() override;

 private:
  struct Picking {
    float slop;
    bool isPhotogram;
  };

  Task<> StartUp();
  // One frame of tap picking: a press, a held finger and a release.
  void PickFrame(const Picking& picking);
  void OnPress(const Picking& picking, Vector2 position);
  void OnRelease(const Picking& picking, Vector2 position);
  Ref<Collider> Cast(Vector2 screenPoint) const;
  void StartPicking(Picking picking);
  void ClearTap();

  CitySetting::LookAtSetting m_Setting;
  Ref<Camera> m_Eye;
  int32_t m_TouchCount = 0;
  std::optional<Vector2> m_TouchPosition;
  Ref<Collider> m_RaycastHitObject;
  Ref<PyramidCollider> m_Collider;
  float m_AspectRatio = 1;
  float m_AspectValue = 1;
  float m_PinchValueInState01 = PINCH_ERROR;
  std::optional<float> m_ResumedPhotogramHeight;
  bool m_IsHittingRaycast = false;
  Subject<Ref<Collider>> m_OnFinishHitRaycast;
};

}  // namespace jorvel
