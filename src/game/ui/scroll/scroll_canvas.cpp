/*
 * Shows a long or looping list through a small pool of cells. `UpdatePosition` turns a scroll
 * position into the items in view, grows the pool to fit them, then moves, shows and fills their
 * cells and hides the rest. Slots run from 0 to 1 across the view, and the interval and offset are
 * shares of it.
 */
#include "game/ui/scroll/scroll_canvas.h"

#include <cmath>

#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/scene/updates.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/widgets/selectable.h"

namespace jorvel {

void ScrollCanvasCellBase::SetVisible(bool visible) { sceneObject().SetActive(visible); }

void ScrollCanvasBase::Describe(ComponentFields<ScrollCanvasBase>& f) {
  f("m_CellInterval", &ScrollCanvasBase::m_CellInterval);
  f("m_CellOffset", &ScrollCanvasBase::m_CellOffset);
  f("m_Loop", &ScrollCanvasBase::m_Loop);
  f("m_CellBase", &ScrollCanvasBase::m_CellBase);
  f("m_DeactiveCellBaseAfterCreate", &ScrollCanvasBase::m_DeactiveCellBaseAfterCreate);
  f("m_CellContainer", &ScrollCanvasBase::m_CellContainer);
  f("m_ScrollIntervalRatio", &ScrollCanvasBase::m_ScrollIntervalRatio);
}

void ScrollCanvasBase::Start() { mStartFrame = Time::frameCount(); }

// The settings come from the prefab and stay as they are: the cells are laid out by them in the frame after Start, and
// looked at again only when the view is enabled again.
void ScrollCanvasBase::LateUpdate() {
  if (Time::frameCount() == mStartFrame) return;
  RefreshIfSettingsChanged();
  RestUpdates(*this);
}

void ScrollCanvasBase::RefreshIfSettingsChanged() {
  if (!isActiveAndEnabled()) return;
  if (m_Loop == m_PrevLoop && m_CellOffset == m_PrevCellOffset && m_CellInterval == m_PrevCellInterval) return;
  UpdateContents();
  m_PrevLoop = m_Loop;
  m_PrevCellOffset = m_CellOffset;
  m_PrevCellInterval = m_CellInterval;
}

void ScrollCanvasBase::UpdatePosition(float position) {
  m_CurrentPosition = position;
  // An interval of 0 would divide by zero below, and the slot count would never end.
  if (m_CellInterval <= 0) return;
  // The item at `position` lies at the offset. Position 2.25, offset 0.5 and interval 0.25 give
  // 0.25 here, so item 1 comes first at slot 0.1875, and four slots fit, the last at 0.9375.
  const float atViewStart = position - m_CellOffset / m_CellInterval;
  const int firstIndex = static_cast<int>(std::ceil(atViewStart));
  const float firstSlot = (std::ceil(atViewStart) - atViewStart) * m_CellInterval;
  int slotCount = 0;
  for (float slot = firstSlot; slot <= 1; slot += m_CellInterval) ++slotCount;
  GrowPool(slotCount);

  // An item's index picks its pool entry, so it keeps its cell for as long as it is in view.
  const int poolSize = static_cast<int>(m_Cells.size());
  float slot = firstSlot;
  for (int i = 0; i < poolSize; ++i, slot += m_CellInterval) {
    const int dataIndex = firstIndex + i;
    const int entry = GetLoopIndex(dataIndex, poolSize);
    const AnyCell cell = m_Cells[entry];
    if (!cell) continue;
    // The pool may hold more cells than now fit, and a list that does not loop has no items beyond
    // its ends.
    if (i >= slotCount || !HasItemAt(dataIndex)) {
      cell->SetVisible(false);
      continue;
    }
    cell->UpdatePosition(slot, m_ScrollIntervalRatio);
    m_OnUpdateCellPos.OnNext({entry, slot});
    UpdateCellForIndex(*cell, dataIndex);
  }
}

bool ScrollCanvasBase::HasItemAt(int dataIndex) const {
  // A loop takes any index, but an empty one has nothing to wrap it to.
  return m_Loop ? ItemCount() > 0 : dataIndex >= 0 && dataIndex < ItemCount();
}

void ScrollCanvasBase::UpdateCellForIndex(ScrollCanvasCellBase& cell, int dataIndex) {
  cell.SetVisible(true);
  cell.DataIndex = GetLoopIndex(dataIndex, ItemCount());
  GiveItem(cell, cell.DataIndex);
}

void ScrollCanvasBase::GrowPool(int size) {
  if (std::ssize(m_Cells) >= size) return;
  while (std::ssize(m_Cells) < size) m_Cells.push_back(CreateCell());
  // Told once for each growth, with the new total rather than the number added.
  m_OnCreateCell.OnNext(size);
}

ScrollCanvasBase::AnyCell ScrollCanvasBase::CreateCell() {
  const Ref<SceneObject> object = Clone(*m_CellBase, m_CellContainer);
  // The base may already be inactive, switched off after an earlier clone.
  object->SetActive(true);
  const AnyCell cell = object->GetComponent<ScrollCanvasCellBase>();
  if (cell) {
    GiveContext(*cell);
    // Stays hidden until `UpdatePosition` gives it an item.
    cell->SetVisible(false);
    cell->OnCreated();
    if (object->GetComponent<Selectable>()) {
      EventTrigger::Of(*object).On(PointerEventType::Click).Subscribe(this, [this, cell] {
        m_OnClickCell.OnNext(cell);
      });
    }
  } else {
    // A clone without a cell component still fills its pool entry, as a null that the layout
    // skips.
    object->SetActive(false);
  }
  if (m_DeactiveCellBaseAfterCreate) m_CellBase->SetActive(false);
  // The caller adds the cell after this returns, so the pool is still empty for the first one.
  if (m_Cells.empty()) m_OnCreateFirstCell.OnNext(cell);
  return cell;
}

Task<ScrollCanvasBase::AnyCell> ScrollCanvasBase::WaitForCell(int dataIndex) {
  // The reference is tested after each frame, before the members are touched, so a view destroyed
  // meanwhile ends the wait with null. An index that no cell receives waits as long as the view
  // lives.
  for (const Ref<ScrollCanvasBase> self = this; self; co_await NextFrame()) {
    for (const AnyCell& cell : m_Cells) {
      if (cell && cell->DataIndex == dataIndex) co_return cell;
    }
  }
  co_return nullptr;
}

}  // namespace jorvel
