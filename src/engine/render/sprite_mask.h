// An unseen shape. A renderer whose `maskInteraction` is set shows only inside, or only outside, the opaque pixels of
// all the masks that its camera sees.
#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"

namespace jorvel {

class SpriteMask : public Component, public Drawable {
 public:
  static void Describe(ComponentFields<SpriteMask>& f);

  // Without a sprite the shape is a centred rectangle of the size.
  const std::shared_ptr<Sprite>& sprite() const { return mSprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { mSprite = std::move(sprite); }
  // In local units: the sprite's own size until one is set.
  Vector2 size() const { return mSize.value_or(mSprite ? mSprite->size() : Vector2(0)); }
  void SetSize(Vector2 size) { mSize = size; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Draw(DrawList& list) override;

  std::shared_ptr<Sprite> mSprite;
  std::optional<Vector2> mSize;
  Mesh mMesh;
};

}  // namespace jorvel
