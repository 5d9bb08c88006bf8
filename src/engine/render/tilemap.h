// An endless grid of sprites, drawn as one renderer. Cell (0, 0) has its lower left corner at the local origin.
// A tile keeps its own size, with its pivot on the cell's centre; where tiles overlap, upper rows are on top.
#pragma once

#include <map>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace jorvel {

class Tilemap : public Renderer {
 public:
  static void Describe(ComponentFields<Tilemap>& f);

  Vector2 cellSize() const { return mCellSize; }
  void SetCellSize(Vector2 size);
  Color color() const { return mColor; }
  void SetColor(Color color) { mColor = color; }

  void SetTile(Vector2Int cell, std::shared_ptr<Sprite> tile);
  void ClearAllTiles();

  Vector2Int LocalToCell(Vector3 local) const { return glm::floor(Vector2(local) / mCellSize); }
  Vector2Int WorldToCell(Vector3 world) const { return LocalToCell(transform().InverseTransformPoint(world)); }
  // The lower left corner.
  Vector3 CellToLocal(Vector2Int cell) const { return {Vector2(cell) * mCellSize, 0}; }
  Vector3 CellCenterLocal(Vector2Int cell) const { return {(Vector2(cell) + 0.5f) * mCellSize, 0}; }
  Vector3 CellCenterWorld(Vector2Int cell) const { return transform().TransformPoint(CellCenterLocal(cell)); }

  Bounds bounds() const override;

 protected:
  void AddMeshes(DrawList& list) override;

 private:
  struct Tile {
    static void Describe(ComponentFields<Tile>& f);

    Vector2Int cell;
    std::shared_ptr<Sprite> sprite;
  };

  // Neighbours in drawing order that share a texture.
  struct Section {
    const Texture* texture;
    Mesh mesh;
  };

  std::vector<Tile> tiles() const;
  void SetTiles(const std::vector<Tile>& tiles);
  Rect RectOf(const Tile& tile) const;
  void BuildSections();

  Vector2 mCellSize{1};
  Color mColor = Color::White();
  // By row, then column.
  std::map<std::pair<int, int>, Tile> mTiles;
  // Empty when stale.
  std::vector<Section> mSections;
};

}  // namespace jorvel
