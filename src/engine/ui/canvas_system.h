// Keeps the enabled canvases: updates them in Phase::Layout, draws them, and finds the graphic under a finger.
// Drawing and hit-testing walk the hierarchy as it is, so there is no second tree to fall out of step.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/scene/engine.h"
#include "engine/ui/events/raycaster.h"

namespace jorvel {

class Canvas;
class Graphic;

class CanvasSystem : public System, public Drawable, public Raycaster {
 public:
  CanvasSystem();
  ~CanvasSystem() override;

  // While one lives, hit tests take the canvases to stay as they are and reuse what they learnt of them, so that
  // many tests of one moment cost little more than one. Nothing may change the scene meanwhile; a frame ends it.
  class HeldStill {
   public:
    HeldStill();
    ~HeldStill();
    HeldStill(const HeldStill&) = delete;
    HeldStill& operator=(const HeldStill&) = delete;
  };

  static CanvasSystem& Get() { return Engine::Get<CanvasSystem>(); }
  // Whether any of the graphic is on show: enabled, under enabled canvases, not faded out, and within the screen and
  // its masks. What is drawn over it does not count.
  static bool IsVisible(Graphic& graphic);

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Which canvases are sorted by themselves, and the groups above each, are learnt anew after this: a canvas's parents,
  // sorting or groups changed.
  void ForgetPlaces();
  // The same, from a component that may outlive the system.
  static void ForgetPlacesIfAny() {
    if (CanvasSystem* system = Engine::Find<CanvasSystem>()) system->ForgetPlaces();
  }
  // How many times that has been learnt.
  uint64_t placesLearnt() const;
  void QueueRebuild(Graphic& graphic);
  // Places the canvases, then rebuilds stale layouts, then stale meshes.
  void UpdateCanvases();

  void Run(Phase phase) override;
  void Draw(DrawList& list) override;
  std::optional<PointerHit> Raycast(Vector2 screenPoint) override;

 private:
  struct Memo;
  struct Drawn;

  std::vector<Canvas*> mCanvases;
  std::deque<Ref<Graphic>> mStaleGraphics;
  std::unique_ptr<Memo> mMemo;
  std::unique_ptr<Drawn> mDrawn;
  int mHeldStill = 0;
};

}  // namespace jorvel
