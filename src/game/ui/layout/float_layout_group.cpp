/*
 * Places children in rows and derives the group's height from them in a single pass,
 * `SetCellsAlongAxis`. That pass sets both axes, so it runs only for the vertical one, first when
 * the input is calculated and again when the layout is set. The nominal cell size affects where
 * the first child starts and the minimum height, not the children's sizes.
 */
#include "game/ui/layout/float_layout_group.h"

#include "engine/prefab/fields.h"

namespace jorvel {
namespace {

constexpr float kEmptyHeight = 100;

}  // namespace

REGISTER_COMPONENT(FloatLayoutGroup);

void FloatLayoutGroup::Describe(ComponentFields<FloatLayoutGroup>& f) {
  f.Base<LayoutGroup>();
  f("m_CellSize", &FloatLayoutGroup::m_CellSize);
  f("spacing", &FloatLayoutGroup::spacing);
}

void FloatLayoutGroup::CalculateLayoutInput(Axis axis) {
  LayoutGroup::CalculateLayoutInput(axis);
  if (axis != Axis::Vertical) return;
  const float height = SetCellsAlongAxis();
  SetLayoutInputForAxis(axis, {.min = m_CellSize.y, .preferred = height, .flexible = height});
}

void FloatLayoutGroup::SetLayout(Axis axis) {
  if (axis == Axis::Vertical) SetCellsAlongAxis();
}

int FloatLayoutGroup::CellsThatFit(Axis axis) {
  constexpr float kSlack = 0.001f;
  const float step = Along(m_CellSize + spacing, axis);
  // Without a positive step the division below would have no meaning, so any number of cells fits.
  if (step <= 0) return INT32_MAX;
  // One spacing is added because n cells have only n - 1 gaps. Three cells of 150 with gaps of 10
  // fill 470, and (470 + 10) / 160 is exactly 3; the slack keeps rounding from making it 2.
  const float room = Along(transform().rect().size() + spacing, axis) - padding().Total(axis) + kSlack;
  return std::max(static_cast<int>(room / step), 1);
}

Vector2 FloatLayoutGroup::StartOffset() {
  const int count = std::max(static_cast<int>(rectChildren().size()), 1);
  const int columns = std::min(CellsThatFit(Axis::Horizontal), count);
  // Rounds up: seven children in three columns need (7 + 2) / 3 = 3 rows, unless the height holds
  // fewer.
  const int rows = std::min(CellsThatFit(Axis::Vertical), (count + columns - 1) / columns);
  const Vector2 grid = Vector2(columns, rows) * (m_CellSize + spacing) - spacing;
  return {GetStartOffset(Axis::Horizontal, grid.x), GetStartOffset(Axis::Vertical, grid.y)};
}

float FloatLayoutGroup::SetCellsAlongAxis() {
  const Vector2 start = StartOffset();
  const float width = transform().rect().width;
  float totalWidth = 0;
  float totalHeight = 0;
  float lastMaxHeight = 0;
  for (Transform* child : rectChildren()) {
    const Vector2 size = child->rect().size();
    // The gap after the child counts too. At width 300 and spacing 10, two children of 140 share a
    // row, since 150 + 150 = 300, but two of 141 do not. The first child never wraps, however
    // wide, so no empty row comes before it.
    if (child != rectChildren().front() && width < totalWidth + size.x + spacing.x) {
      totalHeight += std::exchange(lastMaxHeight, 0) + spacing.y;
      totalWidth = 0;
    }
    SetChildAlongAxis(*child, Axis::Horizontal, start.x + totalWidth, size.x);
    SetChildAlongAxis(*child, Axis::Vertical, start.y + totalHeight, size.y);
    totalWidth += size.x + spacing.x;
    lastMaxHeight = std::max(lastMaxHeight, size.y);
  }
  // The last row has not been added to `totalHeight` yet. With no children, or only flat ones, the
  // group still gets a height.
  const float height = totalHeight + lastMaxHeight > 0 ? totalHeight + lastMaxHeight : kEmptyHeight;
  transform().SetSizeDelta({transform().sizeDelta().x, height});
  return height;
}

}  // namespace jorvel
