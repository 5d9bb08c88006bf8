/*
 * Builds the meshes of sprite and texture graphics. For an `Image`, `PictureRect` chooses the
 * area, `AddPicture` fills it stretched, sliced or tiled, and `CutToFill` then trims a partly
 * filled one. `KeepsBorder` decides for drawing, aspect and layout alike whether the sprite's
 * border counts.
 */
#include "engine/ui/image.h"

#include "engine/prefab/fields.h"
#include "engine/ui/mesh_cutting.h"

namespace jorvel {

REGISTER_COMPONENT(Image);
REGISTER_COMPONENT(RawImage);

void Image::Describe(ComponentFields<Image>& f) {
  f.Base<Graphic>();
  f("sprite", &Image::sprite, &Image::SetSprite);
  f("type", &Image::mType);
  f("preserveAspect", &Image::mPreserveAspect);
  f("fillCenter", &Image::mFillCenter);
  f("borderScale", &Image::mBorderScale);
  f("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
  f("fillMethod", &Image::mFillMethod);
  f("fillOrigin", &Image::mFillOrigin);
  f("fillClockwise", &Image::mFillClockwise);
}

void Image::Awake() {
  // Only with equal anchors does a zero `sizeDelta` mean no size; between separate anchors it
  // means filling the space exactly.
  if (transform().sizeDelta() == Vector2(0) && transform().anchorMin() == transform().anchorMax()) SetNativeSize();
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == mSprite) return;
  mSprite = std::move(sprite);
  SetVerticesDirty();
  SetLayoutDirty();
}

void Image::SetNativeSize() {
  if (mSprite) transform().SetSize(mSprite->size());
}

const Texture* Image::mainTexture() { return shownSprite() ? shownSprite()->texture().get() : nullptr; }

bool Image::KeepsBorder() const {
  if (mType == Type::Sliced || mType == Type::Tiled) return true;
  // `Auto` and `Filled` images keep a border if the sprite has one, but preserving the aspect
  // turns that off.
  return mType != Type::Simple && !mPreserveAspect && shownSprite() && shownSprite()->hasBorder();
}

LayoutSizes Image::GetLayoutSizes(Axis axis) {
  if (!mSprite) return {};
  const Border& border = mSprite->border();
  // Borders of 12 and 8 at a scale of 2 ask for a width of 40. The sizes are those of `mSprite`,
  // even while an override is shown.
  const Vector2 borders = Vector2(border.left + border.right, border.bottom + border.top) * mBorderScale;
  return {.preferred = Along(KeepsBorder() ? borders : mSprite->size(), axis)};
}

void Image::OnPopulateMesh(Mesh& mesh) {
  const Rect target = PictureRect();
  if (target.width <= 0 || target.height <= 0) return;
  AddPicture(mesh, target);
  // The cut comes after the whole picture is laid down, so a partial fill hides part of it instead
  // of squeezing it.
  if (mType == Type::Filled && mFillAmount < 1) CutToFill(mesh, target);
}

Rect Image::PictureRect() {
  const Rect rect = transform().rect();
  if (!mPreserveAspect || !shownSprite() || KeepsBorder()) return rect;
  const Vector2 native = shownSprite()->size();
  // The smaller ratio fits both ways: a 200 by 100 sprite in a 100 by 100 rectangle gets 0.5 and
  // becomes 100 by 50. The pivot shares out the 50 left over, so 0.5 puts 25 below.
  const Vector2 size = native * std::min(rect.width / native.x, rect.height / native.y);
  const Vector2 corner = rect.min() + (rect.size() - size) * transform().pivot();
  return Rect::FromCorners(corner, corner + size);
}

void Image::AddPicture(Mesh& mesh, const Rect& target) {
  const Sprite* sprite = shownSprite();
  const Color32 vertexColor = Color32::From(color());
  if (!sprite) return mesh.AddRect(target, {0, 0, 1, 1}, vertexColor);
  if (!KeepsBorder()) return sprite->AddStretched(mesh, target, vertexColor);

  const float scale = mBorderScale > 0 ? mBorderScale : 1;
  // The sprite is laid out in a rectangle divided by the scale and then multiplied back, which
  // enlarges borders and tiles but not the outline. At a scale of 2, a width of 200 is built as
  // 100, and a border of 10 ends up as 20.
  const Rect unscaled = Rect::FromCorners(target.min() / scale, target.max() / scale);
  if (mType == Type::Tiled) {
    sprite->AddTiled(mesh, unscaled, vertexColor, mFillCenter);
  } else {
    sprite->AddSliced(mesh, unscaled, vertexColor, mFillCenter);
  }
  // This scales every vertex in the mesh, so the mesh must have been empty at the start.
  for (Vertex& vertex : mesh.vertices) vertex.position *= scale;
}

void Image::CutToFill(Mesh& mesh, const Rect& target) const {
  if (mFillAmount <= 0) return mesh.Clear();
  if (mFillMethod == FillMethod::Radial) {
    // Origins are quarter turns in enum order: top 0, right 0.25, bottom 0.5, left 0.75. `Default`
    // counts as top.
    const float start = mFillOrigin == FillOrigin::Default ? 0 : static_cast<float>(mFillOrigin) / 4;
    // An anticlockwise sector is moved back by its own length so that it ends at the origin; the
    // start can be negative.
    return KeepSector(mesh, target, mFillClockwise ? start : start - mFillAmount, mFillAmount);
  }
  const bool horizontal = mFillMethod == FillMethod::Horizontal;
  // Any origin but the opposite one acts as the default, so a horizontal fill from `Top` starts at
  // the left.
  const bool reversed = mFillOrigin == (horizontal ? FillOrigin::Right : FillOrigin::Top);
  const Vector2 forward = horizontal ? Vector2(1, 0) : Vector2(0, 1);
  // Only the coordinate along the fill matters. For x from 0 to 200 and an amount of 0.25, the cut
  // is at 50 and keeps the left, or at 150 and keeps the right when reversed.
  const Vector2 edge = Lerp(target.min(), target.max(), reversed ? 1 - mFillAmount : mFillAmount);
  KeepHalfPlane(mesh, edge, reversed ? forward : -forward);
}

void RawImage::Describe(ComponentFields<RawImage>& f) {
  f.Base<Graphic>();
  f("texture", &RawImage::mTexture);
  f("uvRect", &RawImage::uvRect, &RawImage::SetUvRect);
}

void RawImage::SetNativeSize() {
  // Half of a 512 pixel wide texture gives a width of 256.
  if (mTexture) transform().SetSize(mTexture->size() * mUvRect.size());
}

void RawImage::OnPopulateMesh(Mesh& mesh) { mesh.AddRect(transform().rect(), mUvRect, Color32::From(color())); }

}  // namespace jorvel
