/*
 * Turns a sprite's picture into textured quads. Stretching adds one part; slicing and tiling cut
 * both axes into strips and add a part where a row crosses a column. All of them end in AddPart,
 * which clips the wanted share of the picture to the stored pixels, so trimmed margins stay empty
 * instead of being filled. It relies on mTrimmed and mUv, which the constructor works out once.
 */
#include "engine/render/sprite.h"

#include <cmath>
#include <stdexcept>

#include "engine/render/sprite_atlas.h"

namespace jorvel {
namespace {

// Beyond this many along one side, tiles are stretched.
constexpr float kMaxTiles = 128;

// One column or row of a sliced sprite: a share of the picture, and where it goes.
struct Strip {
  float source;
  float sourceLength;
  float target;
  float targetLength;
  bool isMiddle;
};

// Calls `visit` with each strip along one axis. `size`, `low` and `high` are the picture's length and borders.
template <class Visit>
void ForEachStrip(float size, float low, float high, float start, float length, bool tiled, Visit visit) {
  // Borders of 10 and 10 in a length of 10 shrink by 0.5 to 5 each, which leaves no middle.
  const float shrink = low + high > std::abs(length) ? std::abs(length) / (low + high) : 1;
  // Takes the sign of the length, so that with a negative one the strips run backwards from
  // `start`.
  const float scale = std::copysign(shrink, length);
  const float tile = size - low - high;
  const float middle = length - (low + high) * scale;
  if (low > 0) visit(Strip{0, low / size, start, low * scale, false});
  if (tiled && tile > 0 && middle > 0) {
    // A tile of 1 over a middle of 256 gets a step of 2, which holds the count to 128.
    const float step = std::max(tile, middle / kMaxTiles);
    for (float done = 0; done < middle; done += step) {
      // The last piece is cut, not squeezed: a tile of 4 over 10 gives 4, 4 and 2, the last
      // showing half the tile.
      const float piece = std::min(step, middle - done);
      visit(Strip{low / size, tile / size * piece / step, start + low * scale + done, piece, true});
    }
  } else if (shrink == 1) {
    // Borders that together exceed the picture would make the source length negative, hence the
    // floor of zero.
    visit(Strip{low / size, std::max(tile, 0.0f) / size, start + low * scale, middle, true});
  }
  if (high > 0) visit(Strip{1 - high / size, high / size, start + length - high * scale, high * scale, false});
}

// Where `inner`, a part of `from`, lands when `from` is stretched over `to`. A side without length fills `to`.
Rect MapRect(const Rect& inner, const Rect& from, const Rect& to) {
  Vector2 low(0);
  Vector2 high(1);
  for (int axis : {0, 1}) {
    if (from.size()[axis] <= 0) continue;
    // An inner span of 2 to 3 in a `from` of 1 to 5 gives 0.25 to 0.5.
    low[axis] = (inner.min()[axis] - from.min()[axis]) / from.size()[axis];
    high[axis] = (inner.max()[axis] - from.min()[axis]) / from.size()[axis];
  }
  return Rect::FromCorners(to.min() + low * to.size(), to.min() + high * to.size());
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Load(const Value& stored, AssetSource& assets) {
  const Value& name = stored.At("name");
  std::shared_ptr<Sprite> sprite = assets.Require<SpriteAtlas>(stored.At("atlas"))->GetSprite(name.AsString());
  if (!sprite) name.Fail("the atlas has no sprite " + name.AsString());
  return sprite;
}
REGISTER_ASSET(Sprite);

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, const SpriteLayout& layout)
    : mTexture(std::move(texture)), mLayout(layout) {
  // Written as a negation so that NaN is refused too. It must come before UvRect is called on the
  // texture.
  if (!mTexture || !(layout.pixelsPerUnit > 0)) throw std::invalid_argument("a sprite needs a texture and a scale");
  SetName(std::move(name));
  const Vector2 stored(layout.area.width, layout.area.height);
  if (mLayout.fullSize == Vector2Int(0)) mLayout.fullSize = stored;
  const Vector2 full = glm::max(Vector2(mLayout.fullSize), Vector2(1));
  // The trim offset counts down from the top, shares count up from the bottom: 30 stored rows, 10
  // below the top of 100, start at 60 and cover 0.6 to 0.9.
  const Vector2 corner(layout.trimOffset.x, full.y - layout.trimOffset.y - stored.y);
  mTrimmed = Rect::FromCorners(corner / full, (corner + stored) / full);
  mUv = mTexture->UvRect(layout.area);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit) {
  // Read before the texture is moved away below. A null texture gets an empty area and is then
  // refused by the constructor.
  const PixelRect area = texture ? PixelRect{0, 0, texture->width(), texture->height()} : PixelRect{};
  return std::make_shared<Sprite>("", std::move(texture),
                                  SpriteLayout{.area = area, .pivot = pivot, .pixelsPerUnit = pixelsPerUnit});
}

void Sprite::AddStretched(Mesh& mesh, const Rect& target, Color32 color) const {
  AddPart(mesh, {0, 0, 1, 1}, target, color);
}

void Sprite::AddSliced(Mesh& mesh, const Rect& target, Color32 color, bool fillCenter) const {
  AddCells(mesh, target, color, fillCenter, false);
}

void Sprite::AddTiled(Mesh& mesh, const Rect& target, Color32 color, bool fillCenter) const {
  AddCells(mesh, target, color, fillCenter, true);
}

void Sprite::AddPart(Mesh& mesh, const Rect& part, const Rect& target, Color32 color) const {
  if (target.width == 0 || target.height == 0 || !part.Overlaps(mTrimmed)) return;
  const Rect stored = Rect::FromCorners(glm::max(part.min(), mTrimmed.min()), glm::min(part.max(), mTrimmed.max()));
  // If the stored pixels span 0.25 to 0.75 of the width, a whole picture drawn 100 wide gets a
  // quad from 25 to 75.
  mesh.AddRect(MapRect(stored, part, target), MapRect(stored, mTrimmed, mUv), color);
}

void Sprite::AddCells(Mesh& mesh, const Rect& target, Color32 color, bool fillCenter, bool tiled) const {
  const Border& edge = border();
  ForEachStrip(size().y, edge.bottom, edge.top, target.y, target.height, tiled, [&](const Strip& row) {
    ForEachStrip(size().x, edge.left, edge.right, target.x, target.width, tiled, [&](const Strip& column) {
      // Without borders the middle is the whole picture, so it is drawn even when the centre is
      // not to be filled.
      if (row.isMiddle && column.isMiddle && !fillCenter && hasBorder()) return;
      AddPart(mesh, {column.source, row.source, column.sourceLength, row.sourceLength},
              {column.target, row.target, column.targetLength, row.targetLength}, color);
    });
  });
}

}  // namespace jorvel
