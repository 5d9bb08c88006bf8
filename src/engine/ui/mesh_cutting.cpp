/*
 * Clips meshes whose vertices come in fours, one quad after another. A sector is made by cutting
 * with two half planes, and a sweep of more than half a turn is joined from separately cut copies.
 */
#include "engine/ui/mesh_cutting.h"

#include <array>
#include <cmath>
#include <numbers>

namespace jorvel {

void KeepHalfPlane(Mesh& mesh, Vector2 point, Vector2 inward) {
  const auto depth = [&](const Vertex& vertex) { return glm::dot(Vector2(vertex.position) - point, inward); };
  const size_t count = mesh.vertices.size();
  for (size_t quad = 0; quad < count; quad += 4) {
    std::array<Vertex, 8> kept;
    size_t corners = 0;
    for (size_t i = 0; i < 4; ++i) {
      const Vertex& from = mesh.vertices[quad + i];
      const Vertex& to = mesh.vertices[quad + (i + 1) % 4];
      if (depth(from) >= 0) kept[corners++] = from;
      if (depth(from) * depth(to) < 0) {
        const float t = depth(from) / (depth(from) - depth(to));
        // The depth changes linearly along an edge: from 3 to -1, the crossing lies at t = 3 / 4.
        kept[corners++] = {Lerp(from.position, to.position, t), Lerp(from.uv, to.uv, t), from.color};
      }
    }
    // Fans the corners out from the first. Three corners repeat the last one to fill a quad; five
    // give quads 0-1-2-3 and 0-3-4-4.
    for (size_t i = 1; i + 1 < corners; i += 2) {
      mesh.AddQuad(kept[0], kept[i], kept[i + 1], kept[std::min(i + 2, corners - 1)]);
    }
  }
  mesh.vertices.erase(mesh.vertices.begin(), mesh.vertices.begin() + static_cast<ptrdiff_t>(count));
}

void KeepSector(Mesh& mesh, const Rect& frame, float start, float sweep) {
  // Two half planes make a slice of at most half a turn.
  constexpr float kHalfTurn = 0.5f;
  if (sweep > kHalfTurn) {
    Mesh rest = mesh;
    KeepSector(mesh, frame, start, kHalfTurn);
    KeepSector(rest, frame, start + kHalfTurn, sweep - kHalfTurn);
    mesh.vertices.insert(mesh.vertices.end(), rest.vertices.begin(), rest.vertices.end());
    return;
  }
  const auto clockwiseOf = [&](float turns) {
    const float angle = turns * 2 * std::numbers::pi_v<float>;
    // Dividing the normal by the size stretches the angles with the frame.
    return Vector2(std::cos(angle), -std::sin(angle)) / frame.size();
  };
  KeepHalfPlane(mesh, frame.center(), clockwiseOf(start));
  KeepHalfPlane(mesh, frame.center(), -clockwiseOf(start + sweep));
}

}  // namespace jorvel
