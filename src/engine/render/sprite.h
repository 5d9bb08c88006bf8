// A named picture on a part of a texture, and the quads that draw it stretched, nine-sliced or tiled.
// A sprite never changes once made. Its measures are in units, not pixels, with Y up.
#pragma once

#include <memory>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace jorvel {

// The margins that keep their size when a sprite is sliced.
struct Border {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;

  bool operator==(const Border&) const = default;
};

struct SpriteLayout {
  // Where the stored pixels are in the texture.
  PixelRect area;
  // The picture's size in pixels before its transparent margins were trimmed off (zero when none were), and where
  // the stored pixels lay in it, from its top left.
  Vector2Int fullSize;
  Vector2Int trimOffset;
  // From (0, 0) at the lower left to (1, 1).
  Vector2 pivot{0.5f, 0.5f};
  // In units.
  Border border;
  float pixelsPerUnit = 1;
};

class Sprite : public Asset {
 public:
  // Stored as "<atlas>/<name>". Its `name()` is the second half alone.
  static constexpr std::string_view kKind = "sprite";
  static std::shared_ptr<Sprite> Load(const Value& stored, AssetSource& assets);

  Sprite(std::string name, std::shared_ptr<Texture> texture, const SpriteLayout& layout);
  // All of a texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 1);

  const std::shared_ptr<Texture>& texture() const { return mTexture; }
  const SpriteLayout& layout() const { return mLayout; }
  Vector2 pivot() const { return mLayout.pivot; }
  const Border& border() const { return mLayout.border; }
  bool hasBorder() const { return mLayout.border != Border{}; }
  float pixelsPerUnit() const { return mLayout.pixelsPerUnit; }
  // Of the whole picture, trimmed margins included.
  Vector2 size() const { return Vector2(mLayout.fullSize) / mLayout.pixelsPerUnit; }
  // The whole picture around its pivot.
  Rect rect() const { return Rect::FromCorners(-pivot() * size(), (1.0f - pivot()) * size()); }

  // The share of the whole picture (0 to 1 each way) that the stored pixels cover, and their texture coordinates.
  const Rect& trimmedRect() const { return mTrimmed; }
  const Rect& uv() const { return mUv; }

  // Each adds the quads that fill `target` with the picture.
  void AddStretched(Mesh& mesh, const Rect& target, Color32 color = Color32::White()) const;
  // Borders shrink in proportion when the target is too small for them.
  void AddSliced(Mesh& mesh, const Rect& target, Color32 color = Color32::White(), bool fillCenter = true) const;
  // As sliced, but what lies between the borders repeats from the lower left.
  void AddTiled(Mesh& mesh, const Rect& target, Color32 color = Color32::White(), bool fillCenter = true) const;
  // Stretches only `part` (a share of the whole picture, 0 to 1 each way) over `target`.
  void AddPart(Mesh& mesh, const Rect& part, const Rect& target, Color32 color = Color32::White()) const;

 private:
  void AddCells(Mesh& mesh, const Rect& target, Color32 color, bool fillCenter, bool tiled) const;

  std::shared_ptr<Texture> mTexture;
  SpriteLayout mLayout;
  Rect mTrimmed;
  Rect mUv;
};

}  // namespace jorvel
