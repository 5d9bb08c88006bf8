// The base of everything that a canvas draws: a rectangle with a colour and a mesh that is rebuilt only when it is
// stale. By itself it is a plain rectangle of its colour.
#pragma once

#include <memory>

#include "engine/render/draw_list.h"
#include "engine/scene/scene_object.h"

namespace jorvel {

class Canvas;

// Subclasses that override OnEnable or OnDisable must call these.
class Graphic : public Component {
 public:
  Color color() const { return mColor; }
  void SetColor(Color color);
  float alpha() const { return mColor.a; }
  void SetAlpha(float alpha) { SetColor(mColor.WithAlpha(alpha)); }
  Tween TweenColor(Color to, float duration);
  Tween TweenFade(float alpha, float duration);

  // A second colour that multiplies the first. Controls use it to show their state.
  Color tint() const;
  // Over unscaled seconds.
  void FadeTint(Color target, float duration);

  // None is the default material.
  const std::shared_ptr<Material>& material() const { return mMaterial; }
  void SetMaterial(std::shared_ptr<Material> material) { mMaterial = std::move(material); }

  // Whether fingers hit it. Transparent pixels are hit too.
  bool raycastTarget() const { return mRaycastTarget; }
  void SetRaycastTarget(bool target) { mRaycastTarget = target; }
  // The rectangle that fingers hit, in local units.
  Rect hitRect();

  // The nearest canvas on or above the object.
  Canvas* canvas();

  // The mesh is rebuilt in this frame's Phase::Layout, or when it is asked for before that. A change of the rectangle's
  // size is noticed without this.
  void SetVerticesDirty();
  // For a graphic that is a layout element: the size that it asks for has changed.
  void SetLayoutDirty();
  // In local units, up to date and with the mesh effects applied.
  const Mesh& mesh();
  // None is plain white.
  virtual const Texture* mainTexture() { return nullptr; }
  // `tint` holds this graphic's own and the alpha of its canvas groups.
  virtual void Draw(DrawList& list, const Matrix4& toWorld, Color tint);

  static void Describe(ComponentFields<Graphic>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Fills an empty mesh, with `color()` in its vertices.
  virtual void OnPopulateMesh(Mesh& mesh);

  template <class T>
  void SetMeshProperty(T& property, const T& value) {
    if (property == value) return;
    property = value;
    SetVerticesDirty();
  }

 private:
  friend class CanvasSystem;

  Color mColor = Color::White();
  std::shared_ptr<Material> mMaterial;
  bool mRaycastTarget = true;
  float mHitMargin = 0;

  Color mTintFrom = Color::White();
  Color mTintTo = Color::White();
  double mTintStart = 0;
  float mTintDuration = 0;

  Mesh mMesh;
  Rect mMeshRect;
  bool mDirty = true;
  bool mQueued = false;
};

// Changes the mesh of the graphic on the same object each time it is rebuilt. Effects run in component order.
// Subclasses that override OnEnable or OnDisable must call these.
class MeshEffect : public Component {
 public:
  virtual void ModifyMesh(Mesh& mesh) = 0;

 protected:
  void OnEnable() override { SetVerticesDirty(); }
  void OnDisable() override { SetVerticesDirty(); }

  // Call when the effect's settings change.
  void SetVerticesDirty();
};

}  // namespace jorvel
