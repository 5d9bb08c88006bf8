// The base of components that cameras draw: sprites, tile maps, particles.
#pragma once

#include "engine/render/bounds.h"
#include "engine/render/draw_list.h"
#include "engine/scene/scene_object.h"

namespace jorvel {

class Renderer : public Component, public Drawable {
 public:
  static void Describe(ComponentFields<Renderer>& f);

  // Higher is on top, among renderers and canvases alike; at equal order, nearer the camera is.
  int sortingOrder() const { return mSortingOrder; }
  void SetSortingOrder(int order) { mSortingOrder = order; }
  // May be null, and is shared with other renderers.
  const std::shared_ptr<Material>& material() const { return mMaterial; }
  void SetMaterial(std::shared_ptr<Material> material) { mMaterial = std::move(material); }
  MaskInteraction maskInteraction() const { return mMaskInteraction; }
  void SetMaskInteraction(MaskInteraction interaction) { mMaskInteraction = interaction; }
  // A one-sided renderer shows only to cameras before its face, which looks along its object's -Z, as a card that
  // stands at rest before a camera at rest does. Seen from behind it is neither drawn nor visible.
  bool oneSided() const { return mOneSided; }
  void SetOneSided(bool oneSided) { mOneSided = oneSided; }
  bool FacesCamera(const Camera& camera) const;

  // In the world, around all that it draws.
  virtual Bounds bounds() const = 0;
  // Whether it is enabled and its bounds are in the view of an enabled camera that sees its layer.
  bool isVisible() const;
  // Tells of changes in `isVisible`, in Phase::Render; a renderer that is visible when first listened to says so too.
  Event<bool>& visibilityChanged();

 protected:
  // A subclass that overrides these calls them too.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // By default: by the cameras that see its layer.
  virtual bool IsDrawnIn(const DrawList& list) const {
    return !list.isOverlay() && list.Sees(sceneObject().layer()) && (!mOneSided || FacesCamera(*list.camera()));
  }
  // Whether `IsDrawnIn` may ever take the overlay; a renderer that says no is not asked for it.
  virtual bool MayDrawOnOverlay() const { return false; }
  // Adds the meshes to an item that has been begun.
  virtual void AddMeshes(DrawList& list) = 0;
  DrawStyle Style(const Texture* texture, Color tint = Color::White()) const {
    return {texture, mMaterial.get(), tint, mMaskInteraction};
  }

 private:
  friend class RenderSystem;

  void Draw(DrawList& list) final;
  void ReportVisibility(bool visible);
  bool KeepWatching();

  int mSortingOrder = 0;
  MaskInteraction mMaskInteraction = MaskInteraction::None;
  bool mOneSided = false;
  bool mWatched = false;
  bool mReportedVisible = false;
  std::shared_ptr<Material> mMaterial;
  Event<bool> mVisibilityChanged;
};

}  // namespace jorvel
