// What a busy screen costs the processor: a scrolling list of 100 rows of six images, and nothing reaching the GPU.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/fitters.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/masks.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "tools/bench/benchmark.h"

namespace jorvel {
namespace {

constexpr int kRows = 100;
// The row's own Image is the sixth, which makes 600 over the 100 rows.
constexpr int kImagesInRow = 5;
constexpr int kRounds = 300;

// Adds the components in the order they are listed, once the box has its parent and size.
template <class... Components>
SceneObject& AddBox(SceneObject& parent, Vector2 size) {
  SceneObject& box = *SceneObject::Create("Box", parent.transform());
  box.transform().SetSizeDelta(size);
  (box.AddComponent<Components>(), ...);
  return box;
}

// The scene holds the list, so the reference is good only while the engine that it was built under
// lives. The view is 1000 high and a row 100, so at most ten whole rows fit and the mask cuts off
// the rest.
ScrollRect& BuildList() {
  SceneObject& canvas = *SceneObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<GraphicRaycaster>();
  SceneObject& view = AddBox<Image, RectMask, ScrollRect>(canvas, {600, 1000});
  SceneObject& rows = AddBox<VerticalLayoutGroup, ContentSizeFitter>(view, {600, 0});
  // The box starts with no height and takes it from what its layout group prefers for the rows.
  rows.GetComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::Fit::Preferred);
  for (int i = 0; i < kRows; ++i) {
    SceneObject& row = AddBox<Image, Button, HorizontalLayoutGroup>(rows, {600, 100});
    for (int j = 0; j < kImagesInRow; ++j) AddBox<Image>(row, {80, 80});
  }
  ScrollRect& list = *view.GetComponent<ScrollRect>();
  list.SetContent(rows.transform());
  return list;
}

void MeasureInterface(BenchReport& report) {
  Engine engine;
  ScrollRect& list = BuildList();
  DrawList drawn;
  const auto frame = [&] {
    engine.Step(Engine::kFixedStep, 0);
    drawn.Reset({.projection = glm::ortho<float>(0, Screen::width(), 0, Screen::height())});
    CanvasSystem::Get().Draw(drawn);
  };
  // Gives the velocity again before each frame, so that no round depends on what is left of the
  // last one's.
  const auto scroll = [&] {
    list.SetVelocity({0, 300});
    frame();
  };
  // Rest comes before scrolling, which leaves the list with a velocity. The first round may also
  // build the layout, but one slow round in 300 hardly moves a median.
  report.Add("ui_rest_ms", MedianMilliseconds(kRounds, frame));
  report.Add("ui_scroll_ms", MedianMilliseconds(kRounds, scroll));
  report.Add("ui_hit_ms", MedianMilliseconds(kRounds, [] { EventSystem::Get().Raycast(Screen::rect().center()); }));
  report.Add("ui_layout_ms", MedianMilliseconds(kRounds, [&] { Layout::ForceRebuild(*list.content()); }));
}

const Benchmark kInterface("ui", "a frame of a list of 600 images, up to the draw list", MeasureInterface);

}  // namespace
}  // namespace jorvel
