/*
 * Builds a pyramid mesh from two extents and a depth, and gives physics a matching convex shape.
 * Awake and the setters go through Build, which refills the vertices and triangles and counts the
 * rebuild. WorldShape works from the same size fields, not from the mesh, and takes the object's
 * current matrix at each call.
 */
#include "game/city/map/billboard/pyramid_collider.h"

#include "engine/prefab/fields.h"
#include "engine/scene/transform.h"

namespace jorvel {
namespace {

// The engine's vector equality.
bool SameVector(Vector2 a, Vector2 b) {
  const Vector2 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

}  // namespace

void PyramidCollider::Describe(ComponentFields<PyramidCollider>& f) {
  f("m_TopBottom", &PyramidCollider::m_TopBottom);
  f("m_LeftRight", &PyramidCollider::m_LeftRight);
  f("m_Distance", &PyramidCollider::m_Distance);
  f("m_IsTrigger", &PyramidCollider::m_IsTrigger);
}

void PyramidCollider::Awake() { Build(); }

void PyramidCollider::SetSize(Vector2 top_bottom, Vector2 left_right, float distance) {
  // The extents may differ by less than 0.00001 in length and still count as equal; the distance
  // must match exactly.
  if (SameVector(top_bottom, m_TopBottom) && SameVector(left_right, m_LeftRight) && distance == m_Distance) return;
  m_TopBottom = top_bottom;
  m_LeftRight = left_right;
  m_Distance = distance;
  Build();
}

void PyramidCollider::SetIsTrigger(bool value) {
  if (value == m_IsTrigger) return;
  m_IsTrigger = value;
  Build();
}

void PyramidCollider::Build() {
  const Vector2 l = m_LeftRight;
  const Vector2 b = m_TopBottom;
  const float d = m_Distance;
  const Vector3 o{0};
  m_Vertices = {Vector3(l.x, b.x, d),
                Vector3(l.y, b.x, d),
                o,
                Vector3(l.y, b.y, d),
                Vector3(l.y, b.y, d),
                Vector3(l.x, b.y, d),
                o,
                Vector3(l.x, b.x, d),
                Vector3(l.x, b.y, d),
                Vector3(l.y, b.y, d),
                Vector3(l.x, b.x, d),
                Vector3(l.y, b.x, d)};
  // Triples of vertex indices: the first four are the sides, which meet at the apex copies 2 and
  // 6, and the last two split the base.
  m_Triangles = {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6, 8, 9, 10, 9, 11, 10};
  SetTrigger(m_IsTrigger);
  ++mBuildCount;
}

ConvexShape PyramidCollider::WorldShape() {
  // Sorted, so that extents given as (1, -1) yield the same base as (-1, 1).
  const Rect base = Rect::FromCorners({std::min(m_LeftRight.x, m_LeftRight.y), std::min(m_TopBottom.x, m_TopBottom.y)},
                                      {std::max(m_LeftRight.x, m_LeftRight.y), std::max(m_TopBottom.x, m_TopBottom.y)});
  return ConvexShape::Pyramid(base, m_Distance, transform().localToWorld());
}

REGISTER_COMPONENT(PyramidCollider);

}  // namespace jorvel
