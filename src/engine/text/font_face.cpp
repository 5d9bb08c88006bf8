/*
 * Opens a font once, on first need, and serves two libraries from the same bytes: one turns
 * characters into positioned glyphs, the other yields outlines by glyph id. Both work in font
 * units, which are divided by the units per em on the way out. Outlines pass through a flattener
 * that remembers a pen position and replaces curves by short straight edges.
 */
#include "engine/text/font_face.h"

#include <utility>

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>
#include <hb.h>

#include "engine/base/log.h"

namespace jorvel {
namespace {

// How far, in ems, a flattened curve may stray from the true one.
constexpr float kFlatness = 0.001f;

// Collects FreeType's walk along an outline as straight edges.
class Flattener {
 public:
  static std::vector<OutlineEdge> Flatten(FT_Outline& outline, float unitsPerEm) {
    using Point = const FT_Vector*;
    // FreeType takes plain function pointers, so the lambdas capture nothing and find the
    // flattener through the pointer handed to each call. Returning 0 lets the walk go on.
    const FT_Outline_Funcs steps{
        .move_to = [](Point to, void* self) { return Of(self).MoveTo(to); },
        .line_to = [](Point to, void* self) { return Of(self).LineTo(Of(self).ToEms(to)); },
        .conic_to = [](Point control, Point to, void* self) { return Of(self).ConicTo(control, to); },
        .cubic_to = [](Point first, Point second, Point to, void* self) { return Of(self).CubicTo(first, second, to); },
    };
    Flattener flattener(unitsPerEm);
    FT_Outline_Decompose(&outline, &steps, &flattener);
    return std::move(flattener.mEdges);
  }

 private:
  explicit Flattener(float unitsPerEm) : mUnitsPerEm(unitsPerEm) {}
  static Flattener& Of(void* self) { return *static_cast<Flattener*>(self); }

  Vector2 ToEms(const FT_Vector* point) const { return Vector2(point->x, point->y) / mUnitsPerEm; }

  int MoveTo(const FT_Vector* to) {
    mPen = ToEms(to);
    return 0;
  }

  int LineTo(Vector2 to) {
    // The exchange yields the old pen position as the edge's start and moves the pen in one go, so
    // consecutive edges join exactly.
    mEdges.push_back({std::exchange(mPen, to), to});
    return 0;
  }

  int ConicTo(const FT_Vector* control, const FT_Vector* to) {
    // The same curve written as a cubic: its inner points lie two thirds of the way from each end
    // to the control point. On a line, 0, 3, 6 becomes 0, 2, 4, 6.
    return Curve(mPen, Lerp(mPen, ToEms(control), 2 / 3.0f), Lerp(ToEms(to), ToEms(control), 2 / 3.0f), ToEms(to));
  }

  int CubicTo(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to) {
    return Curve(mPen, ToEms(first), ToEms(second), ToEms(to));
  }

  int Curve(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const float bend = std::max(glm::length(a - 2.0f * b + c), glm::length(b - 2.0f * c + d));
    // The error of equal pieces shrinks with the square of their number. A bend of 0.01 gives the
    // root of 7.5, about 2.74, hence 3 pieces; a bend of 0 gives none, leaving just the closing
    // line.
    const int pieces = static_cast<int>(std::ceil(std::sqrt(0.75f * bend / kFlatness)));
    for (int i = 1; i < pieces; ++i) {
      const float t = static_cast<float>(i) / pieces;
      const float s = 1 - t;
      LineTo(a * (s * s * s) + b * (3 * s * s * t) + c * (3 * s * t * t) + d * (t * t * t));
    }
    // Ends on the given point rather than a computed one, so rounding opens no gap in the contour.
    return LineTo(d);
  }

  float mUnitsPerEm;
  Vector2 mPen{0};
  std::vector<OutlineEdge> mEdges;
};

hb_blob_t* MakeBlob(const FontFace::Source& source) {
  if (const auto* path = std::get_if<std::filesystem::path>(&source)) return hb_blob_create_from_file(path->c_str());
  const std::string_view bytes = AsText(std::get<Bytes>(source));
  // The bytes are not copied, so they must outlive the blob. They do, because mSource is declared
  // before mLibraries and is therefore destroyed after it.
  return hb_blob_create(bytes.data(), bytes.size(), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
}

uint32_t NextSerial() {
  static uint32_t last = 0;
  return ++last;
}

}  // namespace

// HarfBuzz shapes and FreeType reads outlines, both from one mapping of the file.
struct FontFace::Libraries {
  hb_blob_t* blob = nullptr;
  hb_font_t* shaper = nullptr;
  FT_Library freeType = nullptr;
  FT_Face face = nullptr;

  ~Libraries() {
    // Closes the face as well, which reads from the blob's memory, so the blob has to go last.
    FT_Done_FreeType(freeType);
    hb_font_destroy(shaper);
    hb_blob_destroy(blob);
  }
};

FontFace::FontFace(Source source) : mSource(std::move(source)), mSerial(NextSerial()) {}

// Defined here because destroying the unique_ptr needs the complete Libraries.
FontFace::~FontFace() = default;

bool FontFace::Open() {
  // After a failed attempt Libraries exists without a shaper, so later calls neither read the file
  // nor log again.
  if (mLibraries) return mLibraries->shaper != nullptr;
  mLibraries = std::make_unique<Libraries>();
  Libraries& open = *mLibraries;
  open.blob = MakeBlob(mSource);
  unsigned size = 0;
  const auto* data = reinterpret_cast<const FT_Byte*>(hb_blob_get_data(open.blob, &size));
  if (FT_Init_FreeType(&open.freeType) != 0 || FT_New_Memory_Face(open.freeType, data, size, 0, &open.face) != 0 ||
      !FT_IS_SCALABLE(open.face)) {
    const auto* path = std::get_if<std::filesystem::path>(&mSource);
    Log::Error("Cannot read the font {}", path ? path->string() : "in a bundle");
    return false;
  }
  hb_face_t* face = hb_face_create(open.blob, 0);
  open.shaper = hb_font_create(face);
  // The font holds its own reference to the face.
  hb_face_destroy(face);
  return true;
}

std::vector<ShapedGlyph> FontFace::Shape(std::u32string_view characters) {
  std::vector<ShapedGlyph> glyphs(characters.size());
  if (characters.empty() || !Open()) return glyphs;

  const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), hb_buffer_destroy);
  const int length = static_cast<int>(characters.size());
  hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const uint32_t*>(characters.data()), length, 0, length);
  // Keeps a cluster number for each character, where the default level would merge a mark's
  // cluster with its base. The numbers index `glyphs` below.
  hb_buffer_set_cluster_level(buffer.get(), HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
  // Set rather than guessed, so that neither the locale nor a text's first letter changes its spacing.
  hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer.get(), HB_SCRIPT_LATIN);
  hb_buffer_set_language(buffer.get(), hb_language_from_string("ja", -1));
  const hb_feature_t noLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
  hb_shape(mLibraries->shaper, buffer.get(), &noLigatures, 1);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
  const float unitsPerEm = mLibraries->face->units_per_EM;
  for (unsigned i = 0; i < count; ++i) {
    ShapedGlyph& glyph = glyphs[infos[i].cluster];
    // When several glyphs share a character, their advances add up but only the first is drawn.
    // With 1000 units per em, an advance of 500 becomes 0.5.
    glyph.advance += positions[i].x_advance / unitsPerEm;
    if (glyph.id != ShapedGlyph::kNone) continue;
    glyph.face = this;
    // After shaping, this field holds a glyph index, no longer a character.
    glyph.id = static_cast<int>(infos[i].codepoint);
    glyph.offset = Vector2(positions[i].x_offset, positions[i].y_offset) / unitsPerEm;
  }
  return glyphs;
}

std::vector<OutlineEdge> FontFace::Outline(int glyphId) {
  // A negative id, such as kNone, has no outline. Without scaling, the points come in font units,
  // as the division by units per em expects.
  if (glyphId < 0 || !Open() || FT_Load_Glyph(mLibraries->face, glyphId, FT_LOAD_NO_SCALE) != 0) return {};
  return Flattener::Flatten(mLibraries->face->glyph->outline, mLibraries->face->units_per_EM);
}

}  // namespace jorvel
