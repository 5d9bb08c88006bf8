// The scenery of a city map. It puts its named objects into their city or photo pose, hides the figure that shows the
// partner's own character, pauses its animators while a photo is taken, hands photo mode its landmarks, and captures
// into a photo's snapshot the objects that moved or are tinted.
#pragma once

#include "game/city/map/city_object.h"
#include "game/city/map/city_transform_data.h"
#include "game/city/map/settings/city_setting.h"
#include "game/core/lifetime/disposable.h"
#include "game/core/scene/posture.h"

namespace jorvel {

class Animator;
class PhotogramLandmark;

class CityBackGround : public CityObject {
 public:
  using Snapshot = OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>>;

  // One scenery object with its two poses.
  class ChildInfo {
   public:
    const CitySetting::BackgroundSetting& Setting() const { return m_Setting; }
    Ref<Transform> CacheTransform() const { return m_CacheTransform; }
    void SetSetting(CitySetting::BackgroundSetting setting) {
      m_Setting = std::move(setting);
      m_HasSetting = true;
    }

    void OnCity_Enter();
    void OnPhotogram_Enter();
    // One sequence of the parts that differ; `prepare` gets it first, to set its ease.
    Task<> ExecTween(Vector3 position, Vector3 angle, Vector3 scale, float time,
                     std::function<void(Sequence&)> prepare = {});

    static void Describe(ComponentFields<ChildInfo>& f);

    Ref<Transform> m_CacheTransform;
    CitySetting::BackgroundSetting m_Setting;
    bool m_HasSetting = false;
  };

  void SetSettings(const std::vector<CitySetting::BackgroundSetting>& settings);
  void SetVisibleMob(int32_t characterId);
  void ForcePhotogramTransform();
  void PauseAnimations();
  void ResumeAnimations();
  void DisactiveAnimator(std::string_view root, const std::vector<std::string>& withoutInChild);
  Snapshot GetTransformData(std::string_view root) const;
  std::vector<std::string> GetInactiveHierarchy(std::string_view root) const;
  // The scenery's landmarks, inactive ones included, as photo mode sees them.
  const std::vector<Ref<PhotogramLandmark>>& Landmarks() const { return m_Landmarks; }
  // What the landmarks in the photo camera's frame are worth together, their glare on each other counted.
  float CalculateLandmarksTotalPoint() const;
  // The unique ids of the secret landmarks in the photo camera's frame; null without landmarks.
  std::optional<std::vector<int32_t>> GetSecretObjectIdIntoCamera() const;
  void TransformMode(StateMode mode) override;
  std::vector<CitySetting::BackgroundSetting> CloneSettings() const;

  static void Describe(ComponentFields<CityBackGround>& f);

 protected:
  void Awake() override;
  void Start() override;

  Task<> OnCity_Enter() override;
  Task<> OnPhotogram_Enter() override;

 private:
  // An object's name from the scene root, with every occurrence of `root` taken out.
  static std::string RelativeName(const Transform& transform, std::string_view root);
  void TakePhotogramBaseline();
  void CaptureChangedParents(const Transform& object, std::string_view root, Snapshot& out) const;

  std::vector<ChildInfo> m_Children;
  std::vector<Ref<Transform>> m_CacheChildrenVisibleList;
  std::map<const Transform*, Types::Posture> m_CacheParentTransformDict;
  std::vector<Ref<CityUniqueMob>> m_UniqueMobs;
  std::vector<Ref<Animator>> m_Animators;
  std::vector<Ref<Animator>> m_PausingAnimators;
  std::vector<Ref<PhotogramLandmark>> m_Landmarks;
  Subscriptions m_VisibleSubscriptions;
};

}  // namespace jorvel
