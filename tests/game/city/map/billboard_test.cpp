/*
 * Moves a camera, target or parent, steps a frame and then reads the board's world forward vector,
 * which points away from what the board watches. The frame between move and check is needed, since
 * the boards turn while it runs. The last test drives a pyramid collider by itself, counting its
 * rebuilds and casting a ray at its shape.
 */
#include "game/city/map/billboard/billboard.h"

#include "engine/render/camera.h"
#include "engine/scene/agenda.h"
#include "game/city/map/billboard/pyramid_collider.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

class BillboardTest : public EngineTest {
 protected:
  Ref<Camera> AddCamera(Vector3 at) {
    const Ref<SceneObject> object = SceneObject::Create("Camera");
    object->SetTag(Camera::kMainTag);
    object->transform().SetPosition(at);
    return object->AddComponent<Camera>();
  }

  // Where the billboard's front faces, in the world.
  static Vector3 Forward(const BillboardBase& board) { return board.transform().forward(); }
};

TEST_F(BillboardTest, AForwardBillboardFacesAwayFromTheCameraUntilItIsToldToFaceSomethingElse) {
  const Ref<Camera> camera = AddCamera({0, 0, -10});
  const Ref<BillboardForward> board = Make<BillboardForward>();
  StepFrames();
  EXPECT_NEAR(Forward(*board).z, 1, 1e-5f);

  const Ref<SceneObject> target = SceneObject::Create("Target");
  target->transform().SetPosition({-10, 0, 0});
  // From (-10, 0, 0) through the board at the origin the way leads along +x.
  board->SetAt(&target->transform());
  StepFrames();
  EXPECT_NEAR(Forward(*board).x, 1, 1e-5f);

  // A null target hands the board back to the camera, which now stands at +z, so the front turns
  // to -z.
  board->SetAt(nullptr);
  camera->transform().SetPosition({0, 0, 10});
  StepFrames();
  EXPECT_NEAR(Forward(*board).z, -1, 1e-5f);
}

TEST_F(BillboardTest, AVerticalBillboardTurnsOnlyAboutTheUpAxis) {
  AddCamera({10, 30, 0});
  const Ref<BillboardVertical> board = Make<BillboardVertical>();
  board->transform().SetEulerAngles({0, 0, 0});
  StepFrames();
  // From (10, 30, 0) the full direction to the origin is (-10, -30, 0); dropping its height leaves
  // (-1, 0, 0).
  EXPECT_NEAR(Forward(*board).y, 0, 1e-4f);
  EXPECT_NEAR(Forward(*board).x, -1, 1e-4f);
}

TEST_F(BillboardTest, ASwitchedOffBillboardKeepsItsOrientation) {
  const Ref<Camera> camera = AddCamera({0, 0, -10});
  const Ref<BillboardForward> board = Make<BillboardForward>();
  StepFrames();
  board->SetEnabled(false);
  camera->transform().SetPosition({10, 0, 0});
  StepFrames();
  // A board that still followed the camera would face -x by now.
  EXPECT_NEAR(Forward(*board).z, 1, 1e-5f);
}

TEST_F(BillboardTest, BillboardsKeepNoFrameBusyAndTurnInTheFrameInWhichTheCameraOrTheyMove) {
  const Ref<Camera> camera = AddCamera({0, 0, -10});
  const Ref<BillboardVertical> board = Make<BillboardVertical>();
  StepFrames(2);
  EXPECT_EQ(Agenda::Get().SecondsToWork(), Agenda::kNothing);
  EXPECT_NEAR(Forward(*board).z, 1, 1e-4f);

  camera->transform().SetPosition({10, 0, 0});
  StepFrames();
  EXPECT_NEAR(Forward(*board).x, -1, 1e-4f);
  // Under a parent that moves.
  const Ref<SceneObject> parent = SceneObject::Create("Parent");
  board->transform().SetParent(&parent->transform());
  StepFrames();
  parent->transform().SetPosition({10, 0, 10});
  StepFrames();
  // The parent carries the board to (10, 0, 10), straight along +z from the camera at (10, 0, 0).
  EXPECT_NEAR(Forward(*board).z, 1, 1e-4f);
  EXPECT_EQ(Agenda::Get().SecondsToWork(), Agenda::kNothing);
}

TEST_F(BillboardTest, APyramidIsRebuiltOnlyWhenItsSizeOrTriggerChanges) {
  const Ref<PyramidCollider> pyramid = Make<PyramidCollider>();
  EXPECT_EQ(pyramid->BuildCount(), 1);
  EXPECT_EQ(pyramid->Vertices()[2], Vector3(0));
  EXPECT_EQ(pyramid->Vertices()[0], Vector3(-1, -1, 1));
  EXPECT_EQ(pyramid->Vertices()[3], Vector3(1, 1, 1));

  // Both calls repeat the values the collider starts with, so the count stays at 1; the two real
  // changes below bring it to 3.
  pyramid->SetSize({-1, 1}, {-1, 1}, 1);
  pyramid->SetIsTrigger(false);
  EXPECT_EQ(pyramid->BuildCount(), 1);
  pyramid->SetSize({-70, 70}, {-50, 50}, 100);
  pyramid->SetIsTrigger(true);
  EXPECT_EQ(pyramid->BuildCount(), 3);
  EXPECT_TRUE(pyramid->isTrigger());
  EXPECT_EQ(pyramid->Vertices()[5], Vector3(-50, 70, 100));

  // A point inside the pyramid's volume is found by a ray from outside it.
  const std::optional<float> hit = pyramid->WorldShape().Raycast({{0, 0, 200}, {0, 0, -1}});
  // The ray starts at z 200 and meets the base at z 100, after 100 units.
  EXPECT_THAT(hit, testing::Optional(testing::FloatNear(100, 1e-3f)));
}

}  // namespace
}  // namespace jorvel
