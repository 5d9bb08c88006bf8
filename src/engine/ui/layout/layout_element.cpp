/*
 * Answers the layout's question about an object with sizes stored in fields, picking the
 * horizontal or the vertical four by the axis. A change made through a setter marks the
 * controllers on the object and on its parent, so that they read the new wish.
 */
#include "engine/ui/layout/layout_element.h"

#include "engine/prefab/fields.h"

namespace jorvel {

REGISTER_COMPONENT(LayoutElement);

void LayoutElement::Describe(ComponentFields<LayoutElement>& f) {
  f("ignore", &LayoutElement::mIgnoreLayout);
  f("minWidth", &LayoutElement::mMinWidth);
  f("minHeight", &LayoutElement::mMinHeight);
  f("width", &LayoutElement::mPreferredWidth);
  f("height", &LayoutElement::mPreferredHeight);
  f("flexibleWidth", &LayoutElement::mFlexibleWidth);
  f("flexibleHeight", &LayoutElement::mFlexibleHeight);
  f("maxWidth", &LayoutElement::mMaxWidth);
  f("maxHeight", &LayoutElement::mMaxHeight);
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
  mIgnoreLayout = ignore;
  Layout::MarkDirty(transform());
}

void LayoutElement::Set(float& size, float value) {
  // Setting the same value again marks nothing dirty, so callers may do it every frame.
  if (size == value) return;
  size = value;
  Layout::MarkDirty(transform());
}

LayoutSizes LayoutElement::GetLayoutSizes(Axis axis) {
  if (axis == Axis::Horizontal) return {mMinWidth, mPreferredWidth, mFlexibleWidth, mMaxWidth};
  return {mMinHeight, mPreferredHeight, mFlexibleHeight, mMaxHeight};
}

}  // namespace jorvel
