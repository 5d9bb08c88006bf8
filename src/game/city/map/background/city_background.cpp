/*
 * Puts scenery objects into one of two stored poses, city or photo, and records what a photo needs
 * to show the same scenery again. Awake gathers the mob, animators and landmarks, and SetSettings
 * hands each pose pair to the child whose hierarchy path matches. Entering photo mode applies the
 * photo poses and then takes a baseline of local transforms, while renderer callbacks keep a list
 * of what is in view. GetTransformData compares the current state with both, so it depends on that
 * baseline having been taken.
 */
#include "game/city/map/background/city_background.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/text/string_utils.h"
#include "game/core/text/text_extensions.h"
#include "game/photo/photogram_landmark.h"

namespace jorvel {

REGISTER_COMPONENT(CityBackGround);

namespace {

// Every object below `root`, inactive ones included, in hierarchy order; `root` itself first.
void Walk(Transform& root, const std::function<void(Transform&)>& visit) {
  // Parents come before their children. A visitor that returns early skips only that object, since
  // its children are still walked.
  visit(root);
  for (Transform* child : root.children()) Walk(*child, visit);
}

bool IsWhite(Color color) { return color == Color::White(); }

void ApplyPose(Transform& target, Vector3 position, Vector3 angles, Vector3 scale) {
  target.SetLocalPosition(position);
  target.SetLocalEulerAngles(angles);
  target.SetLocalScale(scale);
}

}  // namespace

// One scenery object.

void CityBackGround::ChildInfo::Describe(ComponentFields<ChildInfo>& f) {
  f("m_CacheTransform", &ChildInfo::m_CacheTransform);
  // Loading goes through SetSetting instead of writing the field directly.
  f("m_Setting", &ChildInfo::m_Setting,
    [](ChildInfo& info, CitySetting::BackgroundSetting setting) { info.SetSetting(std::move(setting)); });
}

void CityBackGround::ChildInfo::OnCity_Enter() {
  // A child without a setting keeps its present pose; applying an unset one would move it to
  // default values.
  if (!m_CacheTransform || !m_HasSetting) return;
  ApplyPose(*m_CacheTransform, m_Setting.m_CityPosition, m_Setting.m_CityEularAngles, m_Setting.m_CityScale);
}

void CityBackGround::ChildInfo::OnPhotogram_Enter() {
  if (!m_CacheTransform || !m_HasSetting) return;
  ApplyPose(*m_CacheTransform, m_Setting.m_PhotogramPosition, m_Setting.m_PhotogramEularAngles,
            m_Setting.m_PhotogramScale);
}

// Tweens run side by side for the same `time`, and only for properties not yet at their target.
// `prepare` can add to the sequence before it is awaited, and still runs when nothing has to move.
Task<> CityBackGround::ChildInfo::ExecTween(Vector3 position, Vector3 angle, Vector3 scale, float time,
                                            std::function<void(Sequence&)> prepare) {
  const Ref<Transform> target = m_CacheTransform;
  if (!target) co_return;
  Sequence sequence(target.get());
  if (target->localPosition() != position) sequence.Join(target->TweenLocalMove(position, time));
  if (target->localEulerAngles() != angle) sequence.Join(target->TweenLocalRotate(angle, time));
  if (target->localScale() != scale) sequence.Join(target->TweenScale(scale, time));
  if (prepare) prepare(sequence);
  co_await sequence;
}

// The background.

void CityBackGround::Describe(ComponentFields<CityBackGround>& f) { f("m_Children", &CityBackGround::m_Children); }

// These lists are filled once, so a component added below later is not paused, scored or hidden
// through them.
void CityBackGround::Awake() {
  CityObject::Awake();
  m_UniqueMobs.clear();
  if (const Ref<CityUniqueMob> mob = GetComponentInChildren<CityUniqueMob>(true)) m_UniqueMobs.push_back(mob);
  m_Animators = GetComponentsInChildren<Animator>(true);
  m_Landmarks = GetComponentsInChildren<PhotogramLandmark>(true);
}

void CityBackGround::Start() {
  SetCanChangeMode(true);
  ChangeMode(StateMode::City, false);
}

// The first child with a matching path takes the setting and ends the search, so if two children
// share a path only the first is posed. A setting without a match is ignored, and an empty list
// leaves earlier settings in place.
void CityBackGround::SetSettings(const std::vector<CitySetting::BackgroundSetting>& settings) {
  if (settings.empty() || m_Children.empty()) return;
  const std::string own = GetHierarchyName(this) + "/";
  for (const CitySetting::BackgroundSetting& setting : settings) {
    for (ChildInfo& child : m_Children) {
      if (!child.m_CacheTransform) continue;
      if (GetRelativeHierarchyName(child.m_CacheTransform, own) != setting.m_HierarchyName) continue;
      child.SetSetting(setting);
      break;
    }
  }
}

// Hides the mob whose id equals `characterId` and shows any other.
void CityBackGround::SetVisibleMob(int32_t characterId) {
  for (const Ref<CityUniqueMob>& mob : m_UniqueMobs) {
    if (mob) mob->sceneObject().SetActive(mob->CharacterID() != characterId);
  }
}

// Moves the children only: the mode stays as it is and no new baseline is taken.
void CityBackGround::ForcePhotogramTransform() {
  for (ChildInfo& child : m_Children) child.OnPhotogram_Enter();
}

void CityBackGround::PauseAnimations() {
  // A non-empty list means a pause is already in force. Only animators that were enabled get
  // listed, so resuming does not switch on one that was off before.
  if (!m_PausingAnimators.empty()) return;
  for (const Ref<Animator>& animator : m_Animators) {
    if (animator && animator->enabled()) {
      animator->SetEnabled(false);
      m_PausingAnimators.push_back(animator);
    }
  }
}

void CityBackGround::ResumeAnimations() {
  for (const Ref<Animator>& animator : m_PausingAnimators) {
    if (animator) animator->SetEnabled(true);
  }
  m_PausingAnimators.clear();
}

// Switches off objects with an animator unless a listed path starts with the animator's own path.
// With "Town/Gate/Door" listed, the animator on "Town/Gate" stays, because deactivating it would
// take Door with it. Names outside this background's path don't count.
void CityBackGround::DisactiveAnimator(std::string_view root, const std::vector<std::string>& withoutInChild) {
  const std::string own = GetRelativeHierarchyName(this, root);
  for (const Ref<Animator>& animator : m_Animators) {
    if (!animator) continue;
    std::string path = ReplaceAll(GetHierarchyName(animator), "\\", "/");
    if (!StringUtils::CheckBlankString(root) && StartsWithEx(path, root))
      path = path.substr(std::min(path.size(), root.size()));
    const bool needed = std::ranges::any_of(withoutInChild, [&](const std::string& name) {
      const std::string slashed = ReplaceAll(name, "\\", "/");
      return name.starts_with(own) && !StringUtils::CheckBlankString(name) && slashed.starts_with(path);
    });
    if (!needed) animator->sceneObject().SetActive(false);
  }
}

std::string CityBackGround::RelativeName(const Transform& transform, std::string_view root) {
  return GetRelativeHierarchyName(&transform, root);
}

void CityBackGround::TakePhotogramBaseline() {
  // Old subscriptions go together with the old data, so a repeated call doesn't leave two handlers
  // on one renderer.
  m_CacheParentTransformDict.clear();
  m_CacheChildrenVisibleList.clear();
  m_VisibleSubscriptions.Clear();
  Walk(transform(), [this](Transform& object) {
    // Objects inactive at this moment get no baseline and no visibility tracking.
    if (!object.sceneObject().activeInHierarchy()) return;
    m_CacheParentTransformDict[&object] = Types::Posture::FromLocalTransform(object);
    const Ref<Renderer> renderer = object.sceneObject().GetComponent<Renderer>();
    if (!renderer) return;
    const Ref<Transform> handle = &object;
    m_VisibleSubscriptions += renderer->visibilityChanged().Add(this, [this, handle](bool visible) {
      // The lookup keeps each object in the list at most once, even if a renderer reports the same
      // state twice.
      const auto found = std::ranges::find(m_CacheChildrenVisibleList, handle);
      if (visible && found == m_CacheChildrenVisibleList.end()) m_CacheChildrenVisibleList.push_back(handle);
      if (!visible && found != m_CacheChildrenVisibleList.end()) m_CacheChildrenVisibleList.erase(found);
    });
  });
}

// Records moved ancestors, because a child can shift in the picture while its own local pose is
// unchanged: if Gate moved and Door below it did not, Gate must be recorded for Door to appear in
// place.
void CityBackGround::CaptureChangedParents(const Transform& object, std::string_view root, Snapshot& out) const {
  std::vector<const Transform*> ancestors;
  for (Ref<Transform> parent = object.parent(); parent && parent.get() != &transform(); parent = parent->parent()) {
    ancestors.push_back(parent.get());
  }
  // Ancestors were collected from the nearest up, so the reverse order writes the outermost first.
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    const Transform& ancestor = **it;
    const auto stored = m_CacheParentTransformDict.find(&ancestor);
    if (stored == m_CacheParentTransformDict.end() ||
        stored->second.EqualsLocal(Ref<Transform>(const_cast<Transform*>(&ancestor)))) {
      continue;
    }
    const std::string name = RelativeName(ancestor, root);
    // Siblings share ancestors, so one may already be recorded.
    if (out.contains(name)) continue;
    out[name] = CityTransformData::PoseOf(ancestor, std::make_shared<CityTransformData::TransformData>());
  }
}

CityBackGround::Snapshot CityBackGround::GetTransformData(std::string_view root) const {
  Snapshot result;
  Walk(transform(), [&](Transform& object) {
    if (&object == &transform() || !object.sceneObject().activeInHierarchy()) return;
    const std::string name = RelativeName(object, root);
    if (StringUtils::CheckBlankString(name)) return;
    const Ref<ParticleSystem> particles = object.sceneObject().GetComponent<ParticleSystem>();
    const Ref<Renderer> renderer = object.sceneObject().GetComponent<Renderer>();
    const Ref<SpriteRenderer> sprite = object.sceneObject().GetComponent<SpriteRenderer>();
    // Particle systems are recorded whether or not they are listed as visible.
    if (!particles) {
      const bool visible =
          std::ranges::find(m_CacheChildrenVisibleList, Ref<Transform>(&object)) != m_CacheChildrenVisibleList.end();
      if (!visible) return;
    }
    CaptureChangedParents(object, root, result);
    // Particles and tinted sprites are recorded even when unmoved, since their seed, time or
    // colour matters; anything else must differ from its baseline pose.
    if (!particles && !(sprite && !IsWhite(sprite->color()))) {
      const auto stored = m_CacheParentTransformDict.find(&object);
      if (stored == m_CacheParentTransformDict.end() || stored->second.EqualsLocal(&object)) return;
    }
    std::shared_ptr<CityTransformData::DataBase> entry;
    if (particles) {
      // A particle system is its own renderer: its seed and time show the same picture again.
      auto data = std::make_shared<CityTransformData::ParticleTransformData>();
      data->RandomSeed = particles->randomSeed();
      data->Time = particles->time();
      entry = data;
    } else if (renderer) {
      if (!renderer->enabled()) return;
      auto data = std::make_shared<CityTransformData::RendererTransformData>();
      data->VertexColor = sprite ? sprite->color() : Color::White();
      entry = data;
    }
    // The walk reaches parents first, so an entry already here belongs to another object with the
    // same path, and the later one replaces it.
    result.erase(name);
    result[name] = CityTransformData::PoseOf(object, std::move(entry));
  });
  return result;
}

std::vector<std::string> CityBackGround::GetInactiveHierarchy(std::string_view root) const {
  std::vector<std::string> names;
  Walk(transform(), [&](Transform& object) {
    // Tests the object's own flag, so an active child of an inactive parent is not listed.
    if (object.sceneObject().activeSelf()) return;
    const std::string name = RelativeName(object, root);
    if (!StringUtils::CheckBlankString(name)) names.push_back(name);
  });
  return names;
}

// Each landmark is given the whole list when it works out its points. Without landmarks the total
// is 0.
float CityBackGround::CalculateLandmarksTotalPoint() const {
  float total = 0;
  for (const Ref<PhotogramLandmark>& landmark : m_Landmarks) {
    if (landmark) total += landmark->GetPoint(m_Landmarks);
  }
  return total;
}

std::optional<std::vector<int32_t>> CityBackGround::GetSecretObjectIdIntoCamera() const {
  // No value means there are no landmarks at all; an empty list means no secret object is in the
  // frame.
  if (m_Landmarks.empty()) return std::nullopt;
  std::vector<int32_t> ids;
  for (const Ref<PhotogramLandmark>& landmark : m_Landmarks) {
    if (landmark && landmark->IsSecretObject() && landmark->IsIntoCameraFrame()) ids.push_back(landmark->UniqueID());
  }
  return ids;
}

void CityBackGround::TransformMode(StateMode mode) {
  // Any mode other than City gets the photo pose.
  for (ChildInfo& child : m_Children) mode == StateMode::City ? child.OnCity_Enter() : child.OnPhotogram_Enter();
}

std::vector<CitySetting::BackgroundSetting> CityBackGround::CloneSettings() const {
  std::vector<CitySetting::BackgroundSetting> settings;
  for (const ChildInfo& child : m_Children) {
    if (child.m_HasSetting) settings.push_back(child.Setting().Clone());
  }
  return settings;
}

Task<> CityBackGround::OnCity_Enter() {
  for (ChildInfo& child : m_Children) child.OnCity_Enter();
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

Task<> CityBackGround::OnPhotogram_Enter() {
  for (ChildInfo& child : m_Children) child.OnPhotogram_Enter();
  // Must follow the posing above: a baseline of the city poses would make objects moved by the
  // photo pose count as changed.
  TakePhotogramBaseline();
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

}  // namespace jorvel
