/*
 * Takes pictures of set targets in the city, each through a camera of its own, and tracks which
 * targets are touched by a collider tagged as the main camera. SetUp loads the photograph
 * settings, then has each LimitedInfo prepare its camera and listen to its collider, which keeps
 * mIntoCamera current. PhotographHappening, PhotographLimited and PhotographStory differ in how
 * they choose targets. They all go through PhotographSub, which switches the other targets off,
 * announces the chosen id, renders, and switches the others on again.
 */
#include "game/photo/views/photogram_limited_camera.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "game/assets/keys/layer_names.h"
#include "game/assets/keys/tag_names.h"
#include "game/assets/res_manager.h"
#include "game/city/map/settings/city_common_setting.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/values/random.h"

namespace jorvel {

REGISTER_COMPONENT(PhotogramLimitedObject);
REGISTER_COMPONENT(PhotogramLimitedCamera);

namespace {

constexpr int kRenderSide = 512;

// Where a target's own camera is at work while it renders; the map's cameras never look there.
void MoveToLimitedLayer(SceneObject& object) {
  SetLayerRecursively(&object, LayerNameHelper::GetLayer(LayerNameEnum::LimitedPhotograph));
}

void ActivateBelow(Transform& parent) {
  for (Transform* child : parent.children()) {
    child->sceneObject().SetActive(true);
    ActivateBelow(*child);
  }
}

}  // namespace

// ---- A target's object

void PhotogramLimitedObject::Describe(ComponentFields<PhotogramLimitedObject>& f) {
  f("m_LimitedID", &PhotogramLimitedObject::m_LimitedID);
}

void PhotogramLimitedObject::Awake() {
  Types::ComponentEx::Awake();
  MoveToLimitedLayer(sceneObject());
}

// Without an id, or with another object's, this one is switched off, so calling it on a group of
// objects leaves only the matching ones on.
void PhotogramLimitedObject::ReactivateIfEqualID(const std::optional<std::string>& id) {
  SafeSetActive(&sceneObject(), id.has_value() && *id == m_LimitedID);
}

// ---- One target

void PhotogramLimitedCamera::LimitedInfo::Describe(ComponentFields<LimitedInfo>& f) {
  f("m_Setting", &LimitedInfo::m_Setting);
  f("m_CameraData", &LimitedInfo::m_CameraData).Optional();
  f("m_LimitedType", &LimitedInfo::m_LimitedType);
  f("m_HappeningPriority", &LimitedInfo::m_HappeningPriority);
  f("m_StoryID", &LimitedInfo::m_StoryID);
  f("m_StoryPhotoID", &LimitedInfo::m_StoryPhotoID);
  f("m_ColliderData", &LimitedInfo::m_ColliderData).Optional();
}

void PhotogramLimitedCamera::LimitedInfo::Init(Ref<Component> owner) {
  // The flag is set on the first call for good, since a second run would add the trigger handlers
  // twice.
  if (std::exchange(m_IsInit, true)) return;
  if (m_CameraData) {
    // The camera stays disabled between shots; the picture comes from the explicit Render call in
    // Photograph.
    m_CameraData->SetEnabled(false);
    m_CameraData->SetCullingMask(static_cast<uint32_t>(TargetLayerMask()));
    // The collider beside the camera replaces the one set in the fields. Only an entry without a
    // camera keeps the latter.
    m_ColliderData = m_CameraData->GetComponent<Collider>();
  }
  if (!m_ColliderData) return;
  m_ColliderData->sceneObject().SetTag(TagNameHelper::GetTagName(TagNameEnum::LimitedPhotograph));
  m_ColliderData->SetTrigger(true);
  const std::string_view mainCamera = TagNameHelper::GetTagName(TagNameEnum::MainCamera);
  // The handlers hold this entry's address, so the entries of m_Info must not move in memory after
  // Init.
  m_ColliderData->onTriggerEnter.Add(owner, [this, mainCamera](Ref<Collider> other) {
    if (other && other->sceneObject().tag() == mainCamera) mIntoCamera = true;
  });
  m_ColliderData->onTriggerExit.Add(owner, [this, mainCamera](Ref<Collider> other) {
    if (other && other->sceneObject().tag() == mainCamera) mIntoCamera = false;
  });
}

bool PhotogramLimitedCamera::LimitedInfo::TrySettingIfNeed(const LimitedSetting* setting) {
  // An entry only takes a new version of the setting it already has, matched by id. One without a
  // camera or a setting refuses, and SetSettings tries the next.
  if (!setting || !m_CameraData || !HasSetting() || m_Setting.ID() != setting->ID()) return false;
  m_Setting = *setting;
  return true;
}

std::optional<std::string> PhotogramLimitedCamera::LimitedInfo::UniqueID() const {
  return HasSetting() ? std::optional(m_Setting.ID()) : std::nullopt;
}

DateTime PhotogramLimitedCamera::LimitedInfo::TimeStamp() const {
  return HasSetting() ? m_Setting.TimeStamp() : DateTime();
}

bool PhotogramLimitedCamera::LimitedInfo::Equals(const Camera* camera) const {
  // An entry without a camera holds null, so a null argument has to be turned down first or it
  // would match.
  return camera && m_CameraData.get() == camera;
}

bool PhotogramLimitedCamera::LimitedInfo::EqualsCollider(const Collider* collider) const {
  return collider && m_ColliderData.get() == collider;
}

bool PhotogramLimitedCamera::LimitedInfo::NeedsPhotograph(DateTime taken) const {
  if (m_LimitedType != LimitedType::Happening && m_LimitedType != LimitedType::Story) return false;
  // An equal time counts as up to date: against a stamp of 100, a picture taken at 99 is due again
  // and one taken at 100 is not. Without a setting the picture is always due.
  return !HasSetting() || taken < m_Setting.TimeStamp();
}

// The full form readies a target for its shot. The short form switches on only the camera's object
// and leaves the camera as it is, which is how PhotographSub brings the other targets back.
void PhotogramLimitedCamera::LimitedInfo::Activate(bool fullActive) {
  if (!m_CameraData) return;
  SceneObject& object = m_CameraData->sceneObject();
  object.SetActive(true);
  if (!fullActive) return;
  m_CameraData->SetEnabled(true);
  if (const Ref<Transform> parent = object.transform().parent()) parent->sceneObject().SetActive(true);
  ActivateBelow(object.transform());
  for (const Ref<Renderer>& renderer : object.GetComponentsInChildren<Renderer>(true)) renderer->SetEnabled(true);
}

void PhotogramLimitedCamera::LimitedInfo::Inactivate() {
  if (!m_CameraData) return;
  m_CameraData->SetEnabled(false);
  m_CameraData->sceneObject().SetActive(false);
}

Task<std::shared_ptr<Texture>> PhotogramLimitedCamera::LimitedInfo::Photograph(
    std::shared_ptr<const CityCommonSetting> common, bool isStory, CancellationToken ct) const {
  const CityCommonSetting::PhotographSetting& setting = common->Photograph();
  Camera& camera = *m_CameraData;
  const std::shared_ptr<RenderTexture> before = camera.targetTexture();
  if (isStory) {
    // Clears this layer's bit and keeps the rest, as 7 & ~4 gives 3. After Init the bit is already
    // clear, since TargetLayerMask leaves the layer out.
    camera.SetCullingMask(camera.cullingMask() &
                          ~static_cast<uint32_t>(LayerNameHelper::GetLayerMask(LayerNameEnum::WithOutStoryDemo)));
  }
  const std::shared_ptr<RenderTexture> target = setting.GeneratePhotographRenderTexture({kRenderSide, kRenderSide});
  camera.SetTargetTexture(target);
  camera.Render();
  const Vector2Int size = setting.GeneratePhotographTextureSize(target->width(), target->height());
  const Bitmap rendered = target->ReadPixels();
  // Keeps the part from the corner (0, 0) in the size that the settings give for a 512 by 512
  // target.
  auto picture = std::make_shared<Texture>(rendered.Cropped({0, 0, size.x, size.y}));
  picture = co_await setting.AdjustPhotographMainTextureSizeIfNeeds(std::move(picture), ct);
  camera.SetTargetTexture(before);
  // Undoes the enabling done by Activate(true), so the camera does not go on rendering by itself.
  camera.SetEnabled(false);
  co_return picture;
}

// ---- The targets

int32_t PhotogramLimitedCamera::TargetLayerMask() {
  int32_t mask = 0;
  // Runs over the enum's values with both ends included, so a layer placed after UI3D would stay
  // invisible to the targets' cameras.
  for (int value = static_cast<int>(LayerNameEnum::Default); value <= static_cast<int>(LayerNameEnum::UI3D); ++value) {
    const auto layer = static_cast<LayerNameEnum>(value);
    if (layer == LayerNameEnum::UI || layer == LayerNameEnum::WithOutStoryDemo) continue;
    mask |= LayerNameHelper::GetLayerMask(layer);
  }
  return mask;
}

void PhotogramLimitedCamera::Describe(ComponentFields<PhotogramLimitedCamera>& f) {
  f("m_Info", &PhotogramLimitedCamera::m_Info);
}

void PhotogramLimitedCamera::Awake() {
  Types::ComponentEx::Awake();
  MoveToLimitedLayer(sceneObject());
  StartTask(SetUp());
}

void PhotogramLimitedCamera::OnDestroy() {
  m_OnDecideLimitedID.OnCompleted();
  Types::ComponentEx::OnDestroy();
}

Task<> PhotogramLimitedCamera::SetUp() {
  co_await NextFrame(Phase::PreUpdate);
  co_await LoadCommonSetting({});
  for (LimitedInfo& info : m_Info) info.Init(this);
}

Task<> PhotogramLimitedCamera::LoadCommonSetting(CancellationToken ct) {
  const std::shared_ptr<CityCommonSetting> loaded = co_await WithCancellation(
      ct, AsTask(ResManager::Instance().Load<CityCommonSetting>(AddressableKeyEnum::City_CommonSetting)));
  // Default settings stand in for a failed load, so m_CommonSetting is not null once this has
  // finished.
  m_CommonSetting = loaded ? loaded : std::make_shared<CityCommonSetting>();
}

void PhotogramLimitedCamera::SetSettings(const std::vector<LimitedSetting>& data) {
  for (const LimitedSetting& setting : data) {
    for (LimitedInfo& info : m_Info) {
      // The first entry that accepts a setting takes it; a setting that no entry accepts is
      // dropped.
      if (info.TrySettingIfNeed(&setting)) break;
    }
  }
}

bool PhotogramLimitedCamera::HasContainsInMainCamera(LimitedType type) const {
  return std::ranges::any_of(m_Info,
                             [type](const LimitedInfo& info) { return info.InfoType() == type && info.IntoCamera(); });
}

std::vector<std::optional<std::string>> PhotogramLimitedCamera::GetContainsHappeningInMainCamera() const {
  std::vector<std::optional<std::string>> ids;
  for (const LimitedInfo& info : m_Info) {
    // A target without a setting adds an empty id, so the list has one element for each happening
    // in view.
    if (info.InfoType() == LimitedType::Happening && info.IntoCamera()) ids.push_back(info.UniqueID());
  }
  return ids;
}

bool PhotogramLimitedCamera::Contains(const Camera* camera) const {
  return std::ranges::any_of(m_Info, [camera](const LimitedInfo& info) { return info.Equals(camera); });
}

std::vector<PhotogramLimitedCamera::LimitedSetting> PhotogramLimitedCamera::CloneSettings() const {
  std::vector<LimitedSetting> settings;
  for (const LimitedInfo& info : m_Info) {
    if (info.HasSetting()) settings.push_back(info.Setting().Clone());
  }
  return settings;
}

Task<PhotogramLimitedCamera::Shot> PhotogramLimitedCamera::PhotographSub(LimitedInfo* target, bool isStory,
                                                                         CancellationToken ct) {
  if (!target) co_return Shot{std::nullopt, DateTime::FromUnixSeconds(0), nullptr};
  sceneObject().SetActive(true);
  target->Activate(true);
  for (LimitedInfo& other : m_Info) {
    // Keeps the other targets out of the picture; they come back after the shot.
    if (&other != target) other.Inactivate();
  }
  // The id goes out after Activate has switched on everything below the camera, so what a listener
  // hides in answer stays hidden for the render.
  m_OnDecideLimitedID.OnNext(target->UniqueID());
  // A shot may be asked for before SetUp has loaded the settings.
  if (!m_CommonSetting) co_await LoadCommonSetting(ct);
  std::shared_ptr<Texture> picture;
  // Without a camera the picture stays null, but the shot still carries the id and time.
  if (target->m_CameraData) picture = co_await target->Photograph(m_CommonSetting, isStory, ct);
  for (LimitedInfo& other : m_Info) {
    if (&other != target) other.Activate(false);
  }
  co_return Shot{target->UniqueID(), target->TimeStamp(), std::move(picture)};
}

Task<PhotogramLimitedCamera::Shot> PhotogramLimitedCamera::PhotographHappening(CancellationToken ct) {
  std::vector<LimitedInfo*> inView;
  for (LimitedInfo& info : m_Info) {
    if (info.InfoType() == LimitedType::Happening && info.IntoCamera()) inView.push_back(&info);
  }
  // std::ranges::max needs at least one element, so the empty case has to leave before it.
  if (inView.empty()) co_return Shot{};
  const int top = std::ranges::max(inView, {}, &LimitedInfo::HappeningPriority)->HappeningPriority();
  // With priorities 3, 7 and 7, top is 7, the 3 is dropped, and a random index picks from the two
  // that are left.
  std::erase_if(inView, [top](const LimitedInfo* info) { return info->HappeningPriority() != top; });
  Types::Random random;
  LimitedInfo* chosen = inView[random.Range(0, static_cast<int>(inView.size()) - 1)];
  Shot shot = co_await PhotographSub(chosen, false, ct);
  // A happening's shot goes back with an empty time in place of its target's stamp.
  shot.timeStamp = {};
  co_return shot;
}

Task<PhotogramLimitedCamera::Shot> PhotogramLimitedCamera::PhotographLimited(std::optional<std::string> unique_id,
                                                                             CancellationToken ct) {
  // An empty id must not reach the comparison: two empty optionals are equal, so it would match
  // the first target without a setting.
  if (unique_id) {
    for (LimitedInfo& info : m_Info) {
      if (info.UniqueID() == unique_id) co_return co_await PhotographSub(&info, false, ct);
    }
  }
  co_return Shot{std::nullopt, DateTime(), nullptr};
}

Task<std::vector<PhotogramLimitedCamera::StoryShot>> PhotogramLimitedCamera::PhotographStory(int story_id, int photo_id,
                                                                                             CancellationToken ct) {
  std::vector<StoryShot> shots;
  for (LimitedInfo& info : m_Info) {
    if (info.InfoType() != LimitedType::Story || !info.Equals(story_id)) continue;
    // A photo_id of -1 takes all photos of the story; 2 takes only the entries whose photo id is
    // 2.
    if (photo_id != -1 && info.StoryPhotoID() != photo_id) continue;
    // The shots run one after another, because each one switches the other targets off while it is
    // being taken.
    Shot shot = co_await PhotographSub(&info, true, ct);
    shots.push_back({shot.id, info.StoryPhotoID(), shot.timeStamp, std::move(shot.picture)});
  }
  co_return shots;
}

}  // namespace jorvel
