/*
 * Checks which object a point on the screen hits and which pointer events then reach it, its
 * ancestors and its button. HitAt asks the event system directly, while the other tests queue
 * touches and step frames, after which Listen's record in mHeard shows the events in order and
 * mClicks counts a button's clicks. Most scenes sit around mMiddle, the centre of the screen,
 * where a new object lands unless it is told otherwise.
 */
#include "engine/base/enum_names.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/widgets/button.h"
#include "support/ui_test.h"

namespace jorvel {
namespace {

using enum PointerEventType;

class PointerTest : public UiTest {
 protected:
  static std::string HitAt(Vector2 point) {
    const std::optional<PointerHit> hit = EventSystem::Get().Raycast(point);
    return hit ? hit->object->name() : "nothing";
  }

  void Listen(const std::string& name, std::initializer_list<PointerEventType> types) {
    for (PointerEventType type : types) {
      // The handler outlives this call, so it keeps its own copy of the name and type.
      EventTrigger::Of(At(name)->sceneObject()).On(type).Subscribe([=, this] {
        const std::string entry = name + "." + std::string(EnumName(type));
        // Repeats in a row count once, since a drag may be reported in any number of frames.
        if (mHeard.empty() || mHeard.back() != entry) mHeard.push_back(entry);
      });
    }
  }

  void CountClicks(std::string_view name) {
    At<Button>(name)->onClick.Add([this] { ++mClicks; });
  }

  const Vector2 mMiddle = Screen::rect().center();
  std::vector<std::string> mHeard;
  int mClicks = 0;
};

TEST_F(PointerTest, WhatIsHitInTheMiddle) {
  // Front is 100 wide and lies over Back, so moved by 60 it starts 10 to the right of the middle
  // and misses it. A hit margin of 20 reaches back over that gap, and so does a turn by 45
  // degrees, as half the diagonal is about 70. Inner, 300 wide, covers the middle from the same
  // place unless a mask on Front cuts it off, and a canvas with its own sorting escapes that mask.
  // Being transparent doesn't prevent a hit, but facing away does.
  const std::pair<const char*, const char*> cases[] = {
      {"Image: {}", "Front"},
      {"Image: {color: '#00000000'}, CanvasGroup: {alpha: 0}", "Front"},
      {"Image: {}, scale: [1, 1, 0]", "Front"},
      {"Image: {}, scale: [-1, 1, 1]", "Front"},
      {"Image: {}, scale: 0", "Back"},
      {"Image: {}, rotation: [0, 180, 0]", "Back"},
      {"Image: {raycast: false}", "Back"},
      {"Image: {enabled: false}", "Back"},
      {"Image: {}, active: false", "Back"},
      {"Image: {}, at: [60, 0]", "Back"},
      {"Image: {hitMargin: 20}, at: [60, 0]", "Front"},
      {"Image: {}, at: [60, 0], rotation: 45", "Front"},
      {"Image: {}, CanvasGroup: {blocksRaycasts: false}", "Back"},
      {"Image: {}, Canvas: {}", "Front"},
      {"Image: {}, Canvas: {enabled: false}", "Back"},
      {"Image: {}, Canvas: {}, GraphicRaycaster: {enabled: false}", "Back"},
      {"Image: {}, Canvas: {overrideSorting: true, order: -1}", "Back"},
      {"at: [60, 0], children: {Inner: {size: 300, Image: {}}}", "Inner"},
      {"at: [60, 0], RectMask: {}, children: {Inner: {size: 300, Image: {}}}", "Back"},
      {"at: [60, 0], Mask: {}, Image: {}, children: {Inner: {size: 300, Image: {}}}", "Back"},
      {"at: [60, 0], RectMask: {}, children: {Inner: {size: 300, Image: {}, Canvas: {overrideSorting: true}}}",
       "Inner"},
      {"CanvasGroup: {blocksRaycasts: false}, children: {Inner: {size: 9, Image: {}, CanvasGroup: {ignoreParentGroups: "
       "true}}}",
       "Inner"},
  };
  for (const auto& [front, expected] : cases) {
    const Ref<SceneObject> root = Show(std::string("Back: {size: 100, Image: {}}, Front: {size: 100, ") + front + "}");
    EXPECT_EQ(HitAt(mMiddle), expected) << front;
    {
      // Many tests of one moment, as a driver makes them, learn the canvases once and answer the same.
      const CanvasSystem::HeldStill still;
      EXPECT_EQ(HitAt(mMiddle), expected) << front;
      EXPECT_EQ(HitAt(mMiddle), expected) << front;
    }
    // Otherwise this pair would still lie in the middle during the next case.
    root->SetActive(false);
  }
}

TEST_F(PointerTest, AFrameForgetsWhatTheHeldSceneWasLikeBeforeIt) {
  Show("Back: {size: 100, Image: {}}, Front: {size: 100, Image: {}}");
  // Held until the test ends, so both later changes happen while the scene counts as still. The
  // first hit gives it something to remember, which the stepped frame must then drop.
  const CanvasSystem::HeldStill still;
  EXPECT_EQ(HitAt(mMiddle), "Front");
  At<Image>("Front")->SetEnabled(false);
  StepFrames();
  EXPECT_EQ(HitAt(mMiddle), "Back");
  Show("Cover: {size: 100, Image: {}}");
  EXPECT_EQ(HitAt(mMiddle), "Cover");
}

TEST_F(PointerTest, CameraCanvasFillsTheViewAndIsHitBehindTheOverlay) {
  for (const std::string lens : {"orthographic: true", "orthographic: false"}) {
    // The reference height of 2766 is twice the 1383 of the view, so the corner's 200 units cover
    // 100 pixels, from 591 to 691. The camera is moved and turned to show that its pose doesn't
    // matter, and both lenses must give the same result.
    const Ref<SceneObject> root = Build("{at: [5, 6, 7], rotation: [20, 30, 0], Camera: {" + lens + R"(}, children: {
      Ui: {Canvas: {mode: Camera, camera: .., order: 99}, CanvasScaler: {reference: [1, 2766]}, GraphicRaycaster: {},
           children: {Corner: {size: 200, anchor: top-right, pivot: top-right, Image: {}}}}}})");
    StepFrames();
    const Rect corner = ScreenRectOf("Corner");
    EXPECT_NEAR(corner.x, 591, 0.1);
    EXPECT_NEAR(corner.max().y, 1383, 0.1);
    EXPECT_EQ(HitAt({595, 1290}), "Corner");
    EXPECT_EQ(HitAt({585, 1290}), "nothing");

    const Ref<SceneObject> overlay = Show("Cover: {stretch: both, Image: {}}");
    // The overlay wins even against the camera canvas's order of 99.
    EXPECT_EQ(HitAt({595, 1290}), "Cover");
    overlay->SetActive(false);
    root->SetActive(false);
  }
}

TEST_F(PointerTest, TapBubblesFromALabelToItsButton) {
  Show("Ok: {size: 100, Image: {}, Button: {}, children: {Label: {size: 50, Image: {}}}}");
  // Label has no handlers, so the events of a tap on it climb to Ok. The second tap lands on
  // nothing and takes the selection away.
  Listen("Ok", {Enter, Exit, Down, Up, Click, Select, Deselect});
  EXPECT_EQ(EventSystem::Get().ClickTargetAt(mMiddle)->name(), "Ok");
  Tap("Label");
  Tap(Vector2(1, 1));
  EXPECT_THAT(mHeard,
              testing::ElementsAre("Ok.Enter", "Ok.Select", "Ok.Down", "Ok.Up", "Ok.Click", "Ok.Exit", "Ok.Deselect"));
}

TEST_F(PointerTest, ButtonClicksOnlyWhenLiftedOverItAndAllowed) {
  Show("Panel: {CanvasGroup: {}, children: {Ok: {size: 100, Image: {}, Button: {}}}}");
  CountClicks("Ok");
  // The button reaches 50 from its centre, so a lift after 30 is still over it and clicks. The
  // next two drags end outside it or begin outside it, and neither counts.
  Drag(mMiddle, {30, 0});
  EXPECT_EQ(mClicks, 1);
  Drag(mMiddle, {200, 0});
  Drag(mMiddle + Vector2(200, 0), {-200, 0});
  Input::Get().QueueTouchDown(0, mMiddle);
  // Ten frames let the tint finish its change before it is compared.
  StepFrames(10);
  EXPECT_EQ(At<Graphic>("Ok")->tint(), ColorBlock{}.pressedColor);
  // Cancelling ends the press without a click, so the count stays at one.
  Input::Get().QueueCancelTouches();
  At<CanvasGroup>("Panel")->SetInteractable(false);
  StepFrames(10);
  EXPECT_EQ(At<Graphic>("Ok")->tint(), ColorBlock{}.disabledColor);
  Tap("Ok");
  At<CanvasGroup>("Panel")->SetInteractable(true);
  At<Button>("Ok")->SetEnabled(false);
  Tap("Ok");
  EXPECT_EQ(mClicks, 1);
}

TEST_F(PointerTest, DragTakesTheFingerFromAListenerBelow) {
  Show("List: {children: {Cell: {size: 300, Image: {}}}}");
  // Drag is qualified because inside a test the bare name means the fixture's method.
  Listen("List", {BeginDrag, PointerEventType::Drag, EndDrag});
  Listen("Cell", {Down, Up, Click});
  // Nine pixels are too few for a drag and still make a click. With 50 the list takes over, and
  // the cell gets its Up early and no Click.
  Drag(mMiddle, {9, 0});
  EXPECT_THAT(std::exchange(mHeard, {}), testing::ElementsAre("Cell.Down", "Cell.Up", "Cell.Click"));
  Drag(mMiddle, {50, 0});
  EXPECT_THAT(mHeard, testing::ElementsAre("Cell.Down", "List.BeginDrag", "Cell.Up", "List.Drag", "List.EndDrag"));
}

TEST_F(PointerTest, TwoFingersPressApart) {
  Show("A: {size: 50, at: [-100, 0], Image: {}}, B: {size: 50, Image: {}}");
  Listen("A", {Click});
  Listen("B", {Click});
  Input::Get().QueueTouchDown(0, CenterOf("A"));
  Input::Get().QueueTouchDown(1, CenterOf("B"));
  Input::Get().QueueTouchUp(1, CenterOf("B"));
  Input::Get().QueueTouchUp(0, CenterOf("A"));
  PlayInput();
  // Each finger keeps its own press though the two overlap; the order of the clicks is left open.
  EXPECT_THAT(mHeard, testing::UnorderedElementsAre("A.Click", "B.Click"));
}

TEST_F(PointerTest, ObjectsMayBeDestroyedInsideAnyOfTheirHandlers) {
  for (PointerEventType fatal : {Enter, Select, Down, BeginDrag, PointerEventType::Drag, Up, Click, EndDrag, Exit}) {
    const Ref<SceneObject> root = Show("Ok: {size: 300, Image: {}, Button: {}}");
    // Makes Ok the target of its own drag. Its Click then still comes after moving 50, unlike that
    // of a cell whose list takes the drag, so every event in the loop gets its turn to destroy the
    // object.
    Listen("Ok", {PointerEventType::Drag});
    EventTrigger::Of(At("Ok")->sceneObject()).On(fatal).Subscribe([root] { root->Destroy(); });
    Drag(mMiddle, {50, 0});
    EXPECT_FALSE(root) << EnumName(fatal);
  }
  const Ref<SceneObject> root = Show("Ok: {size: 300, Image: {}, Button: {}}");
  // The counting listener still runs in the click that destroys the button, and the second tap
  // finds nothing, which makes exactly one.
  At<Button>("Ok")->onClick.Add([root] { root->Destroy(); });
  CountClicks("Ok");
  Tap(mMiddle);
  Tap(mMiddle);
  EXPECT_EQ(mClicks, 1);
}

TEST_F(PointerTest, HoldFiresAtOnceThenRepeatsUntilLifted) {
  Show("Plus: {size: 100, Image: {}, Button: {}}");
  int count = 0;
  EventTrigger::Of(At("Plus")->sceneObject()).OnHold().Subscribe([&] { ++count; });
  Input::Get().QueueTouchDown(0, mMiddle);
  StepSeconds(0.45);
  // The press itself gives the first call. The repeats begin only after 0.45 seconds, and three of
  // them fall within the next 0.32.
  EXPECT_EQ(count, 1);
  StepSeconds(0.32);
  EXPECT_EQ(count, 4);
  Input::Get().QueueTouchUp(0, mMiddle);
  StepSeconds(1);
  EXPECT_EQ(count, 4);
}

}  // namespace
}  // namespace jorvel
