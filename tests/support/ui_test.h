// A fixture for tests that work an interface by real input.
#pragma once

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_utility.h"
#include "support/prefab_test.h"

namespace jorvel {

class UiTest : public PrefabTest {
 protected:
  using PrefabTest::PrefabTest;

  // Builds `children` (the entries of a YAML map, without its braces) on an overlay canvas, and runs one frame.
  Ref<SceneObject> Show(const std::string& children) {
    const Ref<SceneObject> root = Build("{Canvas: {}, GraphicRaycaster: {}, children: {" + children + "}}");
    StepFrames();
    return root;
  }

  static Rect ScreenRectOf(std::string_view path) { return RectUtility::ScreenRect(*At(path)); }
  static Vector2 CenterOf(std::string_view path) { return ScreenRectOf(path).center(); }

  void PlayInput() {
    ASSERT_TRUE(StepUntil([] { return Input::Get().isIdle(); }));
  }
  void Tap(Vector2 point) {
    Input::Get().QueueTap(point);
    PlayInput();
  }
  void Tap(std::string_view path) { Tap(CenterOf(path)); }
  // Rests before lifting, so that nothing is thrown.
  void Drag(Vector2 from, Vector2 by) {
    Input::Get().QueueDrag(from, from + by, 10, 60);
    PlayInput();
  }
};

}  // namespace jorvel
