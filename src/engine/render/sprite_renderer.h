// Draws one sprite in its transform's XY plane, with the sprite's pivot at the origin.
#pragma once

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace jorvel {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
 public:
  static void Describe(ComponentFields<SpriteRenderer>& f);

  const std::shared_ptr<Sprite>& sprite() const { return mSprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { Change(mSprite, std::move(sprite)); }
  Color color() const { return mColor; }
  void SetColor(Color color) { mColor = color; }
  float alpha() const { return mColor.a; }
  void SetAlpha(float alpha) { mColor.a = alpha; }
  Tween TweenColor(Color to, float duration);
  Tween TweenFade(float alpha, float duration);
  // Mirrored about the pivot.
  bool flipX() const { return mFlipX; }
  void SetFlipX(bool flip) { Change(mFlipX, flip); }
  bool flipY() const { return mFlipY; }
  void SetFlipY(bool flip) { Change(mFlipY, flip); }
  SpriteDrawMode drawMode() const { return mDrawMode; }
  void SetDrawMode(SpriteDrawMode mode) { Change(mDrawMode, mode); }
  // In local units: the sprite's own size until one is set.
  Vector2 size() const { return mSize.value_or(mSprite ? mSprite->size() : Vector2(0)); }
  void SetSize(Vector2 size) { Change(mSize, std::optional(size)); }

  // What it covers in its own space.
  Rect localRect() const;
  Bounds bounds() const override { return Bounds::Around(localRect(), transform().localToWorld()); }

 protected:
  void OnEnable() override;
  void AddMeshes(DrawList& list) override;

 private:
  template <class T>
  void Change(T& field, T value) {
    mMeshStale |= field != value;
    field = std::move(value);
  }

  Vector2 mirror() const { return {mFlipX ? -1 : 1, mFlipY ? -1 : 1}; }
  Rect UnflippedRect() const;
  void BuildMesh();

  std::shared_ptr<Sprite> mSprite;
  Color mColor = Color::White();
  Mesh mMesh;
  bool mMeshStale = true;
  bool mFlipX = false;
  bool mFlipY = false;
  SpriteDrawMode mDrawMode = SpriteDrawMode::Simple;
  std::optional<Vector2> mSize;
};

}  // namespace jorvel
