/*
 * Builds boxes and pyramids as world-space corners, edge directions and face normals, and answers
 * overlap and ray queries from these alone. Both queries rest on Project, which gives the stretch
 * that a solid covers along an axis. The axes need no unit length, because the queries either
 * compare stretches along the same axis or divide the length out.
 */
#include "engine/physics/convex_shape.h"

namespace jorvel {
namespace {

// The directions of a matrix's axes. One that is scaled to nothing is taken at right angles to the others.
std::array<Vector3, 3> AxesOf(const Matrix4& matrix) {
  std::array<Vector3, 3> axes{Vector3(matrix[0]), Vector3(matrix[1]), Vector3(matrix[2])};
  for (int i = 0; i < 3; ++i) {
    // Under a z scale of 0 this gives x cross y, the normal of the flat solid. If two axes are
    // zero, the cross product is zero as well.
    if (axes[i] == Vector3(0)) axes[i] = glm::cross(axes[(i + 1) % 3], axes[(i + 2) % 3]);
  }
  return axes;
}

}  // namespace

ConvexShape ConvexShape::Box(Vector3 center, Vector3 size, const Matrix4& toWorld) {
  ConvexShape box;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of `corner` choose the sides: 5 is binary 101 and gives (0.5, -0.5, 0.5).
    const Vector3 side = Vector3(corner & 1, corner >> 1 & 1, corner >> 2) - 0.5f;
    box.mCorners.emplace_back(toWorld * Vector4(center + size * side, 1));
  }
  const auto [x, y, z] = AxesOf(toWorld);
  box.mEdges = {x, y, z};
  // Taken from pairs of edges and not from the axes themselves, which need not be at right angles
  // if the matrix shears.
  box.mFaceNormals = {glm::cross(x, y), glm::cross(y, z), glm::cross(z, x)};
  return box;
}

ConvexShape ConvexShape::Pyramid(Rect base, float distance, const Matrix4& toWorld) {
  const Vector2 min = base.min();
  const Vector2 max = base.max();
  const Vector3 apex(toWorld[3]);
  ConvexShape pyramid;
  // Goes around the base, so that neighbouring edges span a side; the normals below rely on this
  // order.
  for (const Vector2& corner : {min, Vector2(min.x, max.y), max, Vector2(max.x, min.y)}) {
    pyramid.mCorners.emplace_back(toWorld * Vector4(corner, distance, 1));
    pyramid.mEdges.push_back(pyramid.mCorners.back() - apex);
  }
  for (int side = 0; side < 4; ++side) {
    pyramid.mFaceNormals.push_back(glm::cross(pyramid.mEdges[side], pyramid.mEdges[(side + 1) % 4]));
  }
  const auto [x, y, z] = AxesOf(toWorld);
  pyramid.mCorners.push_back(apex);
  // The base is parallel to the local XY plane, so x and y give the directions of its sides and
  // their cross product its normal.
  pyramid.mEdges.insert(pyramid.mEdges.end(), {x, y});
  pyramid.mFaceNormals.push_back(glm::cross(x, y));
  return pyramid;
}

// Two convex solids are apart exactly when they are apart along a face's normal, or across an edge of each.
bool ConvexShape::Overlaps(const ConvexShape& other) const {
  const auto separates = [&](Vector3 axis) { return IsSeparatedAlong(axis, other); };
  if (std::ranges::any_of(mFaceNormals, separates) || std::ranges::any_of(other.mFaceNormals, separates)) return false;
  for (const Vector3& edge : mEdges) {
    for (const Vector3& otherEdge : other.mEdges) {
      // Parallel edges give a zero axis, on which both solids project to 0; it separates nothing
      // and does no harm.
      if (separates(glm::cross(edge, otherEdge))) return false;
    }
  }
  return true;
}

// The solid is what lies within its own extent along every face's normal.
std::optional<float> ConvexShape::Raycast(const Ray& ray) const {
  float enter = -INFINITY;
  float leave = INFINITY;
  for (const Vector3& normal : mFaceNormals) {
    const Interval extent = Project(normal);
    const float start = glm::dot(ray.origin, normal);
    const float speed = glm::dot(ray.direction, normal);
    // The ray runs parallel to these faces: it either misses or is not limited by them, and
    // dividing by its speed would fail.
    if (speed == 0) {
      if (start < extent.min || start > extent.max) return std::nullopt;
      continue;
    }
    // The normal's length is in both the difference and the speed and cancels out. Its facing does
    // not matter either, as min and max below sort the two crossings.
    const float first = (extent.min - start) / speed;
    const float second = (extent.max - start) / speed;
    enter = std::max(enter, std::min(first, second));
    leave = std::min(leave, std::max(first, second));
  }
  // A solid from z = 3 to 5, met head-on from z = 0, gives enter 3 and leave 5, so 3 is returned.
  // From z = 4 enter is -1: the ray starts inside and does not hit.
  if (enter < 0 || enter > leave) return std::nullopt;
  return enter;
}

ConvexShape::Interval ConvexShape::Project(Vector3 axis) const {
  // Starts inside out, so that the first corner sets both ends.
  Interval extent{INFINITY, -INFINITY};
  for (const Vector3& corner : mCorners) {
    const float position = glm::dot(corner, axis);
    extent = {std::min(extent.min, position), std::max(extent.max, position)};
  }
  return extent;
}

bool ConvexShape::IsSeparatedAlong(Vector3 axis, const ConvexShape& other) const {
  const Interval mine = Project(axis);
  const Interval theirs = other.Project(axis);
  // Strictly less, so solids that just touch are not separated.
  return mine.max < theirs.min || theirs.max < mine.min;
}

}  // namespace jorvel
