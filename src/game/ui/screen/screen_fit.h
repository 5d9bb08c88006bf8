// Components that fit an interface to the shape of the screen and to its safe area.
#pragma once

#include "engine/prefab/listeners.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

class Texture;

// On the root of a canvas. It fits once on its first frame, and again on each `Apply`.
class CanvasAspectController : public Types::ComponentEx {
 public:
  using ApplyCallback = Listeners<Vector2>;
  using ApplyCallbackSafeAreaPixel = Listeners<Rect>;

  void Apply();

  static void Describe(ComponentFields<CanvasAspectController>& f);

  // Both get what the viewports were given, in canvas units; the rectangle's x and y are their offset from the middle.
  ApplyCallback mApplyCallbacks;
  ApplyCallbackSafeAreaPixel mApplyCallbacksSafeAreaPixel;
  bool mIsApplyed = false;

 private:
  void Start() override { Apply(); }
  Rect FittedArea() const;
  void ShrinkOnNarrowScreen();

  std::vector<Ref<Transform>> m_Viewport;
  // The insets across the screen's shorter way do not count.
  bool mIgnoreShortSideSafeArea = true;
  // Shrunk on a screen that is narrower than the layouts were made for.
  std::vector<Ref<SceneObject>> m_CheckAspectGOs;
};

// Hides or scales its object, by whether the screen is very wide.
class IPXAdjuster : public Component {
 public:
  static void Describe(ComponentFields<IPXAdjuster>& f);

 private:
  void Start() override;

  bool useInvisible = false;
  bool useInvisible_iPhoneXLike = false;
  bool useScaleFit = false;
};

// Holds the picture of a notched phone's frame, to lay a screen out against.
class iPhoneXFrame : public Component {
 public:
  static void Describe(ComponentFields<iPhoneXFrame>& f);

  std::shared_ptr<Texture> Frame;
};

}  // namespace jorvel
