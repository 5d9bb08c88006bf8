// Fitters size their own rectangle.
#pragma once

#include "engine/ui/layout/layout.h"

namespace jorvel {

// Takes the size that the object's text, image or group asks for.
class ContentSizeFitter : public LayoutController {
 public:
  enum class Fit { None, Min, Preferred };

  Fit horizontalFit() const { return mHorizontalFit; }
  void SetHorizontalFit(Fit fit) { SetProperty(mHorizontalFit, fit); }
  Fit verticalFit() const { return mVerticalFit; }
  void SetVerticalFit(Fit fit) { SetProperty(mVerticalFit, fit); }

  void SetLayout(Axis axis) override;

  static void Describe(ComponentFields<ContentSizeFitter>& f);

 private:
  Fit mHorizontalFit = Fit::None;
  Fit mVerticalFit = Fit::None;
};

// Keeps width / height at a ratio.
class AspectRatioFitter : public LayoutController {
 public:
  enum class Mode { WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

  Mode mode() const { return mMode; }
  void SetMode(Mode mode) { SetProperty(mMode, mode); }
  float aspectRatio() const { return mRatio; }
  void SetAspectRatio(float ratio) { SetProperty(mRatio, ratio); }

  void SetLayout(Axis axis) override;

  static void Describe(ComponentFields<AspectRatioFitter>& f);

 protected:
  void Watch(LayoutStamp& stamp) override;

 private:
  void FitToParent();

  Mode mMode = Mode::FitInParent;
  float mRatio = 1;
};

}  // namespace jorvel
