// The special subjects of a city map that only photo mode catches: happenings, rare surprises that may take the place
// of an ordinary shot, and the subjects of story photographs. Each target has a camera of its own that frames it and a
// trigger volume that tells whether the player's view is on it; the city map asks which are in view, has one
// photographed, and learns which target's id is being photographed, so that only that target's objects show.
//
// The targets' objects stand on the LimitedPhotograph layer, which the map's own cameras leave out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/async/observable.h"
#include "engine/base/date_time.h"
#include "game/city/map/settings/city_setting.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

class Camera;
class CityCommonSetting;
class Collider;
class Texture;

// An object that belongs to one limited id: it shows exactly while that id is being photographed.
class PhotogramLimitedObject : public Types::ComponentEx {
 public:
  const std::string& LimitedID() const { return m_LimitedID; }
  // Null equals nothing, not even the empty id.
  void ReactivateIfEqualID(const std::optional<std::string>& id);

  static void Describe(ComponentFields<PhotogramLimitedObject>& f);

 protected:
  void Awake() override;

 private:
  std::string m_LimitedID;
};

class PhotogramLimitedCamera : public Types::ComponentEx {
 public:
  enum class LimitedType : int32_t { Happening = 0, Story = 1 };
  using LimitedSetting = CitySetting::LimitedSetting;

  // One target: its camera (whose object and what is under it form the target), its trigger, and what it is.
  class LimitedInfo {
   public:
    // Once only: the camera off and seeing every layer but UI and WithOutStoryDemo, the trigger listening for the
    // main camera.
    void Init(Ref<Component> owner);
    // Takes `setting` when the target has a camera and a setting of the same id.
    bool TrySettingIfNeed(const LimitedSetting* setting);

    // Null without a setting.
    std::optional<std::string> UniqueID() const;
    DateTime TimeStamp() const;
    int StoryPhotoID() const { return m_StoryPhotoID; }
    int HappeningPriority() const { return m_HappeningPriority; }
    LimitedType InfoType() const { return m_LimitedType; }
    // A target without an id has no setting.
    bool HasSetting() const { return !m_Setting.ID().empty(); }
    const LimitedSetting& Setting() const { return m_Setting; }
    bool IntoCamera() const { return mIntoCamera; }

    bool Equals(const Camera* camera) const;
    bool Equals(int storyId) const { return storyId == m_StoryID; }
    bool EqualsCollider(const Collider* collider) const;
    // Whether a photograph taken at `taken` must be taken again: always without a setting, else when it is older
    // than the setting's time stamp. Only happenings and story subjects are ever due.
    bool NeedsPhotograph(DateTime taken) const;

    void Activate(bool fullActive);
    void Inactivate();
    // Renders the camera once into a picture of the photograph settings' size, which the caller owns. A story shot
    // leaves the WithOutStoryDemo layer out.
    Task<std::shared_ptr<Texture>> Photograph(std::shared_ptr<const CityCommonSetting> common, bool isStory,
                                              CancellationToken ct) const;

    static void Describe(ComponentFields<LimitedInfo>& f);

    LimitedSetting m_Setting;
    Ref<Camera> m_CameraData;
    LimitedType m_LimitedType = LimitedType::Happening;
    int m_HappeningPriority = 0;
    int m_StoryID = 0;
    int m_StoryPhotoID = 0;
    Ref<Collider> m_ColliderData;

   private:
    bool m_IsInit = false;
    bool mIntoCamera = false;
  };

  struct Shot {
    std::optional<std::string> id;
    DateTime timeStamp;
    std::shared_ptr<Texture> picture;
  };
  struct StoryShot {
    std::optional<std::string> id;
    int storyPhotoId = 0;
    DateTime timeStamp;
    std::shared_ptr<Texture> picture;
  };

  // Every layer but UI and WithOutStoryDemo.
  static int32_t TargetLayerMask();

  // The id of the target about to be photographed; none for a target without a setting.
  Observable<std::optional<std::string>> OnDecideLimitedID() const { return m_OnDecideLimitedID; }

  // One of the happenings in view, of the highest priority, at random; no id and no picture when none is in view.
  Task<Shot> PhotographHappening(CancellationToken ct);
  // The target of that id, whatever its type; the smallest date and no picture when none has it.
  Task<Shot> PhotographLimited(std::optional<std::string> unique_id, CancellationToken ct);
  // Every story target of that story and photograph (-1 for all its photographs), in order.
  Task<std::vector<StoryShot>> PhotographStory(int story_id, int photo_id, CancellationToken ct);

  // Each setting goes to the first target that takes it.
  void SetSettings(const std::vector<LimitedSetting>& data);
  bool HasContainsInMainCamera(LimitedType type) const;
  // The happenings in view, in order.
  std::vector<std::optional<std::string>> GetContainsHappeningInMainCamera() const;
  bool Contains(const Camera* camera) const;
  std::vector<LimitedSetting> CloneSettings() const;
  const std::vector<LimitedInfo>& Info() const { return m_Info; }

  static void Describe(ComponentFields<PhotogramLimitedCamera>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Task<> SetUp();
  Task<> LoadCommonSetting(CancellationToken ct);
  Task<Shot> PhotographSub(LimitedInfo* target, bool isStory, CancellationToken ct);

  std::vector<LimitedInfo> m_Info;
  std::shared_ptr<const CityCommonSetting> m_CommonSetting;
  Subject<std::optional<std::string>> m_OnDecideLimitedID;
};

}  // namespace jorvel
