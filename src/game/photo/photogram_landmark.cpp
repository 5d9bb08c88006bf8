/*
 * Keeps a landmark's in-frame flag, fade, mark and score. Start finds the sprite and the trigger
 * box, whose enter and exit events set the flag that GetPoint reads on this landmark and on its
 * rivals. Visible and Invisible start a fade and switch the box with it, while entering and
 * leaving Focus show and hide the mark.
 */
#include "game/photo/photogram_landmark.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/assets/keys/tag_names.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"

namespace jorvel {

REGISTER_COMPONENT(PhotogramLandmark);

void PhotogramLandmark::Describe(ComponentFields<PhotogramLandmark>& f) {
  f("m_IsSecretObject", &PhotogramLandmark::m_IsSecretObject);
  f("m_UniqueName", &PhotogramLandmark::m_UniqueName);
  f("m_UniqueID", &PhotogramLandmark::m_UniqueID);
  f("m_Point", &PhotogramLandmark::m_Point);
  f("m_GlareDemeritRatio", &PhotogramLandmark::m_GlareDemeritRatio);
  f("m_AlreadyPhotographingMark", &PhotogramLandmark::m_AlreadyPhotographingMark).Optional();
  f("m_TargetGraphic", &PhotogramLandmark::m_TargetGraphic).Optional();
}

void PhotogramLandmark::Awake() {
  PhotogramObject::Awake();
  sceneObject().SetTag(TagNameHelper::GetTagName(TagNameEnum::Landmark));
  // The base class dispatches only the entering of modes, so the exit from Focus is picked out of
  // the state stream here.
  RxDisposable() += OnStateExit().Subscribe(this, [this](StateMode left) {
    if (left == StateMode::Focus) OnFocus_Exit();
  });
}

void PhotogramLandmark::Start() {
  // A sprite set in the scene data wins, then one on this object, then one on a parent. With none,
  // fades do nothing.
  if (!m_TargetGraphic) m_TargetGraphic = GetComponent<SpriteRenderer>();
  if (!m_TargetGraphic) m_TargetGraphic = GetComponentInParent<SpriteRenderer>();
  // The box may stand on a child of its own, on a layer that the map's tap rays pass through.
  m_AwardArea = GetComponent<BoxCollider>();
  if (!m_AwardArea) m_AwardArea = GetComponentInChildren<BoxCollider>(true);
  if (m_AwardArea) {
    m_AwardArea->SetTrigger(true);
    const std::string_view cameraTag = TagNameHelper::GetTagName(TagNameEnum::MainCamera);
    m_AwardArea->onTriggerEnter.Add(this, [this, cameraTag](Ref<Collider> other) {
      if (other && other->sceneObject().tag() == cameraTag) m_IsIntoCameraFrame = true;
    });
    m_AwardArea->onTriggerExit.Add(this, [this, cameraTag](Ref<Collider> other) {
      if (other && other->sceneObject().tag() == cameraTag) m_IsIntoCameraFrame = false;
    });
  }
  ShowMark(false);
  SetCanChangeMode(true);
}

void PhotogramLandmark::Visible() {
  AnimationTargetAlpha(1, kFadeStep);
  if (m_AwardArea) m_AwardArea->SetEnabled(true);
}

void PhotogramLandmark::Invisible() {
  AnimationTargetAlpha(0, kFadeStep);
  if (m_AwardArea) m_AwardArea->SetEnabled(false);
  // Cleared by hand, so that the flag does not depend on an exit event from a box that has just
  // been disabled.
  m_IsIntoCameraFrame = false;
}

float PhotogramLandmark::GetPoint(std::span<const Ref<PhotogramLandmark>> others) const {
  const float point = static_cast<float>(m_Point);
  if (!m_IsIntoCameraFrame) return 0;
  if (others.size() <= 1) return point;
  const auto glaring = std::ranges::count_if(others, [this](const Ref<PhotogramLandmark>& other) {
    return other && other.get() != this && other->IsIntoCameraFrame();
  });
  // With 10 points and a ratio of 0.25, two other landmarks in frame leave 10 * (1 - 0.5) = 5.
  // Five would give a factor of -0.25, which is raised to 0 so that points never turn negative.
  return point * std::max(0.0f, 1 - m_GlareDemeritRatio * static_cast<float>(glaring));
}

Task<> PhotogramLandmark::OnFocus_Enter() {
  if (m_AlreadyPhotographingMark) {
    const std::shared_ptr<Data::User::CitySave> save =
        TheSave().mCitys->GetCitySaveDataIfExists(ThePlayer().mCurrentCityID);
    // A city without a save yet counts as having no photographed secrets, so the mark is hidden.
    ShowMark(save && std::ranges::find(save->PhotographedSecretId, m_UniqueID) != save->PhotographedSecretId.end());
  }
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

void PhotogramLandmark::OnFocus_Exit() { ShowMark(false); }

void PhotogramLandmark::ShowMark(bool show) const {
  if (m_AlreadyPhotographingMark) m_AlreadyPhotographingMark->SetActive(show);
}

void PhotogramLandmark::AnimationTargetAlpha(float to, float speed) {
  if (!m_TargetGraphic) return;
  // A newer fade stops the running one where it stands.
  m_AnimationCTSource.Cancel();
  // A cancelled source stays cancelled, so the next fade needs a new one.
  m_AnimationCTSource = CancellationSource();
  const float from = m_TargetGraphic->alpha();
  if (from == to) return;
  // A finished fade to 0 switches the sprite's object off, so it must be on again before fading
  // in.
  if (from == 0 && to > 0) m_TargetGraphic->sceneObject().SetActive(true);
  StartTask(m_AnimationCTSource.token(), Fade(to, to > from ? std::abs(speed) : -std::abs(speed)));
}

Task<> PhotogramLandmark::Fade(float to, float step) {
  while (m_TargetGraphic) {
    const float alpha = m_TargetGraphic->alpha() + step;
    // The last step lands exactly on the target: from 0.99 towards 1, a step of 0.025 gives 1.015,
    // so the alpha becomes 1 and the loop ends.
    if (step > 0 ? alpha >= to : alpha <= to) {
      m_TargetGraphic->SetAlpha(to);
      break;
    }
    m_TargetGraphic->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
    co_await NextFrame();
  }
  // A fade cancelled at its wait does not get here, so a fade-in that replaces it keeps the object
  // active.
  if (to == 0 && m_TargetGraphic) m_TargetGraphic->sceneObject().SetActive(false);
}

}  // namespace jorvel
