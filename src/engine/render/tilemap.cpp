/*
 * Holds tiles in a map sorted in drawing order and draws them as meshes, one for each run of
 * neighbours with the same texture. Changing a tile or the cell size empties the sections, and the
 * next AddMeshes builds them again. Colour and transform are applied as the meshes are added, so
 * they need no rebuild.
 */
#include "engine/render/tilemap.h"

#include "engine/prefab/fields.h"

namespace jorvel {

void Tilemap::Tile::Describe(ComponentFields<Tile>& f) {
  f("cell", &Tile::cell);
  f("sprite", &Tile::sprite);
}

void Tilemap::Describe(ComponentFields<Tilemap>& f) {
  f.Base<Renderer>();
  f("cellSize", &Tilemap::cellSize, &Tilemap::SetCellSize);
  f("color", &Tilemap::mColor);
  f("tiles", &Tilemap::tiles, &Tilemap::SetTiles);
}
REGISTER_COMPONENT(Tilemap);

void Tilemap::SetCellSize(Vector2 size) {
  // Negated as a whole, so that NaN is refused too.
  if (!(size.x > 0 && size.y > 0)) throw std::invalid_argument("a tile map's cells need a size");
  mCellSize = size;
  mSections.clear();
}

void Tilemap::SetTile(Vector2Int cell, std::shared_ptr<Sprite> tile) {
  if (tile) {
    mTiles[{cell.y, cell.x}] = {cell, std::move(tile)};
  } else {
    mTiles.erase({cell.y, cell.x});
  }
  mSections.clear();
}

void Tilemap::ClearAllTiles() {
  mTiles.clear();
  mSections.clear();
}

std::vector<Tilemap::Tile> Tilemap::tiles() const {
  std::vector<Tile> all;
  for (const auto& [key, tile] : mTiles) all.push_back(tile);
  return all;
}

void Tilemap::SetTiles(const std::vector<Tile>& tiles) {
  ClearAllTiles();
  // Through SetTile, so of two tiles for one cell the later counts, and one without a sprite
  // leaves its cell empty.
  for (const Tile& tile : tiles) SetTile(tile.cell, tile.sprite);
}

Rect Tilemap::RectOf(const Tile& tile) const {
  const Vector2 center = CellCenterLocal(tile.cell);
  return Rect::FromCorners(center + tile.sprite->rect().min(), center + tile.sprite->rect().max());
}

Bounds Tilemap::bounds() const {
  // Starts from a real tile: an empty Rect would stretch the bounds to the local origin.
  Rect all = mTiles.empty() ? Rect{} : RectOf(mTiles.begin()->second);
  for (const auto& [key, tile] : mTiles) {
    const Rect rect = RectOf(tile);
    all = Rect::FromCorners(glm::min(all.min(), rect.min()), glm::max(all.max(), rect.max()));
  }
  return Bounds::Around(all, transform().localToWorld());
}

void Tilemap::BuildSections() {
  for (const auto& [key, tile] : mTiles) {
    const Texture* texture = tile.sprite->texture().get();
    // Compares with the last section only: textures A, B, A make three, as joining the two As
    // would break the drawing order.
    if (mSections.empty() || mSections.back().texture != texture) mSections.push_back({texture, {}});
    tile.sprite->AddStretched(mSections.back().mesh, RectOf(tile));
  }
}

void Tilemap::AddMeshes(DrawList& list) {
  if (mSections.empty()) BuildSections();
  for (const Section& section : mSections) {
    list.Add(section.mesh, transform().localToWorld(), Style(section.texture, mColor));
  }
}

}  // namespace jorvel
