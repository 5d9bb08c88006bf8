/*
 * Keeps a mask registered with the render system while it is enabled, and hands its shape to the
 * lists that see its layer.
 */
#include "engine/render/sprite_mask.h"

#include "engine/prefab/fields.h"
#include "engine/render/render_system.h"

namespace jorvel {

void SpriteMask::Describe(ComponentFields<SpriteMask>& f) {
  f("sprite", &SpriteMask::mSprite);
  f("size", &SpriteMask::mSize);
}
REGISTER_COMPONENT(SpriteMask);

// It cuts only what the cameras draw.
void SpriteMask::OnEnable() { RenderSystem::Get().Add(this, false, this); }

void SpriteMask::OnDisable() { RenderSystem::Get().Remove(this); }

void SpriteMask::Draw(DrawList& list) {
  if (list.isOverlay() || !list.Sees(sceneObject().layer())) return;
  const Vector2 pivot = mSprite ? mSprite->pivot() : Vector2(0.5f);
  const Rect rect = Rect::FromCorners(-pivot * size(), (1.0f - pivot) * size());
  // Rebuilt at each draw, since the setters for sprite and size leave no mark that the mesh is out
  // of date.
  mMesh.Clear();
  mSprite ? mSprite->AddSliced(mMesh, rect) : mMesh.AddRect(rect, {});
  list.AddSpriteMask(mMesh, transform().localToWorld(), mSprite ? mSprite->texture().get() : nullptr);
}

}  // namespace jorvel
