/*
 * Measures and places the children of a row, a column or a grid. For an axis,
 * `CalculateLayoutInput` collects the children that take part and stores what the group asks for;
 * `SetLayout` then uses that list and the rectangle's size to place them, so it must run second.
 * Placement ends in `SetChildAlongAxis`, which changes the size and position on one axis and
 * carries over the other's, so the vertical pass keeps what the horizontal one settled.
 */
#include "engine/ui/layout/layout_group.h"

#include <cmath>

#include "engine/prefab/fields.h"
#include "engine/ui/layout/layout_element.h"

namespace jorvel {

REGISTER_COMPONENT(HorizontalLayoutGroup);
REGISTER_COMPONENT(VerticalLayoutGroup);
REGISTER_COMPONENT(GridLayoutGroup);

namespace {

// A disabled `LayoutElement` has no say here: its child takes part even if it is set to ignore the
// layout.
bool TakesPart(Transform& child) {
  if (!child.sceneObject().activeSelf()) return false;
  const auto element = child.sceneObject().GetComponent<LayoutElement>();
  return !(element && element->enabled() && element->ignoreLayout());
}

// For counts from 0 and a positive divisor: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
int DivideRoundingUp(int count, int divisor) { return (count + divisor - 1) / divisor; }

}  // namespace

void LayoutGroup::Describe(ComponentFields<LayoutGroup>& f) {
  f("padding", &LayoutGroup::mPadding);
  f("align", &LayoutGroup::mChildAlignment);
}

void LayoutGroup::CalculateLayoutInput(Axis) {
  mChildren.clear();
  for (Transform* child : transform().children()) {
    if (TakesPart(*child)) mChildren.push_back(child);
  }
}

void LayoutGroup::Watch(LayoutStamp& stamp) {
  for (Transform* child : transform().children()) {
    if (!child->sceneObject().activeSelf()) continue;
    // The digest depends on order, so the ids reveal children that were added, removed, switched
    // on or off, or reordered; the sizes reveal a resized child.
    stamp.Add(static_cast<uint64_t>(child->sceneObject().instanceId()));
    stamp.Add(child->sizeDelta());
  }
}

float LayoutGroup::AlignmentOn(Axis axis) const {
  const Vector2 share = AlignmentShare(mChildAlignment);
  return axis == Axis::Horizontal ? share.x : share.y;
}

float LayoutGroup::GetStartOffset(Axis axis, float contentSize) {
  // Negative when the content is too large; it then sticks out by the same shares. With a width of
  // 200, 10 of padding on each side, content of 100 and a share of 0.5, 80 is spare and the start
  // is 10 + 40 = 50.
  const float spare = Along(transform().rect().size(), axis) - padding().Total(axis) - contentSize;
  return (axis == Axis::Horizontal ? padding().left : padding().top) + spare * AlignmentOn(axis);
}

void LayoutGroup::SetChildAlongAxis(Transform& child, Axis axis, float offset, float size, float scale) {
  Vector2 position = child.anchoredPosition();
  Vector2 sizeDelta = child.sizeDelta();
  Along(sizeDelta, axis) = size;
  if (axis == Axis::Horizontal) {
    position.x = offset + size * scale * child.pivot().x;
  } else {
    // Local y runs upwards while offsets run downwards, hence the signs: offset 10, size 40 and a
    // pivot of 0.5 give -10 - 20 = -30.
    position.y = -offset - size * scale * (1 - child.pivot().y);
  }
  // With both anchors on the parent's upper left corner, the size delta is the size itself and the
  // position counts from that corner.
  child.SetAnchors({0, 1}, {0, 1});
  child.SetSizeDelta(sizeDelta);
  child.SetAnchoredPosition(position);
}

void LinearLayoutGroup::Describe(ComponentFields<LinearLayoutGroup>& f) {
  f.Base<LayoutGroup>();
  f("spacing", &LinearLayoutGroup::mSpacing);
  f("controlWidth", &LinearLayoutGroup::mControlWidth);
  f("controlHeight", &LinearLayoutGroup::mControlHeight);
  f("expandWidth", &LinearLayoutGroup::mExpandWidth);
  f("expandHeight", &LinearLayoutGroup::mExpandHeight);
  f("useChildScale", &LinearLayoutGroup::mUseChildScale);
}

void LinearLayoutGroup::Watch(LayoutStamp& stamp) {
  LayoutGroup::Watch(stamp);
  if (!mUseChildScale) return;
  for (Transform* child : transform().children()) stamp.Add(Vector2(child->localScale()));
}

float LinearLayoutGroup::ScaleOf(Transform& child, Axis axis) const {
  return mUseChildScale ? Along(Vector2(child.localScale()), axis) : 1;
}

LayoutSizes LinearLayoutGroup::SizesOf(Transform& child, Axis axis) const {
  const float own = Along(child.sizeDelta(), axis);
  // A child that isn't controlled has equal least and preferred sizes, so its cell neither shrinks
  // nor grows towards a preference. Expansion can still widen the cell around it.
  LayoutSizes sizes = Controls(axis) ? Layout::SizesOf(child, axis) : LayoutSizes{own, own, 0};
  if (axis == Axis::Horizontal ? mExpandWidth : mExpandHeight) sizes.flexible = std::max(sizes.flexible, 1.0f);
  const float scale = ScaleOf(child, axis);
  // The flexible part is a share and not a length, so it isn't scaled.
  return {sizes.min * scale, sizes.preferred * scale, sizes.flexible};
}

void LinearLayoutGroup::CalculateLayoutInput(Axis axis) {
  LayoutGroup::CalculateLayoutInput(axis);
  const auto combine = [&](float total, float size) {
    return axis == mMainAxis ? total + size : std::max(total, size);
  };
  LayoutSizes total{0, 0, 0};
  for (Transform* child : rectChildren()) {
    const LayoutSizes sizes = SizesOf(*child, axis);
    total = {combine(total.min, sizes.min), combine(total.preferred, sizes.preferred),
             combine(total.flexible, sizes.flexible)};
  }
  float fixed = padding().Total(axis);
  // The count is unsigned, so without the check for an empty group, size() - 1 would wrap round to
  // a huge number.
  if (axis == mMainAxis && !rectChildren().empty()) fixed += mSpacing * static_cast<float>(rectChildren().size() - 1);
  SetLayoutInputForAxis(axis, {total.min + fixed, total.preferred + fixed, total.flexible});
}

void LinearLayoutGroup::SetLayout(Axis axis) {
  if (axis == mMainAxis) {
    LineUp(axis);
  } else {
    AlignAcross(axis);
  }
}

// Children grow from their least to their preferred size together; only then is spare room shared out.
void LinearLayoutGroup::LineUp(Axis axis) {
  const LayoutSizes total = GetLayoutSizes(axis);
  const float room = Along(transform().rect().size(), axis);
  // The totals include padding and spacing, so they compare with the whole rectangle. Two children
  // of least 20 and preferred 60 in a room of 80 give totals of 40 and 120, a growth of 0.5 and
  // cells of 40.
  const float growth = InverseLerp(total.min, total.preferred, room);
  const float share = total.flexible > 0 ? std::max(room - total.preferred, 0.0f) / total.flexible : 0;
  const float used = Lerp(total.min, total.preferred, growth) + share * total.flexible;
  // `used` contains the padding, which `GetStartOffset` subtracts itself; it must not count twice.
  float offset = GetStartOffset(axis, used - padding().Total(axis));
  for (Transform* child : rectChildren()) {
    const LayoutSizes sizes = SizesOf(*child, axis);
    const float cell = Lerp(sizes.min, sizes.preferred, growth) + sizes.flexible * share;
    PutInCell(*child, axis, offset, cell);
    offset += cell + mSpacing;
  }
}

void LinearLayoutGroup::AlignAcross(Axis axis) {
  const float room = Along(transform().rect().size(), axis) - padding().Total(axis);
  for (Transform* child : rectChildren()) {
    const LayoutSizes sizes = SizesOf(*child, axis);
    // A flexible child fills the room, another gets at most the room, and neither goes below its
    // least: room 100, least 120 and preferred 140 give 120, which overflows.
    const float cell = std::max(sizes.min, sizes.flexible > 0 ? room : std::min(room, sizes.preferred));
    PutInCell(*child, axis, GetStartOffset(axis, cell), cell);
  }
}

void LinearLayoutGroup::PutInCell(Transform& child, Axis axis, float offset, float cellSize) {
  const float scale = ScaleOf(child, axis);
  // The cell is measured as drawn, so a cell of 60 at scale 0.5 needs a size of 120. A scale of 0
  // can't be divided by, and the child keeps its size.
  const float size = Controls(axis) && scale != 0 ? cellSize / scale : Along(child.sizeDelta(), axis);
  SetChildAlongAxis(child, axis, offset + (cellSize - size * scale) * AlignmentOn(axis), size, scale);
}

void GridLayoutGroup::Describe(ComponentFields<GridLayoutGroup>& f) {
  f.Base<LayoutGroup>();
  f("cellSize", &GridLayoutGroup::mCellSize);
  f("spacing", &GridLayoutGroup::mSpacing);
  f("columns", &GridLayoutGroup::mColumns);
  f("rows", &GridLayoutGroup::mRows);
}

float GridLayoutGroup::Span(Axis axis, int cells) const {
  // One gap fewer than cells: 3 cells of 100 with gaps of 10 span 3 * 110 - 10 = 320. No cells
  // span 0 rather than minus one gap.
  return cells == 0
             ? 0
             : static_cast<float>(cells) * (Along(mCellSize, axis) + Along(mSpacing, axis)) - Along(mSpacing, axis);
}

Vector2Int GridLayoutGroup::CountCells() {
  const int count = static_cast<int>(rectChildren().size());
  if (FillsColumnsFirst()) return {DivideRoundingUp(count, mRows), std::min(mRows, count)};
  int columns = mColumns;
  if (columns <= 0) {
    // Adding one gap to the room makes an exact fit divide evenly, as in (320 + 10) / 110 = 3; the
    // slack keeps a rounding error from turning that into 2 columns.
    constexpr float kRoundingSlack = 0.001f;
    const float room = transform().rect().width - padding().horizontal() + mSpacing.x + kRoundingSlack;
    columns = std::max(1, static_cast<int>(room / std::max(mCellSize.x + mSpacing.x, 1.0f)));
  }
  return {std::min(columns, count), DivideRoundingUp(count, columns)};
}

void GridLayoutGroup::CalculateLayoutInput(Axis axis) {
  LayoutGroup::CalculateLayoutInput(axis);
  const float size = padding().Total(axis) + Span(axis, CountCells()[static_cast<int>(axis)]);
  // A grid that can wrap needs only one column at the least, while its preferred width follows
  // from the columns that fit its present width.
  const bool canWrap = axis == Axis::Horizontal && mColumns <= 0 && mRows <= 0;
  SetLayoutInputForAxis(axis, {canWrap ? padding().horizontal() + mCellSize.x : size, size, -1});
}

void GridLayoutGroup::SetLayout(Axis axis) {
  const Vector2Int cells = CountCells();
  const float start = GetStartOffset(axis, Span(axis, cells[static_cast<int>(axis)]));
  int index = 0;
  for (Transform* child : rectChildren()) {
    // The divisions are between integers on purpose: with 3 columns, index 5 lands in column 2 of
    // row 1. An empty group has 0 cells but never gets here.
    const Vector2 cell =
        FillsColumnsFirst() ? Vector2(index / cells.y, index % cells.y) : Vector2(index % cells.x, index / cells.x);
    SetChildAlongAxis(*child, axis, start + Along(cell * (mCellSize + mSpacing), axis), Along(mCellSize, axis));
    ++index;
  }
}

}  // namespace jorvel
