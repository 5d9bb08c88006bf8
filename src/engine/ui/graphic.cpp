/*
 * Caches a rectangle's mesh and draws it. Setters that affect vertices only raise `mDirty` and
 * queue the graphic; `mesh()` does the rebuilding, from `OnPopulateMesh` and then the enabled
 * effects. The tint stays out of the vertices and is handed to the draw list, so a fade needs no
 * rebuild.
 */
#include "engine/ui/graphic.h"

#include "engine/prefab/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/components_of.h"
#include "engine/ui/layout/layout.h"

namespace jorvel {

void Graphic::Describe(ComponentFields<Graphic>& f) {
  f("color", &Graphic::color, &Graphic::SetColor);
  f("material", &Graphic::mMaterial);
  f("raycast", &Graphic::mRaycastTarget);
  f("hitMargin", &Graphic::mHitMargin);
}

void Graphic::OnEnable() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Graphic::OnDisable() { SetLayoutDirty(); }

void Graphic::SetColor(Color color) { SetMeshProperty(mColor, color); }

Color Graphic::tint() const {
  if (mTintDuration <= 0) return mTintTo;
  return Lerp(mTintFrom, mTintTo, static_cast<float>(Time::unscaledTime() - mTintStart) / mTintDuration);
}

void Graphic::FadeTint(Color target, float duration) {
  // Read before the other fields change, so a fade that interrupts another starts from the tint of
  // that moment.
  mTintFrom = tint();
  mTintTo = target;
  mTintStart = Time::unscaledTime();
  mTintDuration = duration;
}

Rect Graphic::hitRect() {
  const Rect rect = transform().rect();
  // A margin of 5 makes a 100 by 40 rectangle hit as 110 by 50; a negative one shrinks it.
  return Rect::FromCorners(rect.min() - mHitMargin, rect.max() + mHitMargin);
}

Canvas* Graphic::canvas() { return Canvas::Of(transform()); }

void Graphic::SetVerticesDirty() {
  mDirty = true;
  transform().NoteChange();
  // A disabled graphic is not queued but keeps `mDirty`, and `OnEnable` comes through here again.
  if (isActiveAndEnabled()) CanvasSystem::Get().QueueRebuild(*this);
}

void Graphic::SetLayoutDirty() { Layout::MarkDirty(transform()); }

const Mesh& Graphic::mesh() {
  const Rect rect = transform().rect();
  if (!mDirty && rect == mMeshRect) return mMesh;
  // Cleared before the mesh is filled, so a change made during filling still causes another
  // rebuild.
  mDirty = false;
  mMeshRect = rect;
  mMesh.Clear();
  OnPopulateMesh(mMesh);
  ForEachEnabled<MeshEffect>(sceneObject(), [this](MeshEffect& effect) { effect.ModifyMesh(mMesh); });
  return mMesh;
}

void Graphic::OnPopulateMesh(Mesh& mesh) { mesh.AddRect(transform().rect(), {0, 0, 1, 1}, Color32::From(mColor)); }

void Graphic::Draw(DrawList& list, const Matrix4& toWorld, Color tint) {
  const Mesh& quads = mesh();
  list.Add(quads, toWorld, {.texture = mainTexture(), .material = mMaterial.get(), .tint = tint});
}

void MeshEffect::SetVerticesDirty() {
  if (Graphic* graphic = FindEnabled<Graphic>(sceneObject())) graphic->SetVerticesDirty();
}

}  // namespace jorvel
