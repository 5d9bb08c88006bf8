// A still map rebuilt from a stored photograph's snapshot, so that the picture can be rendered again: every object is
// put back where the snapshot has it, and whatever the snapshot does not name is switched off. A snapshot that
// cannot be read rebuilds nothing, and the map is still made ready.

#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/assets/keys/layer_names.h"
#include "game/assets/keys/tag_names.h"
#include "game/city/map/avatar/city_avatar.h"
#include "game/city/map/background/city_background.h"
#include "game/city/map/city_controller.h"
#include "game/core/text/text_extensions.h"
#include "game/photo/photograph_generator.h"
#include "game/save/files/encrypted_files.h"
#include "game/story/partner/partner.h"

namespace jorvel {
namespace {

using Snapshot = CityTransformData;

// Paths below the map, with every occurrence of the map's own prefix taken out.
std::string RelativePath(const Transform& transform, const std::string& prefix) {
  std::string path = transform.Path();
  // With the prefix "Map/", the path "Map/Ring/Stage" becomes "Ring/Stage". The search goes on
  // from the place of the cut, so occurrences that follow directly are removed too. An empty
  // prefix is excluded because it would be found everywhere and the loop would never end.
  for (size_t at = path.find(prefix); !prefix.empty() && at != std::string::npos; at = path.find(prefix, at)) {
    path.erase(at, prefix.size());
  }
  return path;
}

// Pivot and anchors go first, since the anchored position and the size delta are measured against
// them.
void ApplyRect(Transform& transform, const Snapshot::RectValues& rect) {
  if (!transform.isRect()) return;
  transform.SetPivot(rect.Pivot);
  transform.SetAnchorMin(rect.AnchorMin);
  transform.SetAnchorMax(rect.AnchorMax);
  transform.SetAnchoredPosition(rect.AnchoredPosition);
  transform.SetSizeDelta(rect.SizeDelta);
}

void ApplyCamera(Transform& transform, const Snapshot::CameraValues& values) {
  const Ref<Camera> camera = transform.GetComponent<Camera>();
  if (!camera) return;
  camera->SetOrthographicSize(values.OrthoGraphicSize);
  camera->SetNearClip(values.NearClipPlane);
  camera->SetFarClip(values.FarClipPlane);
}

// The common pose is applied first, then whatever the recorded kind adds. The kind with both rect
// and camera values is tested before the single ones so that both halves are applied. A missing
// component is passed over and the pose still holds.
void ApplyPose(Transform& transform, const Snapshot::DataBase& pose) {
  transform.SetLocalPosition(pose.LocalPosition);
  transform.SetLocalEulerAngles(pose.LocalEularAngles);
  transform.SetLocalScale(pose.LocalScale);
  if (const auto* both = dynamic_cast<const Snapshot::CameraRectTransformData*>(&pose)) {
    ApplyRect(transform, *both);
    ApplyCamera(transform, *both);
  } else if (const auto* rect = dynamic_cast<const Snapshot::RectTransformData*>(&pose)) {
    ApplyRect(transform, *rect);
  } else if (const auto* camera = dynamic_cast<const Snapshot::CameraTransformData*>(&pose)) {
    ApplyCamera(transform, *camera);
  } else if (const auto* particle = dynamic_cast<const Snapshot::ParticleTransformData*>(&pose)) {
    if (const Ref<ParticleSystem> system = transform.GetComponent<ParticleSystem>()) {
      // The seed is set before the simulation runs, so that the same seed and elapsed time lead to
      // the recorded picture of the particles.
      system->SetRandomSeed(particle->RandomSeed);
      system->Simulate(particle->Time);
    }
  } else if (const auto* renderer = dynamic_cast<const Snapshot::RendererTransformData*>(&pose)) {
    if (const Ref<Renderer> shown = transform.GetComponent<Renderer>()) {
      // RebuildFromSnapshot may have switched this renderer off in its first pass; a recorded
      // renderer is switched back on here.
      shown->SetEnabled(true);
      if (const Ref<SpriteRenderer> sprite = shown.As<SpriteRenderer>()) sprite->SetColor(renderer->VertexColor);
    }
  }
}

// Read whole, or not at all.
std::shared_ptr<Snapshot> ReadSnapshot(const std::string& file) {
  try {
    QTXEncryptDataReader reader(file);
    return Snapshot::Deserialize(reader.ReadAll());
  } catch (const std::exception& error) {
    Log::Warning("A photograph's snapshot cannot be read, so its map is not rebuilt: {}", error.what());
    return nullptr;
  }
}

}  // namespace

// Each early return leaves the map as StartUp built it, and StartUp then goes on to mark it ready.
Task<> CityController::StaticBoot() {
  if (BootStaticMode != CityStaticMode::RevertPhotograph || IsNullOrWhitespace(BootStaticPhotogramDataPath)) co_return;
  const std::shared_ptr<Snapshot> record =
      ReadSnapshot(BootStaticPhotogramTransformDirPath + "/" + BootStaticPhotogramDataPath + ".bytes");
  if (!record || record->Data.empty()) co_return;
  // The slash is part of the prefix so that what remains is a path starting at the map's child.
  const std::string prefix = Path() + "/";
  if (m_Background) {
    m_Background->ForcePhotogramTransform();
    std::vector<std::string> kept;
    // The recorded paths are collected now, because RebuildFromSnapshot erases entries as it uses
    // them.
    for (const auto& [path, pose] : record->Data) kept.push_back(path);
    m_Background->DisactiveAnimator(prefix, kept);
  }
  // The partner is exchanged only if another one was photographed. This is awaited because the
  // rebuild walks the hierarchy and has to find the right partner in it.
  if (AddressableKeyHelper::GetAddress(m_AvatarKey) != record->PartnerAddress) {
    co_await SetPartnerAsync(AddressableKeyHelper::ConvertFromAddress(record->PartnerAddress), false, true,
                             record->PartnerInstanceName);
  }
  // The partner stands frozen in the recorded pose; without one, the rest of the picture is still put back.
  if (m_PartnerData) {
    // The animation is stepped to its recorded frame before the rebuild disables the animators.
    co_await m_PartnerData->StepAnimeAsync(record->PartnerAnimHash, record->PartnerAnimLayer,
                                           record->PartnerAnimNormalizeTime);
  }
  RebuildFromSnapshot(*record, prefix);
}

// Uses up the record: a pose is erased once applied, so the caller cannot use it for a second
// rebuild.
void CityController::RebuildFromSnapshot(CityTransformData& record, const std::string& prefix) {
  // A running animator would overwrite the poses set below.
  for (const Ref<Animator>& animator : GetComponentsInChildren<Animator>()) animator->SetEnabled(false);
  for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>()) {
    const std::string path = RelativePath(renderer->transform(), prefix);
    if (!record.ContainsIgnoreInactiveObject(path) || record.ContainsIgnoreInactiveSprite(path)) {
      renderer->SetEnabled(false);
    }
  }
  // The photograph generator renders the picture again, so it stays as it is.
  const std::string generatorPath = m_Generator ? RelativePath(m_Generator->transform(), prefix) : std::string();
  // The list is taken before any object is switched off, so that switching off a parent does not
  // drop its children from the walk; their poses are still applied.
  const std::vector<Ref<Transform>> transforms = GetComponentsInChildren<Transform>();
  for (const Ref<Transform>& target : transforms) {
    if (!target || target == &transform()) continue;
    const std::string path = RelativePath(*target, prefix);
    if (!generatorPath.empty() && StartsWithEx(path, generatorPath)) continue;
    // The pose is applied before its entry is erased, as the pointer leads into the record. If two
    // objects share a path, the first takes the pose and the second is switched off unless the
    // record lists it as one to leave alone.
    if (const auto* pose = record.Data.Find(path); pose && *pose) {
      ApplyPose(*target, **pose);
      record.Data.erase(path);
    } else if (!record.ContainsIgnoreInactiveObject(path)) {
      target->sceneObject().SetActive(false);
    }
  }
  const int layer = LayerNameHelper::GetLayer(LayerNameEnum::WithOutStoryDemo);
  for (const Ref<Transform>& target : GetComponentsInChildren<Transform>(true)) {
    if (target->sceneObject().tag() != TagNameHelper::GetTagName(TagNameEnum::CityMob)) continue;
    // Mobs below another controller nested in this map belong to that one and keep their layer.
    if (target->GetComponentInParent<CityController>(true) != Ref<CityController>(this)) continue;
    for (const Ref<Transform>& part : target->GetComponentsInChildren<Transform>(true))
      part->sceneObject().SetLayer(layer);
  }
}

}  // namespace jorvel
