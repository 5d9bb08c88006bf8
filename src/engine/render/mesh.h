// The geometry of everything that is drawn: textured quads, seen from both sides.
#pragma once

#include <vector>

#include "engine/render/bitmap.h"

namespace jorvel {

struct Vertex {
  Vector3 position;
  // (0, 0) is the texture's lower left corner.
  Vector2 uv;
  Color32 color = Color32::White();
  // Read by the distance-field material only: the ink covers where the field is above `x` (0.5 is the glyph's own
  // contour; lower is bolder), and fades out over `y` more than anti-aliasing needs. An outline or a shadow is a copy
  // of the quads beneath the face, with its own colour, edge and offset; so text of every style shares one batch.
  Vector2 edge{0.5f, 0};
};

struct Mesh {
  // Four for each quad, in order round it: lower left, upper left, upper right, lower right.
  std::vector<Vertex> vertices;

  bool empty() const { return vertices.empty(); }
  void Clear() { vertices.clear(); }

  void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    vertices.insert(vertices.end(), {a, b, c, d});
  }
  void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) { AddQuad(a, b, c, c); }
  void AddRect(const Rect& rect, const Rect& uv, Color32 color = Color32::White()) {
    const Vector2 max = rect.max();
    const Vector2 uvMax = uv.max();
    AddQuad({{rect.x, rect.y, 0}, uv.min(), color}, {{rect.x, max.y, 0}, {uv.x, uvMax.y}, color},
            {{max.x, max.y, 0}, uvMax, color}, {{max.x, rect.y, 0}, {uvMax.x, uv.y}, color});
  }
};

}  // namespace jorvel
