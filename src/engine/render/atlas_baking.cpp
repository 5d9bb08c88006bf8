#include "engine/render/atlas_baking.h"

#include <fmt/format.h>
#include <stb_rect_pack.h>

#include <cstring>

namespace jorvel {
namespace {

constexpr int kPageSide = 2048;
// Sprites start on multiples of this many pixels and have as many around them, so that the two reduced copies of a
// page never mix neighbours.
constexpr int kCell = 4;
// Transparent pixels left around a trimmed picture, for its edge to fade into.
constexpr int kTrimMargin = 2;

struct Placement {
  // The part of the source picture that is stored.
  PixelRect kept;
  int page = 0;
  Vector2Int corner;
};

int CellsFor(int pixels) { return (pixels + kCell - 1) / kCell + 2; }

PixelRect Trim(const SpriteSource& sprite) {
  if (sprite.picture.empty() || sprite.picture.format() != PixelFormat::Rgba) {
    throw std::invalid_argument(fmt::format("sprite {} has no colour picture", sprite.name));
  }
  const PixelRect visible = sprite.picture.VisibleArea();
  const PixelRect kept =
      sprite.picture.area().Intersection({visible.x - kTrimMargin, visible.y - kTrimMargin,
                                          visible.width + 2 * kTrimMargin, visible.height + 2 * kTrimMargin});
  if (CellsFor(std::max(kept.width, kept.height)) * kCell > Bitmap::kMaxSide) {
    throw std::invalid_argument(fmt::format("sprite {} is too large for an atlas page", sprite.name));
  }
  return kept;
}

// Places as many of `waiting` as fit in `limit` cells, and returns the cells used.
Vector2Int TryPacking(std::vector<stbrp_rect>& waiting, Vector2Int limit) {
  stbrp_context context;
  std::vector<stbrp_node> nodes(limit.x);
  stbrp_init_target(&context, limit.x, limit.y, nodes.data(), limit.x);
  stbrp_pack_rects(&context, waiting.data(), static_cast<int>(waiting.size()));
  Vector2Int used(0);
  for (const stbrp_rect& rect : waiting) {
    if (rect.was_packed) used = glm::max(used, Vector2Int(rect.x + rect.w, rect.y + rect.h));
  }
  return used;
}

// Fills one page, about square when the sprites are few, and returns its size in pixels.
Vector2Int PackPage(std::vector<stbrp_rect>& waiting) {
  Vector2Int largest(0);
  double area = 0;
  for (const stbrp_rect& rect : waiting) {
    largest = glm::max(largest, Vector2Int(rect.w, rect.h));
    area += rect.w * rect.h;
  }
  const int side = kPageSide / kCell;
  const int width = std::min(side, static_cast<int>(std::sqrt(area) * 1.2));
  return TryPacking(waiting, glm::max(largest, Vector2Int(width, side))) * kCell;
}

// The edge pixels are repeated into the padding, so that tiles meet without seams.
void PastePadded(Bitmap& page, const Bitmap& picture, const Placement& place) {
  const PixelRect& kept = place.kept;
  for (int y = -kCell; y < (CellsFor(kept.height) - 1) * kCell; ++y) {
    const uint8_t* from = picture.Row(kept.y + std::clamp(y, 0, kept.height - 1));
    uint8_t* to = page.Row(place.corner.y + y);
    for (int x = -kCell; x < (CellsFor(kept.width) - 1) * kCell; ++x) {
      std::memcpy(to + (place.corner.x + x) * 4, from + (kept.x + std::clamp(x, 0, kept.width - 1)) * 4, 4);
    }
  }
}

Value DescribeSprite(const SpriteSource& sprite, const Placement& place) {
  const Border& border = sprite.border;
  return Value::Map{{"name", sprite.name},
                    {"page", place.page},
                    {"area", Value::Array{place.corner.x, place.corner.y, place.kept.width, place.kept.height}},
                    {"fullSize", Value::Array{sprite.picture.width(), sprite.picture.height()}},
                    {"trimOffset", Value::Array{place.kept.x, place.kept.y}},
                    {"pivot", Value::Array{sprite.pivot.x, sprite.pivot.y}},
                    {"border", Value::Array{border.left, border.bottom, border.right, border.top}},
                    {"pixelsPerUnit", sprite.pixelsPerUnit}};
}

}  // namespace

Value BakeTexture(const Bitmap& picture, Sampling sampling) { return Texture::Bake(picture, sampling); }

Value BakeAtlas(std::span<const SpriteSource> sprites) {
  std::vector<Placement> places;
  std::vector<stbrp_rect> waiting;
  for (const SpriteSource& sprite : sprites) {
    const PixelRect kept = Trim(sprite);
    waiting.push_back({.id = static_cast<int>(places.size()), .w = CellsFor(kept.width), .h = CellsFor(kept.height)});
    places.push_back({.kept = kept});
  }

  Value::Array pages;
  while (!waiting.empty()) {
    const Vector2Int size = PackPage(waiting);
    Bitmap page(size.x, size.y);
    for (const stbrp_rect& rect : waiting) {
      if (!rect.was_packed) continue;
      Placement& place = places[rect.id];
      place.page = static_cast<int>(pages.size());
      place.corner = Vector2Int(rect.x + 1, rect.y + 1) * kCell;
      PastePadded(page, sprites[rect.id].picture, place);
    }
    pages.push_back(BakeTexture(page));
    std::erase_if(waiting, [](const stbrp_rect& rect) { return rect.was_packed; });
  }

  Value::Array described;
  for (size_t i = 0; i < sprites.size(); ++i) described.push_back(DescribeSprite(sprites[i], places[i]));
  return Value::Map{{"pages", std::move(pages)}, {"sprites", std::move(described)}};
}

Value BakeSprite(std::string_view atlas, std::string_view sprite) {
  return Value::Map{{"atlas", atlas}, {"name", sprite}};
}

}  // namespace jorvel
