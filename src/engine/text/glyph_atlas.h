// The distance fields of the glyphs in use, made on demand and packed into one texture.
// Nothing is ever moved or evicted: when an atlas is full a fresh one is begun, and the old one's texture lives for as
// long as some text still draws from it.
#pragma once

#include <unordered_map>

#include "engine/render/texture.h"
#include "engine/text/font_face.h"

namespace jorvel {

struct AtlasGlyph {
  Rect bounds;  // In ems from the glyph's origin, with `kSpread` around the ink. Has no area for a blank glyph.
  Rect uv;
};

class GlyphAtlas {
 public:
  static constexpr float kPixelsPerEm = 56;
  // How far beyond the ink the field reaches, in ems. Outlines and soft shadows must stay within it.
  static constexpr float kSpread = 11 / kPixelsPerEm;

  // The default side holds some 570 kanji.
  explicit GlyphAtlas(int side = 2048) : mSide(side) {}

  // Null when there is no room left.
  const AtlasGlyph* FindOrAdd(FontFace& face, int glyphId);
  // Forgets every glyph and takes a new texture.
  void BeginAgain();

  const std::shared_ptr<Texture>& texture();

 private:
  // Glyphs stand side by side on shelves.
  struct Shelf {
    int y = 0;
    int height = 0;
    int used = 0;
  };

  std::optional<PixelRect> Allocate(Vector2Int size);

  int mSide;
  std::shared_ptr<Texture> mTexture;
  std::vector<Shelf> mShelves;
  std::unordered_map<uint64_t, AtlasGlyph> mGlyphs;
};

}  // namespace jorvel
