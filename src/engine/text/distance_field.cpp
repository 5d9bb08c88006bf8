/*
 * Measures, for each pixel centre, the distance to the nearest edge, and finds by winding number
 * whether it lies inside. Edges are handled one at a time, filling two grids that a last pass
 * joins into bytes.
 */
#include "engine/text/distance_field.h"

#include <cmath>

namespace jorvel {
namespace {

// Lowers the squared distances of the pixels within `spread` of one edge. Visiting only those is what makes this quick.
void ApproachEdge(const OutlineEdge& edge, Vector2Int size, float spread, std::vector<float>& squaredDistances) {
  const Vector2 along = edge.to - edge.from;
  const float squaredLength = glm::dot(along, along);
  // Dividing by the length would fail here; the neighbouring edges cover the point.
  if (squaredLength == 0) return;
  const Vector2 projector = along / squaredLength;
  const Vector2Int min = glm::max(Vector2Int(glm::min(edge.from, edge.to) - spread), 0);
  const Vector2Int max = glm::min(Vector2Int(glm::max(edge.from, edge.to) + spread) + 1, size);
  for (int y = min.y; y < max.y; ++y) {
    float* row = squaredDistances.data() + y * size.x;
    const float dy = y + 0.5f - edge.from.y;
    for (int x = min.x; x < max.x; ++x) {
      const float dx = x + 0.5f - edge.from.x;
      // Clamping measures beyond an end to the end itself. For an edge from (0, 0) to (4, 0), dx =
      // 3 gives t = 0.75.
      const float t = Clamp01(dx * projector.x + dy * projector.y);
      const float awayX = dx - along.x * t;
      const float awayY = dy - along.y * t;
      row[x] = std::min(row[x], awayX * awayX + awayY * awayY);
    }
  }
}

// Notes, in each row that the edge crosses, the change of winding number at the first pixel to its right.
void CrossRows(const OutlineEdge& edge, Vector2Int size, std::vector<int>& windingSteps) {
  // 2.3 gives pixel 2, whose centre is 2.5, and 2.6 gives 3. Edges that meet thus never share a
  // row, and a horizontal one has none.
  const auto firstCentreFrom = [](float position) { return std::max(0, static_cast<int>(std::ceil(position - 0.5f))); };
  const int end = std::min(size.y, firstCentreFrom(std::max(edge.from.y, edge.to.y)));
  for (int y = firstCentreFrom(std::min(edge.from.y, edge.to.y)); y < end; ++y) {
    const int x = firstCentreFrom(Lerp(edge.from.x, edge.to.x, InverseLerp(edge.from.y, edge.to.y, y + 0.5f)));
    if (x < size.x) windingSteps[y * size.x + x] += edge.to.y > edge.from.y ? 1 : -1;
  }
}

}  // namespace

Bytes MakeDistanceField(std::span<const OutlineEdge> edges, Vector2Int size, float spread) {
  Bytes field(static_cast<size_t>(size.x) * size.y);
  // Pixels that no edge approaches keep this limit, and end as 0 or 255.
  std::vector<float> squaredDistances(field.size(), spread * spread);
  std::vector<int> windingSteps(field.size());
  for (const OutlineEdge& edge : edges) {
    ApproachEdge(edge, size, spread, squaredDistances);
    CrossRows(edge, size, windingSteps);
  }
  for (int y = 0; y < size.y; ++y) {
    int winding = 0;
    for (int i = y * size.x; i < (y + 1) * size.x; ++i) {
      winding += windingSteps[i];
      const float distance = std::sqrt(squaredDistances[i]) / spread;
      // With a spread of 4, 2 pixels inside gives 128 + 63.75, stored as 191.
      field[i] = static_cast<uint8_t>(128 + 127.5f * (winding != 0 ? distance : -distance));
    }
  }
  return field;
}

}  // namespace jorvel
