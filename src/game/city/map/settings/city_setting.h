// The settings of one city map in one time zone, the asset "Setting_CCC_ZZ": resting poses of named objects under the
// map's controller, the atlases the map needs, the camera's framing in city and photo mode, where the stage ring
// stands, the background's poses, and the limited photographs. The controller hands each section to the part that
// uses it; a part that must change one works on a `Clone`.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/base/date_time.h"
#include "engine/prefab/asset.h"
#include "engine/scene/ref.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/city/time_zone.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

template <class T>
class ComponentFields;
class Camera;
class Transform;
class PyramidCollider;

class CitySetting : public Asset {
 public:
  static constexpr std::string_view kKind = "city_setting";

  // Which pose a setter stores: the values of the map objects' modes City and Photogram.
  enum class PoseMode : int32_t { City = 1, Photogram = 2 };

  // A section that can be copied member by member.
  template <class T>
  class SettingBase {
   public:
    virtual ~SettingBase() = default;
    virtual T Clone() const { return static_cast<const T&>(*this); }
  };

  // A resting pose of a named object below the controller; an empty name is the controller itself.
  struct GameObjectSetting {
    GameObjectSetting() = default;
    // Captures a live object's pose, and its rectangle when it is one.
    GameObjectSetting(std::string name, Ref<Transform> transform);

    const std::string& HierarchyName() const { return m_HierarchyName; }
    bool IsU2D() const { return m_IsU2D; }

    static void Describe(ComponentFields<GameObjectSetting>& f);

    std::string m_HierarchyName;
    Vector3 m_LocalPosition{0};
    Vector3 m_LocalEularAngles{0};
    Vector3 m_LocalScale{1};
    Vector2 m_AnchoredPosition{0};
    Vector2 m_SizeDelta{0};
    Vector2 m_AnchorMin{0, 0};
    Vector2 m_AnchorMax{1, 1};
    Vector2 m_Pivot{0.5f, 0.5f};
    bool m_IsU2D = false;
  };

  struct ParticleSetting {
    ParticleSetting() = default;
    ParticleSetting(std::string name, uint32_t seed) : m_HierarchyName(std::move(name)), m_RandomSeed(seed) {}

    const std::string& HierarchyName() const { return m_HierarchyName; }
    uint32_t RandomSeed() const { return m_RandomSeed; }

    static void Describe(ComponentFields<ParticleSetting>& f);

    std::string m_HierarchyName;
    uint32_t m_RandomSeed = 0;
  };

  // The sprite atlases that the map needs besides its own city atlas.
  class ControllerSetting : public SettingBase<ControllerSetting> {
   public:
    // Finishes when every atlas has arrived; one that fails still counts as arrived.
    Task<> LoadDependenciesSpriteAtlas(int cityId, Define::City::TimeZone zone, CancellationToken token) const;
    void UnloadDependenciesSpriteAtlas(int cityId, Define::City::TimeZone zone) const;
    // "CityAtlas_CCC_ZZ", or no key when the catalog has none.
    static AddressableKeyEnum ConvertCityAtlasAddress(int cityId, Define::City::TimeZone zone);

    static void Describe(ComponentFields<ControllerSetting>& f);

    std::vector<std::string> m_HasDependenciesSpriteAtlas;
  };

  // The map camera's framing. Each Standard/Wide pair is blended by the screen's shape: Wide at ratio 0 (a tall
  // phone), Standard at 1 (a tablet).
  class LookAtSetting : public SettingBase<LookAtSetting> {
   public:
    void ApplyCityCamera(Ref<Camera> camera) const;
    void ApplyPhotogramCamera(Ref<Camera> camera) const;
    void ApplyCityCollider(Ref<PyramidCollider> collider, float aspectRatio, float aspectValue, float distance) const;
    void ApplyPhotogramCollider(Ref<PyramidCollider> collider, float ratio, float distance) const;
    // Eases the camera to its city height and depth over about a second, or sets them at once.
    Task<> ApplyCityTransform(Ref<Transform> transform, bool immediate, CancellationToken token = {}) const;
    // Eases the camera over about a second to its photo-mode depth for `pinch01`, and to `height`, by default the
    // setting's own.
    Task<> ApplyPhotogramTransform(Ref<Transform> transform, float ratio, float pinch01, CancellationToken token = {},
                                   std::optional<float> height = std::nullopt) const;
    void ApplyPhotogramPinch(Ref<Transform> transform, float value01, float ratio) const;
    // Keeps the camera's height within what its zoom allows.
    void AdjustPhotogramVerticalScrollArea(Ref<Transform> transform, float ratio) const;
    void ApplyLandingInTransform(Ref<Transform> transform) const;

    // The depths at zoom 0 and 1, the heights allowed when fully in, and the height when fully out.
    Vector2 ActivePositionArea(float ratio) const;
    Vector2 VerticalInterval(float ratio) const;
    float StandardPositionY(float ratio) const;

    static void Describe(ComponentFields<LookAtSetting>& f);

    float m_CityFieldOfView = 70;
    Vector3 m_CityDefaultPosition{0};
    float m_PhotogramFieldOfView = 70;
    Vector2 m_PhotogramFovVerticalIntervalStandard{5, 37};
    Vector2 m_PhotogramFovVerticalIntervalWide{5, 37};
    Vector3 m_PhotogramFovDefaultPositionStandard{0, 7.5f, -117};
    Vector3 m_PhotogramFovDefaultPositionWide{0, 7.5f, -117};
    Vector2 m_PhotogramFovActivePositionAreaStandard{-130, -105};
    Vector2 m_PhotogramFovActivePositionAreaWide{-130, -105};
    float m_PhotogramFovStandardPositionYStandard = 13;
    float m_PhotogramFovStandardPositionYWide = 13;
    Vector3 m_InOutEffectPosition{0, 11, -500};
  };

  class AvatarSetting : public SettingBase<AvatarSetting> {
   public:
    static void Describe(ComponentFields<AvatarSetting>&) {}
  };

  // Where the stage ring stands in city and photo mode, and the scroll points that photo mode may snap to.
  class StagePointSetting : public SettingBase<StagePointSetting> {
   public:
    const Vector3& CityPosition() const { return m_CityPosition; }
    const Vector3& PhotogramPosition() const { return m_PhotogramPosition; }
    // The nearest enabled point; ties keep the earlier. The point itself when none is enabled.
    float GetNearPhotographPoint(float point) const;
    void SetDefaultPosition(PoseMode mode, Vector3 position);

    static void Describe(ComponentFields<StagePointSetting>& f);

    Vector3 m_CityPosition{0};
    Vector3 m_PhotogramPosition{0};
    std::vector<float> m_PhotographPointPosition;
    std::vector<bool> m_PhotographPointEnable;
  };

  // The city and photo poses of one background object.
  class BackgroundSetting : public SettingBase<BackgroundSetting> {
   public:
    const std::string& HierarchyName() const { return m_HierarchyName; }
    void SetDefaultTransform(PoseMode mode, Vector3 position, Vector3 eulerAngles, Vector3 scale);

    static void Describe(ComponentFields<BackgroundSetting>& f);

    std::string m_HierarchyName;
    Vector3 m_CityPosition{0};
    Vector3 m_CityEularAngles{0};
    Vector3 m_CityScale{1};
    Vector3 m_PhotogramPosition{0};
    Vector3 m_PhotogramEularAngles{0};
    Vector3 m_PhotogramScale{0};
  };

  // A limited photograph: one taken before `TimeStamp` must be taken again.
  class LimitedSetting : public SettingBase<LimitedSetting> {
   public:
    const std::string& ID() const { return m_ID; }
    DateTime TimeStamp() const;

    static void Describe(ComponentFields<LimitedSetting>& f);

    std::string m_ID;
    int64_t m_TimeStamp = 0;
  };

  static std::shared_ptr<CitySetting> Load(const Value& stored, AssetSource& assets);
  static void Describe(ComponentFields<CitySetting>& f);

  const std::vector<GameObjectSetting>& GameObjectData() const { return m_GameObjectData; }
  const ControllerSetting& ControllerData() const { return m_Controller; }
  const LookAtSetting& LookAtData() const { return m_LookAt; }
  const AvatarSetting& AvatarData() const { return m_Avatar; }
  const std::vector<BackgroundSetting>& Background() const { return m_Background; }
  const StagePointSetting& CityStagePointControllerData() const { return m_CityStagePointController; }
  const std::vector<ParticleSetting>& ParticleData() const { return m_ParticleData; }
  const std::vector<LimitedSetting>& LimitedData() const { return m_Limited; }

  std::vector<GameObjectSetting> m_GameObjectData;
  ControllerSetting m_Controller;
  LookAtSetting m_LookAt;
  AvatarSetting m_Avatar;
  std::vector<BackgroundSetting> m_Background;
  StagePointSetting m_CityStagePointController;
  std::vector<ParticleSetting> m_ParticleData;
  std::vector<LimitedSetting> m_Limited;
};

// Marks a character figure of the background scenery, so that the partner's own character is not shown twice.
class CityUniqueMob : public Types::ComponentEx {
 public:
  static constexpr int CHARACTER_ID_NONE = 0;

  int CharacterID() const { return m_CharacterID; }

  static void Describe(ComponentFields<CityUniqueMob>& f);

  int m_CharacterID = CHARACTER_ID_NONE;
};

}  // namespace jorvel
