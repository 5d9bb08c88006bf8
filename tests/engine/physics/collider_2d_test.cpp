/*
 * Checks which object a screen point hits when 2D colliders and a UI overlay lie on top of one
 * another, and that a tap reaches the click handler there.
 */
#include "engine/physics/collider_2d.h"

#include "engine/ui/events/event_system.h"
#include "support/ui_test.h"

namespace jorvel {
namespace {

struct ClickCounter : Component, IPointerClickHandler {
  int clicks = 0;
  void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

using Collider2DTest = UiTest;

TEST_F(Collider2DTest, FingersHitTheBoxThatIsDrawnInFront) {
  Build(R"(
children:
  Camera: {at: [0, 0, -10], Camera: {orthographicSize: 691.5}, Physics2DRaycaster: {}}
  Piece: {scale: [1, 1, 0], BoxCollider2D: {size: 100, offset: [50, 0]}, children: {Base: {SpriteRenderer: {sortingOrder: 2}}}}
  Ground: {at: [0, 0, -1], BoxCollider2D: {size: 300}}
  Overlay: {Canvas: {}, GraphicRaycaster: {}, children: {Panel: {at: [80, 0], size: [20, 20], Image: {}}}}
)");
  StepFrames();
  // Piece covers x from 0 to 100 and Ground from -150 to 150. At 30 both are under the finger and
  // Ground is nearer the camera, yet Piece wins through its child's sorting order of 2. At 80 the
  // overlay's panel beats both.
  const auto hitAt = [](float x) {
    const auto hit = EventSystem::Get().Raycast(Screen::rect().center() + Vector2(x, 0));
    return hit ? hit->object->name() : "";
  };
  EXPECT_EQ(hitAt(30), "Piece");
  EXPECT_EQ(hitAt(-30), "Ground");
  EXPECT_EQ(hitAt(80), "Panel");
  EXPECT_EQ(hitAt(200), "");

  const Ref<ClickCounter> counter = SceneObject::Find("Piece")->AddComponent<ClickCounter>();
  Tap(Screen::rect().center() + Vector2(30, 0));
  EXPECT_EQ(counter->clicks, 1);
  At<BoxCollider2D>("Piece")->SetEnabled(false);
  EXPECT_EQ(hitAt(30), "Ground");
}

}  // namespace
}  // namespace jorvel
