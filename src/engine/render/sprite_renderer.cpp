/*
 * Keeps the sprite's quads in a mesh and rebuilds it at drawing time, only when it is stale.
 * Setters that alter the shape go through Change, which marks it; the colour travels with the draw
 * call, so changing it costs no rebuild.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/prefab/fields.h"
#include "engine/render/render_system.h"

namespace jorvel {

void SpriteRenderer::Describe(ComponentFields<SpriteRenderer>& f) {
  f.Base<Renderer>();
  f("sprite", &SpriteRenderer::sprite, &SpriteRenderer::SetSprite);
  f("color", &SpriteRenderer::mColor);
  f("flipX", &SpriteRenderer::flipX, &SpriteRenderer::SetFlipX);
  f("flipY", &SpriteRenderer::flipY, &SpriteRenderer::SetFlipY);
  f("drawMode", &SpriteRenderer::drawMode, &SpriteRenderer::SetDrawMode);
  // Reads the field itself, so that an unset size stays unset instead of becoming the sprite's
  // own.
  f("size", &SpriteRenderer::mSize,
    [](SpriteRenderer& self, std::optional<Vector2> size) { self.Change(self.mSize, size); });
}
REGISTER_COMPONENT(SpriteRenderer);

Rect SpriteRenderer::UnflippedRect() const {
  return mSprite ? Rect::FromCorners(-mSprite->pivot() * size(), (1.0f - mSprite->pivot()) * size()) : Rect{};
}

Rect SpriteRenderer::localRect() const {
  const Rect rect = UnflippedRect();
  const Vector2 a = rect.min() * mirror();
  const Vector2 b = rect.max() * mirror();
  // Mirroring swaps the corners: -1 to 3 becomes 1 to -3, which is sorted to -3 to 1.
  return Rect::FromCorners(glm::min(a, b), glm::max(a, b));
}

// Needs a sprite; AddMeshes checks for one first.
void SpriteRenderer::BuildMesh() {
  mMesh.Clear();
  switch (mDrawMode) {
    case SpriteDrawMode::Simple: mSprite->AddStretched(mMesh, UnflippedRect()); break;
    case SpriteDrawMode::Sliced: mSprite->AddSliced(mMesh, UnflippedRect()); break;
    case SpriteDrawMode::Tiled: mSprite->AddTiled(mMesh, UnflippedRect()); break;
  }
  // Mirrored only after building, because tiling needs a positive length.
  for (Vertex& vertex : mMesh.vertices) vertex.position *= Vector3(mirror(), 1);
  mMeshStale = false;
  RenderSystem::Get().SetGeometry(*this, mMesh.vertices.data());
}

void SpriteRenderer::OnEnable() {
  Renderer::OnEnable();
  // A mesh built earlier may still be fresh, and then BuildMesh would not run to report it.
  RenderSystem::Get().SetGeometry(*this, mMesh.vertices.data());
}

void SpriteRenderer::AddMeshes(DrawList& list) {
  if (!mSprite) return;
  if (mMeshStale) BuildMesh();
  list.Add(mMesh, transform().localToWorld(), Style(mSprite->texture().get(), mColor));
}

}  // namespace jorvel
