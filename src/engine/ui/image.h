// Graphics that show pictures.
#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/layout.h"

namespace jorvel {

// Shows a sprite; without one, a plain rectangle of its colour. Given no size, it wakes with the sprite's.
class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type {
    // Sliced when the sprite has a border, otherwise simple.
    Auto,
    Simple,
    Sliced,
    Tiled,
    Filled,
  };
  enum class FillMethod { Horizontal, Vertical, Radial };
  // Where a fill starts. A horizontal one starts at the left and a vertical one at the bottom, unless told the
  // opposite.
  enum class FillOrigin { Top, Right, Bottom, Left, Default };

  const std::shared_ptr<Sprite>& sprite() const { return mSprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  // Shown in place of the sprite while it is set. Controls use it to show their state.
  void SetOverrideSprite(std::shared_ptr<Sprite> sprite) { SetMeshProperty(mOverrideSprite, sprite); }

  Type type() const { return mType; }
  void SetType(Type type) { SetMeshProperty(mType, type); }
  // Fits the picture inside the rectangle instead of stretching it. For simple and filled images.
  bool preserveAspect() const { return mPreserveAspect; }
  void SetPreserveAspect(bool preserve) { SetMeshProperty(mPreserveAspect, preserve); }

  float fillAmount() const { return mFillAmount; }
  void SetFillAmount(float amount) { SetMeshProperty(mFillAmount, Clamp01(amount)); }
  Tween TweenFillAmount(float to, float duration);
  void SetFillMethod(FillMethod method) { SetMeshProperty(mFillMethod, method); }
  void SetFillOrigin(FillOrigin origin) { SetMeshProperty(mFillOrigin, origin); }
  void SetFillClockwise(bool clockwise) { SetMeshProperty(mFillClockwise, clockwise); }

  // Gives the rectangle the sprite's own size.
  void SetNativeSize();

  const Texture* mainTexture() override;
  LayoutSizes GetLayoutSizes(Axis axis) override;

  static void Describe(ComponentFields<Image>& f);

 protected:
  void Awake() override;
  void OnPopulateMesh(Mesh& mesh) override;

 private:
  const Sprite* shownSprite() const { return mOverrideSprite ? mOverrideSprite.get() : mSprite.get(); }
  bool KeepsBorder() const;
  Rect PictureRect();
  void AddPicture(Mesh& mesh, const Rect& target);
  void CutToFill(Mesh& mesh, const Rect& target) const;

  std::shared_ptr<Sprite> mSprite;
  std::shared_ptr<Sprite> mOverrideSprite;
  Type mType = Type::Auto;
  bool mPreserveAspect = false;
  bool mFillCenter = true;
  float mBorderScale = 1;
  float mFillAmount = 1;
  FillMethod mFillMethod = FillMethod::Horizontal;
  FillOrigin mFillOrigin = FillOrigin::Default;
  bool mFillClockwise = true;
};

// Shows a texture, such as a photograph or what a camera drew; without one, a plain rectangle of its colour.
class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return mTexture; }
  void SetTexture(std::shared_ptr<Texture> texture) { mTexture = std::move(texture); }
  // The part of the texture that is shown, from 0 to 1 each way.
  Rect uvRect() const { return mUvRect; }
  void SetUvRect(Rect rect) { SetMeshProperty(mUvRect, rect); }

  // Gives the rectangle one unit for each pixel shown.
  void SetNativeSize();

  const Texture* mainTexture() override { return mTexture.get(); }

  static void Describe(ComponentFields<RawImage>& f);

 protected:
  void OnPopulateMesh(Mesh& mesh) override;

 private:
  std::shared_ptr<Texture> mTexture;
  Rect mUvRect{0, 0, 1, 1};
};

}  // namespace jorvel
