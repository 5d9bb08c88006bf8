/*
 * Feeds a recycling list from a scroll controller: `Start` settles the item count, and each
 * position the controller then reports lays the cells out again.
 */
#include "game/ui/scroll/cell_controller.h"

#include "engine/prefab/fields.h"
#include "game/ui/scroll/scroll_position_controller.h"

namespace jorvel {

REGISTER_COMPONENT(ScrollViewCell);
REGISTER_COMPONENT(CellController);

void ScrollViewCell::Describe(ComponentFields<ScrollViewCell>& f) {
  f("m_OffsetDirection", &ScrollViewCell::m_OffsetDirection);
}

// The other axes keep their values. With a ratio of 400, position 0.75 gives 200.
void ScrollViewCell::UpdatePosition(float position, float ratio) {
  Vector3 local = transform().localPosition();
  (m_OffsetDirection == Direction::Horizontal ? local.x : local.y) = (2 * position - 1) * ratio;
  transform().SetLocalPosition(local);
}

void ScrollViewCell::SetVisible(bool visible) {
  if (IsCreated) ScrollCanvasCell::SetVisible(visible);
}

void CellController::Describe(ComponentFields<CellController>& f) {
  f.Base<ScrollCanvasBase>();
  f("m_ScrollPositionController", &CellController::m_ScrollPositionController);
}

void CellController::Start() {
  ScrollCanvas::Start();
  // A negative count becomes 0, as `resize` would take it for a huge size.
  const int count = std::max(CreateCount.value_or(m_ScrollPositionController->DataCount()), 0);
  m_CellData.resize(count);
  // Both sides hold the same count before the first position is heard.
  m_ScrollPositionController->SetDataCount(count);
  m_ScrollPositionController->OnUpdatePosition().Subscribe(this, [this](float position) { UpdatePosition(position); });
}

}  // namespace jorvel
