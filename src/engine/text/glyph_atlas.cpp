/*
 * Draws glyph outlines as distance fields and packs them on shelves in one texture. FindOrAdd
 * answers from mGlyphs when it can; otherwise it measures the outline, reserves a place, draws the
 * field and uploads it. A glyph refused for want of room stays refused until BeginAgain. New pages
 * come from a single slot, which Allocate has filled on another thread once the shelves reach far
 * enough down.
 */
#include "engine/text/glyph_atlas.h"

#include <future>
#include <utility>

#include "engine/text/glyph_pages.h"

namespace jorvel {
namespace {

// Shelves come in heights that are multiples of this, so that glyphs of nearly one height share them.
constexpr int kShelfStep = 4;
// Once shelves reach this many quarters of the side, the next page is cleared ahead.
constexpr int kNextPageAtQuarters = 3;
constexpr float kSpreadPixels = GlyphAtlas::kSpread * GlyphAtlas::kPixelsPerEm;

// In whole atlas pixels from the glyph's origin.
Rect FieldBounds(std::span<const OutlineEdge> edges) {
  // There must be at least one edge, and only end points count, so each start has to be the end of
  // another edge. Ink from 0.1 to 0.4 em spans 5.6 to 22.4 pixels, and with the spread and outward
  // rounding -6 to 34.
  Vector2 min = edges.front().to;
  Vector2 max = min;
  for (const OutlineEdge& edge : edges) {
    min = glm::min(min, edge.to);
    max = glm::max(max, edge.to);
  }
  return Rect::FromCorners(glm::floor(min * GlyphAtlas::kPixelsPerEm - kSpreadPixels),
                           glm::ceil(max * GlyphAtlas::kPixelsPerEm + kSpreadPixels));
}

Bitmap DrawField(std::vector<OutlineEdge> edges, Rect bounds) {
  for (OutlineEdge& edge : edges) {
    edge.from = edge.from * GlyphAtlas::kPixelsPerEm - bounds.min();
    edge.to = edge.to * GlyphAtlas::kPixelsPerEm - bounds.min();
  }
  const Vector2Int size(bounds.size());
  Bitmap field(size.x, size.y, PixelFormat::OneChannel, MakeDistanceField(edges, size, kSpreadPixels));
  field.FlipVertically();
  return field;
}

struct PageOnItsWay {
  int side = 0;
  std::future<Bitmap> pixels;
};

// Only the main thread clears ahead and takes pages.
PageOnItsWay& NextPage() {
  static PageOnItsWay next;
  return next;
}

}  // namespace

void ClearGlyphPageAhead(int side) {
  PageOnItsWay& next = NextPage();
  if (next.pixels.valid() && next.side == side) return;
  next.side = side;
  // Assigning over a future from std::async waits for its task, so dropping a page of another side
  // blocks until that page is done.
  next.pixels = std::async(std::launch::async, [side] { return Bitmap(side, side, PixelFormat::OneChannel); });
}

Bitmap TakeGlyphPage(int side) {
  PageOnItsWay& next = NextPage();
  // get() leaves the future invalid, which lets ClearGlyphPageAhead start another page.
  if (next.pixels.valid() && next.side == side) return next.pixels.get();
  return Bitmap(side, side, PixelFormat::OneChannel);
}

const AtlasGlyph* GlyphAtlas::FindOrAdd(FontFace& face, int glyphId) {
  // The cast keeps a negative id from spreading its sign into the serial's half.
  const uint64_t key = uint64_t{face.serial()} << 32 | static_cast<uint32_t>(glyphId);
  if (const auto found = mGlyphs.find(key); found != mGlyphs.end()) return &found->second;

  std::vector<OutlineEdge> edges = face.Outline(glyphId);
  // A blank glyph is stored too, without taking room, so its outline is fetched just once.
  if (edges.empty()) return &mGlyphs[key];
  const Rect bounds = FieldBounds(edges);
  const std::optional<PixelRect> place = Allocate(Vector2Int(bounds.size()));
  if (!place) return nullptr;
  texture()->Update(DrawField(std::move(edges), bounds), place->x, place->y);
  return &(mGlyphs[key] = {Rect::FromCorners(bounds.min() / kPixelsPerEm, bounds.max() / kPixelsPerEm),
                           mTexture->UvRect(*place)});
}

// Pointers handed out by FindOrAdd dangle after this. The new texture is made at the next call to
// texture().
void GlyphAtlas::BeginAgain() { *this = GlyphAtlas(mSide); }

const std::shared_ptr<Texture>& GlyphAtlas::texture() {
  if (!mTexture) mTexture = std::make_shared<Texture>(TakeGlyphPage(mSide));
  return mTexture;
}

std::optional<PixelRect> GlyphAtlas::Allocate(Vector2Int size) {
  // Rounds up to a whole step: 37 becomes 40, and 40 stays.
  const int height = (size.y + kShelfStep - 1) / kShelfStep * kShelfStep;
  auto shelf =
      std::ranges::find_if(mShelves, [&](const Shelf& s) { return s.height == height && s.used + size.x <= mSide; });
  if (shelf == mShelves.end()) {
    const int y = mShelves.empty() ? 0 : mShelves.back().y + mShelves.back().height;
    if (y + height > mSide || size.x > mSide) return std::nullopt;
    if ((y + height) * 4 > mSide * kNextPageAtQuarters) ClearGlyphPageAhead(mSide);
    shelf = mShelves.insert(shelf, {y, height});
  }
  return PixelRect{std::exchange(shelf->used, shelf->used + size.x), shelf->y, size.x, size.y};
}

}  // namespace jorvel
