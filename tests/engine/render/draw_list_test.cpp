#include "engine/render/draw_list.h"

#include "engine/render/render_system.h"

#include <cstring>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace jorvel {
namespace {

struct ProjectionCase {
  const char* name;
  Matrix4 worldToView;
  Matrix4 projection;
  Matrix4 toWorld;
};

// The list projects each point as the view's matrix times the mesh's, times the point, would in glm: the same to
// the bit, so that a frame built again paints and compares as it did. Sums in another order differ in the last bit
// where large values cancel, as far from the origin; a sign of zero shows where a product is left out.
TEST(DrawListTest, ProjectsEveryPointAsTheProductOfTheMatricesWould) {
  const Matrix4 screen = glm::orthoLH_ZO(-270.0f, 270.0f, -540.0f, 540.0f, 0.3f, 1000.0f);
  const Matrix4 turned =
      glm::scale(glm::rotate(glm::translate(Matrix4(1), {0.9f, -0.6f, 0.4f}), 0.52f, {0, 0, 1}), {-1.5f, 2.25f, 1});
  Matrix4 signedZeros = glm::scale(Matrix4(1), {40, 20, 1});
  signedZeros[3] = {-0.0f, -0.0f, -0.0f, 1};
  const ProjectionCase cases[] = {
      {"a sprite before a camera at rest", glm::translate(Matrix4(1), {0, 0, 10}), screen,
       glm::translate(Matrix4(1), {-131.37f, 402.11f, 0})},
      {"turned, mirrored and seen in perspective",
       glm::lookAtLH(Vector3(1.5f, 2, -7), Vector3(0.2f, 0.1f, 0), Vector3(0, 1, 0)),
       glm::perspectiveLH_ZO(0.9f, 0.5f, 0.3f, 100.0f), turned},
      {"far from the origin, and brought back by the view", glm::translate(Matrix4(1), {-3.0e6f, 1.7e6f, 10}), screen,
       glm::scale(glm::translate(Matrix4(1), {3.0e6f + 0.37f, -1.7e6f + 0.11f, 0}), {7.3f, 3.1f, 1})},
      {"placed at negative zero", glm::translate(Matrix4(1), {0, 0, 10}), screen, signedZeros},
  };
  Mesh mesh;
  mesh.AddRect({-0.5f, -0.25f, 1.0f, 0.5f}, {0, 0, 1, 1});
  mesh.AddRect({-0.0f, -0.0f, 0.125f, 1.0e-4f}, {0, 0, 1, 1});
  // Out of the mesh's plane, where the terms of a point's depth count too.
  for (const Vector3& point : {Vector3(0.3f, 0.2f, 0.75f), Vector3(-0.45f, 0.35f, -1.3f), Vector3(0.05f, -0.4f, 2.2f),
                               Vector3(0.4f, 0.45f, -0.6f)}) {
    mesh.vertices.push_back({.position = point});
  }

  for (const ProjectionCase& c : cases) {
    DrawList list;
    list.Reset({.worldToView = c.worldToView, .projection = c.projection});
    list.BeginItem(0, {});
    list.Add(mesh, c.toWorld, {});
    const BatchList& batches = list.Finish();
    std::vector<ProjectedVertex> projected(batches.batchedVertexCount());
    batches.CopyBatchedVertices(projected.data());
    ASSERT_EQ(projected.size(), mesh.vertices.size()) << c.name;

    const Matrix4 toClip = (c.projection * c.worldToView) * c.toWorld;
    for (size_t i = 0; i < projected.size(); ++i) {
      const Vector4 expected = toClip * Vector4(mesh.vertices[i].position, 1);
      EXPECT_EQ(std::memcmp(&projected[i].position, &expected, sizeof expected), 0)
          << c.name << ", point " << i << ": (" << projected[i].position.x << ", " << projected[i].position.y << ", "
          << projected[i].position.z << ", " << projected[i].position.w << ") against (" << expected.x << ", "
          << expected.y << ", " << expected.z << ", " << expected.w << ")";
    }
  }
}

// A camera's views of this frame and the last are swapped after each draw: each then draws what its own list holds.
TEST(DrawListTest, AViewMovedOrSwappedDrawsItsOwnListsBatches) {
  const auto build = [](ScreenFrame::View& view, int quads) {
    view.list.Reset({});
    view.list.BeginItem(0, {});
    Mesh mesh;
    for (int quad = 0; quad < quads; ++quad) mesh.AddRect({quad * 0.1f, 0, 0.05f, 0.05f}, {0, 0, 1, 1});
    view.list.Add(mesh, Matrix4(1), {});
    view.painted.Take(view.list.Finish());
  };
  ScreenFrame::View drawn;
  ScreenFrame::View next;
  build(drawn, 1);
  build(next, 2);
  std::swap(drawn, next);
  EXPECT_EQ(drawn.batches().batchedVertexCount(), 8u);
  EXPECT_EQ(next.batches().batchedVertexCount(), 4u);
  const ScreenFrame::View moved = std::move(drawn);
  EXPECT_EQ(&moved.batches(), &moved.list.batches());
  EXPECT_EQ(moved.painted.quadCount(), 2u);
}

}  // namespace
}  // namespace jorvel
