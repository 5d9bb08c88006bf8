/*
 * Enters a renderer in the render system while it is enabled, and begins its item in a draw list
 * before its meshes are added. The last visibility reported is kept, so that only changes are
 * emitted.
 */
#include "engine/render/renderer.h"

#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace jorvel {

void Renderer::Describe(ComponentFields<Renderer>& f) {
  f("sortingOrder", &Renderer::mSortingOrder);
  f("material", &Renderer::mMaterial);
  f("maskInteraction", &Renderer::mMaskInteraction);
  f("oneSided", &Renderer::mOneSided);
}

void Renderer::OnEnable() { RenderSystem::Get().Add(this, MayDrawOnOverlay(), this); }

void Renderer::OnDisable() { RenderSystem::Get().Remove(this); }

void Renderer::OnDestroy() { ReportVisibility(false); }

void Renderer::Draw(DrawList& list) {
  if (!IsDrawnIn(list)) return;
  list.BeginItem(mSortingOrder, transform().position());
  AddMeshes(list);
}

bool Renderer::FacesCamera(const Camera& camera) const {
  const Vector3 face = -Vector3(transform().localToWorld()[2]);
  const Transform& eye = camera.transform();
  // Orthographic rays are parallel, so position does not count. With both at rest, face and
  // direction are (0, 0, -1) and the product is 1: shown. Edge-on gives 0: hidden.
  const Vector3 towardsEye = camera.orthographic() ? -eye.forward() : eye.position() - transform().position();
  return glm::dot(face, towardsEye) > 0;
}

bool Renderer::isVisible() const { return isActiveAndEnabled() && RenderSystem::Get().IsSeenByAnyCamera(*this); }

// Only renderers that somebody listens to are tested in every frame.
Event<bool>& Renderer::visibilityChanged() {
  if (!std::exchange(mWatched, true)) RenderSystem::Get().WatchVisibility(*this);
  // With nobody listening, the last report is stale; starting from false, a visible renderer
  // reports itself to the new listener.
  if (!mVisibilityChanged.HasHandlers()) mReportedVisible = false;
  return mVisibilityChanged;
}

bool Renderer::KeepWatching() {
  mWatched = mVisibilityChanged.HasHandlers();
  return mWatched;
}

void Renderer::ReportVisibility(bool visible) {
  if (std::exchange(mReportedVisible, visible) != visible) mVisibilityChanged.Emit(visible);
}

}  // namespace jorvel
