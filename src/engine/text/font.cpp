/*
 * Picks a face for a weight and shapes text with it, filling gaps from elsewhere. Faces come from
 * a stored value or from the installed set. Shaping asks the chosen face first, then tries a
 * look-alike in that face, and last the fallback face.
 */
#include "engine/text/font.h"

#include "engine/base/enum_names.h"
#include "engine/text/unicode.h"

namespace jorvel {
namespace {

std::filesystem::path InstalledFile(const std::string& name) {
  return std::filesystem::path("/usr/share/fonts/opentype/mplus") / name;
}

FontFace::Source ReadFace(const Value& face) {
  if (!face.IsString()) return face.AsBinary();
  if (face.AsString().find('/') != std::string::npos)
    face.Fail("expected the name of an installed font file, not a path");
  return InstalledFile(face.AsString());
}

// M PLUS 2 lacks most full-width and half-width forms, and a few common signs.
char32_t LookAlike(char32_t character) {
  // The two strings pair up by position, so they must stay equally long.
  constexpr std::u32string_view kLacking = U"～【】〔〕《》〇〝〟";
  constexpr std::u32string_view kShownAs = U"〜[][]〈〉○“”";
  const size_t index = kLacking.find(character);
  return index == std::u32string_view::npos ? Unicode::ToUsualWidth(character) : kShownAs[index];
}

FontFace& FallbackFace() {
  static FontFace face(std::filesystem::path("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
  return face;
}

}  // namespace

REGISTER_ASSET(Font);

FontWeight Bolder(FontWeight weight) {
  // Regular becomes ExtraBold, and SemiBold becomes Black.
  return weight < FontWeight::SemiBold ? FontWeight::ExtraBold : FontWeight::Black;
}

std::shared_ptr<Font> Font::Load(const Value& value, AssetSource&) {
  value.AllowOnly({"faces"});
  auto font = std::make_shared<Font>();
  for (const auto& [name, face] : value.At("faces").AsMap()) {
    const std::optional<FontWeight> weight = EnumFromName<FontWeight>(name);
    if (!weight) face.Fail(fmt::format("unknown font weight '{}'", name));
    font->mFaces.try_emplace(*weight, ReadFace(face));
  }
  if (font->mFaces.empty()) value.Fail("a font needs at least one face");
  return font;
}

const std::shared_ptr<Font>& Font::Default() {
  static const std::shared_ptr<Font> font = [] {
    auto installed = std::make_shared<Font>();
    for (const auto& [weight, name] : EnumMembers<FontWeight>()) {
      installed->mFaces.try_emplace(static_cast<FontWeight>(weight), InstalledFile(fmt::format("Mplus2-{}.otf", name)));
    }
    return installed;
  }();
  return font;
}

FontFace& Font::Face(FontWeight weight) {
  const auto distance = [&](const auto& face) {
    return std::abs(static_cast<int>(face.first) - static_cast<int>(weight));
  };
  // Distance is counted in steps of the enum, and a tie goes to the lighter weight: with only
  // Regular and SemiBold, Medium gets Regular. The map must not be empty.
  return std::ranges::min_element(mFaces, {}, distance)->second;
}

std::vector<ShapedGlyph> Font::Shape(std::u32string_view characters, FontWeight weight) {
  std::vector<ShapedGlyph> glyphs = Face(weight).Shape(characters);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (glyphs[i].id != ShapedGlyph::kMissing || Unicode::IsControl(characters[i])) continue;
    const std::u32string standIn(1, LookAlike(characters[i]));
    // One character replaces one, so glyphs and characters keep the same indices.
    glyphs[i] = Face(weight).Shape(standIn).front();
    if (glyphs[i].id == ShapedGlyph::kMissing) glyphs[i] = FallbackFace().Shape(standIn).front();
  }
  return glyphs;
}

}  // namespace jorvel
