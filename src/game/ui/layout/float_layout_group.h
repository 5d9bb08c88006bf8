// Lays children out from left to right at their own sizes, begins a new row where the next would cross the right edge,
// and makes its own rectangle as high as the rows.
#pragma once

#include "engine/ui/layout/layout_group.h"

namespace jorvel {

class FloatLayoutGroup : public LayoutGroup {
 public:
  // Only the alignment goes by it.
  Vector2 cellSize() const { return m_CellSize; }
  void SetCellSize(Vector2 size) { SetProperty(m_CellSize, size); }
  Vector2 Spacing() const { return spacing; }
  void SetSpacing(Vector2 gaps) { SetProperty(spacing, gaps); }

  void CalculateLayoutInput(Axis axis) override;
  void SetLayout(Axis axis) override;

  static void Describe(ComponentFields<FloatLayoutGroup>& f);

 private:
  // Gives the height.
  float SetCellsAlongAxis();
  // Where a grid of cells of the nominal size would begin.
  Vector2 StartOffset();
  int CellsThatFit(Axis axis);

  Vector2 m_CellSize{150, 150};
  Vector2 spacing{0};
};

}  // namespace jorvel
