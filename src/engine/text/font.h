// A typeface in one or more weights. Loading one reads no file: each face is opened when it is first used.
// Its stored form maps weights to faces, each the bytes of a font file or the name of an installed M PLUS file:
//   faces: {Regular: Mplus2-Regular.otf, Bold: <bytes>}
#pragma once

#include <map>

#include "engine/prefab/asset.h"
#include "engine/text/font_face.h"

namespace jorvel {

enum class FontWeight { Thin, ExtraLight, Light, Regular, Medium, SemiBold, Bold, ExtraBold, Black };

// What <b> makes of a weight.
FontWeight Bolder(FontWeight weight);

class Font : public Asset {
 public:
  static constexpr std::string_view kKind = "font";
  static std::shared_ptr<Font> Load(const Value& value, AssetSource& source);

  // M PLUS 2 in every weight, as installed.
  static const std::shared_ptr<Font>& Default();

  // The nearest weight that the font has.
  FontFace& Face(FontWeight weight);
  // One glyph for each character. What the font lacks is drawn as a look-alike or, like stars and arrows, from DejaVu
  // Sans; failing both it is `ShapedGlyph::kMissing`.
  std::vector<ShapedGlyph> Shape(std::u32string_view characters, FontWeight weight);

 private:
  std::map<FontWeight, FontFace> mFaces;
};

}  // namespace jorvel
