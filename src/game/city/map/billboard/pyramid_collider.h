// A four-sided pyramid with its apex at the object's origin and its base at z = `m_Distance`: the view volume that
// the city camera carries, sized by the city's settings. It is rebuilt only when its size or trigger flag changes.
#pragma once

#include <array>

#include "engine/physics/collider.h"

namespace jorvel {

class PyramidCollider : public Collider {
 public:
  // Rebuilds only on a real change.
  void SetSize(Vector2 top_bottom, Vector2 left_right, float distance);
  void SetIsTrigger(bool value);

  Vector2 TopBottom() const { return m_TopBottom; }
  Vector2 LeftRight() const { return m_LeftRight; }
  float Distance() const { return m_Distance; }
  // The mesh as last built: four sides meeting at the apex, each with vertices of its own, and the base.
  const std::array<Vector3, 12>& Vertices() const { return m_Vertices; }
  const std::array<int, 18>& Triangles() const { return m_Triangles; }
  int BuildCount() const { return mBuildCount; }

  ConvexShape WorldShape() override;

  static void Describe(ComponentFields<PyramidCollider>& f);

 protected:
  void Awake() override;

 private:
  void Build();

  Vector2 m_TopBottom{-1, 1};
  Vector2 m_LeftRight{-1, 1};
  float m_Distance = 1;
  bool m_IsTrigger = false;
  std::array<Vector3, 12> m_Vertices{};
  std::array<int, 18> m_Triangles{};
  int mBuildCount = 0;
};

}  // namespace jorvel
