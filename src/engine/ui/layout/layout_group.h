// Groups place their active children: in a row, in a column or in a grid.
#pragma once

#include <array>
#include <vector>

#include "engine/base/alignment.h"
#include "engine/ui/layout/layout.h"

namespace jorvel {

// Room along the four edges of a rectangle. In YAML: [left, bottom, right, top].
struct Insets {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;

  static Insets From(Vector4 edges) { return {edges.x, edges.y, edges.z, edges.w}; }

  float horizontal() const { return left + right; }
  float vertical() const { return bottom + top; }
  float Total(Axis axis) const { return axis == Axis::Horizontal ? horizontal() : vertical(); }
  bool operator==(const Insets&) const = default;
};

// Offsets within a group run rightwards and downwards from its upper left corner.
class LayoutGroup : public LayoutController, public ILayoutElement {
 public:
  Insets padding() const { return Insets::From(mPadding); }
  void SetPadding(Insets padding) { SetProperty(mPadding, {padding.left, padding.bottom, padding.right, padding.top}); }
  Alignment childAlignment() const { return mChildAlignment; }
  void SetChildAlignment(Alignment alignment) { SetProperty(mChildAlignment, alignment); }

  // Collects `rectChildren()`. Overrides call this first, and end with `SetLayoutInputForAxis`.
  void CalculateLayoutInput(Axis axis) override;
  LayoutSizes GetLayoutSizes(Axis axis) override { return mSizes[static_cast<size_t>(axis)]; }

  static void Describe(ComponentFields<LayoutGroup>& f);

 protected:
  void Watch(LayoutStamp& stamp) override;

  // The children that take part. Valid during a layout pass only.
  const std::vector<Transform*>& rectChildren() const { return mChildren; }
  void SetLayoutInputForAxis(Axis axis, LayoutSizes sizes) { mSizes[static_cast<size_t>(axis)] = sizes; }
  // 0 at the left or top, 1 at the right or bottom.
  float AlignmentOn(Axis axis) const;
  // Where content of that size (without padding) starts, by the padding and the alignment.
  float GetStartOffset(Axis axis, float contentSize);
  // `scale` is how much larger than `size` the child is drawn.
  static void SetChildAlongAxis(Transform& child, Axis axis, float offset, float size, float scale = 1);

 private:
  Vector4 mPadding{0};
  Alignment mChildAlignment = Alignment::UpperLeft;
  std::vector<Transform*> mChildren;
  std::array<LayoutSizes, 2> mSizes;
};

// A row or a column. Children keep their own size unless the group is told to control it.
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return mSpacing; }
  void SetSpacing(float spacing) { SetProperty(mSpacing, spacing); }
  // Whether children get the size that their layout elements ask for.
  void SetControlsChildSize(Axis axis, bool on) {
    SetProperty(axis == Axis::Horizontal ? mControlWidth : mControlHeight, on);
  }
  // Whether every child takes a share of the room that is left over.
  void SetExpandsChildren(Axis axis, bool on) {
    SetProperty(axis == Axis::Horizontal ? mExpandWidth : mExpandHeight, on);
  }

  void CalculateLayoutInput(Axis axis) override;
  void SetLayout(Axis axis) override;

  static void Describe(ComponentFields<LinearLayoutGroup>& f);

 protected:
  explicit LinearLayoutGroup(Axis mainAxis) : mMainAxis(mainAxis) {}

  void Watch(LayoutStamp& stamp) override;

 private:
  bool Controls(Axis axis) const { return axis == Axis::Horizontal ? mControlWidth : mControlHeight; }
  float ScaleOf(Transform& child, Axis axis) const;
  LayoutSizes SizesOf(Transform& child, Axis axis) const;
  void LineUp(Axis axis);
  void AlignAcross(Axis axis);
  void PutInCell(Transform& child, Axis axis, float offset, float cellSize);

  Axis mMainAxis;
  float mSpacing = 0;
  bool mControlWidth = false;
  bool mControlHeight = false;
  bool mExpandWidth = false;
  bool mExpandHeight = false;
  bool mUseChildScale = false;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(Axis::Vertical) {}
};

// Cells of one size, filled row by row (or column by column when the number of rows is fixed).
class GridLayoutGroup : public LayoutGroup {
 public:
  Vector2 cellSize() const { return mCellSize; }
  void SetCellSize(Vector2 size) { SetProperty(mCellSize, size); }
  Vector2 spacing() const { return mSpacing; }
  void SetSpacing(Vector2 spacing) { SetProperty(mSpacing, spacing); }
  // With neither fixed (0), as many columns as fit.
  int columns() const { return mColumns; }
  void SetColumns(int columns) { SetProperty(mColumns, columns); }
  int rows() const { return mRows; }
  void SetRows(int rows) { SetProperty(mRows, rows); }

  void CalculateLayoutInput(Axis axis) override;
  void SetLayout(Axis axis) override;

  static void Describe(ComponentFields<GridLayoutGroup>& f);

 private:
  bool FillsColumnsFirst() const { return mColumns <= 0 && mRows > 0; }
  Vector2Int CountCells();
  float Span(Axis axis, int cells) const;

  Vector2 mCellSize{100, 100};
  Vector2 mSpacing{0};
  int mColumns = 0;
  int mRows = 0;
};

}  // namespace jorvel
