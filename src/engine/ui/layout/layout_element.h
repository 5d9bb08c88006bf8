// States the size that an object asks of its group or fitter, over whatever its image or text would ask.
#pragma once

#include "engine/ui/layout/layout.h"

namespace jorvel {

class LayoutElement : public Component, public ILayoutElement {
 public:
  // The parent's group leaves such an object alone.
  bool ignoreLayout() const { return mIgnoreLayout; }
  void SetIgnoreLayout(bool ignore);

  // A negative size withdraws the wish.
  void SetMinWidth(float width) { Set(mMinWidth, width); }
  void SetMinHeight(float height) { Set(mMinHeight, height); }
  void SetPreferredWidth(float width) { Set(mPreferredWidth, width); }
  void SetPreferredHeight(float height) { Set(mPreferredHeight, height); }
  void SetFlexibleWidth(float share) { Set(mFlexibleWidth, share); }
  void SetFlexibleHeight(float share) { Set(mFlexibleHeight, share); }
  // Caps what the object's text, image or group would ask for.
  void SetMaxWidth(float width) { Set(mMaxWidth, width); }
  void SetMaxHeight(float height) { Set(mMaxHeight, height); }

  LayoutSizes GetLayoutSizes(Axis axis) override;
  int layoutPriority() const override { return 1; }

  static void Describe(ComponentFields<LayoutElement>& f);

 protected:
  void OnEnable() override { Layout::MarkDirty(transform()); }
  void OnDisable() override { Layout::MarkDirty(transform()); }

 private:
  void Set(float& size, float value);

  bool mIgnoreLayout = false;
  float mMinWidth = -1;
  float mMinHeight = -1;
  float mPreferredWidth = -1;
  float mPreferredHeight = -1;
  float mFlexibleWidth = -1;
  float mFlexibleHeight = -1;
  float mMaxWidth = -1;
  float mMaxHeight = -1;
};

}  // namespace jorvel
