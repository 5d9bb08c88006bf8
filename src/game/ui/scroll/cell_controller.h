// The plain recycling list: its items are nothing but their index, and its cells only slide along one axis.
#pragma once

#include "game/ui/scroll/scroll_canvas.h"

namespace jorvel {

class ScrollPositionController;

struct CellItem {};

// Slot position 0 lies at minus the view's ratio, and 1 at plus it.
class ScrollViewCell : public ScrollCanvasCell<CellItem> {
 public:
  enum class Direction { Horizontal, Vertical };

  void UpdatePosition(float position, float ratio) override;
  void SetVisible(bool visible) override;

  static void Describe(ComponentFields<ScrollViewCell>& f);

 private:
  Direction m_OffsetDirection = Direction::Horizontal;
};

class CellController : public ScrollCanvas<CellItem> {
 public:
  static void Describe(ComponentFields<CellController>& f);

  // The number of items, read on the first frame. Without it, the controller's `DataCount` counts.
  std::optional<int> CreateCount;

 protected:
  void Start() override;

 private:
  Ref<ScrollPositionController> m_ScrollPositionController;
};

}  // namespace jorvel
