#include "game/photo/ar/scale_controller.h"

#include "engine/input/input.h"
#include "support/prefab_test.h"

namespace jorvel {
namespace {

// A camera straight above the ground, so that the ground distance of two fingers is in proportion to their distance on
// the screen. Model stands placed at the origin; Other has a collider as well, and is not placed.
class ScaleControllerTest : public PrefabTest {
 protected:
  ScaleControllerTest() {
    Build(R"(
children:
  Camera: {at: [0, 10, 0], rotation: [90, 0, 0], tag: MainCamera, Camera: {orthographic: true, orthographicSize: 5}}
  Model: {scale: 0.2, BoxCollider: {size: 10}}
  Other: {at: [3, 0, 0], scale: 0.2, BoxCollider: {size: 10}}
  Tracking: {InstantTracker: {mModels: [../Model]}, ScaleController: {}}
)");
    StepFrames();
  }

  static Vector2 Center() { return Vector2(691, 1383) / 2.0f; }
  static float ScaleOf(std::string_view model) { return At(model)->localScale().x; }

  // Two fingers go down `apart` pixels from each other about `at`, then spread to `to`.
  void Pinch(Vector2 at, float apart, float to) {
    Input& input = Input::Get();
    input.QueueTouchDown(0, at - Vector2(apart / 2, 0));
    input.QueueTouchDown(1, at + Vector2(apart / 2, 0));
    StepFrames(2);
    input.QueueTouchMove(0, at - Vector2(to / 2, 0));
    input.QueueTouchMove(1, at + Vector2(to / 2, 0));
    StepFrames(2);
  }
  void Lift() {
    Input::Get().QueueTouchUp(0, Center());
    Input::Get().QueueTouchUp(1, Center());
    StepFrames(2);
  }
};

TEST_F(ScaleControllerTest, SpreadingScalesAPlacedModelInProportionWithinItsLimits) {
  struct Case {
    float to;
    float scale;
  };
  for (const auto& [to, scale] : {Case{200, 0.4f}, Case{300, 0.5f}, Case{25, 0.1f}, Case{100, 0.2f}}) {
    SCOPED_TRACE(to);
    At("Model")->SetLocalScale(Vector3(0.2f));
    Pinch(Center(), 100, to);
    EXPECT_NEAR(ScaleOf("Model"), scale, 1e-4f);
    Lift();
  }
  EXPECT_FALSE(At<ScaleController>("Tracking")->ActiveObject());
}

TEST_F(ScaleControllerTest, OnlyAPlacedModelUnderTheFingersIsPicked) {
  // Both fingers and their midpoint miss every model.
  Pinch(Center() + Vector2(0, 400), 100, 200);
  EXPECT_FLOAT_EQ(ScaleOf("Model"), 0.2f);
  Lift();
  // Over a model that was never placed.
  const Vector2 other(Center().x + 3.0f / 10 * 1383, Center().y);
  Ref<Transform> hit;
  ASSERT_TRUE(ScaleController::GetTouchObject(other, hit));
  EXPECT_EQ(hit->sceneObject().name(), "Other");
  Pinch(other, 40, 80);
  EXPECT_FALSE(At<ScaleController>("Tracking")->ActiveObject());
  EXPECT_FLOAT_EQ(ScaleOf("Other"), 0.2f);
}

}  // namespace
}  // namespace jorvel
