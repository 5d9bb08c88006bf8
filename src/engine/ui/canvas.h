// The root of a piece of interface. A canvas draws the graphics below it in hierarchy order, as one item among the
// sprites of its sorting order. A canvas inside another is drawn in its place, unless it overrides the sorting.
// Disabling a canvas hides everything below it without deactivating anything.
#pragma once

#include <optional>

#include "engine/scene/scene_object.h"

namespace jorvel {

class Camera;
class DrawList;

enum class RenderMode {
  // Covers the screen, over every camera.
  Overlay,
  // Covers a camera's view, `planeDistance` in front of it. Without a camera it is an overlay.
  Camera,
  // Stands in the scene like any other object.
  World,
};

class Canvas final : public Component {
 public:
  // The nearest canvas on or above an object.
  static Canvas* Of(Transform& transform);
  // Brings every canvas's size, layout and meshes up to date now.
  static void ForceUpdateCanvases();

  // The outermost canvas; its mode, camera and scale hold for all inside it.
  Canvas& rootCanvas();
  bool isRootCanvas() { return !transform().parent() || !Of(*transform().parent()); }

  RenderMode renderMode() { return rootCanvas().mRenderMode; }
  void SetRenderMode(RenderMode mode);
  Ref<Camera> worldCamera() { return rootCanvas().mCamera; }
  void SetWorldCamera(Ref<Camera> camera);
  float planeDistance() { return rootCanvas().mPlaneDistance; }
  void SetPlaneDistance(float distance);
  // The camera for converting between this canvas and the screen: null for an overlay, and the main camera for a
  // world canvas that names none.
  Camera* eventCamera() { return rootCanvas().rootsEventCamera(); }
  // Of the canvases whose root this is, where that is known: finding the root walks up to the scene's root.
  RenderMode rootsRenderMode() const { return mRenderMode; }
  Camera* rootsEventCamera() const;
  // Whether the list is that of a camera, or the overlay, that shows this canvas.
  bool IsDrawnIn(const DrawList& list) { return IsDrawnIn(list, renderMode(), eventCamera(), sceneObject().layer()); }
  // The same, for a canvas of that layer whose root has that mode and event camera.
  static bool IsDrawnIn(const DrawList& list, RenderMode mode, const Camera* eventCamera, int layer);

  bool overrideSorting() const { return mOverrideSorting; }
  void SetOverrideSorting(bool on);
  int sortingOrder() const { return mSortingOrder; }
  void SetSortingOrder(int order) { mSortingOrder = order; }

  // Screen pixels for each unit.
  float scaleFactor() { return rootCanvas().mScaleFactor; }

  // Fits a root canvas to the screen or its camera. Runs in every frame, and when a setting changes.
  void UpdatePlacement();

  static void Describe(ComponentFields<Canvas>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // A disabled canvas hides those inside it, so that its coming and going, like a move to other parents, changes
  // which canvases are sorted by themselves.
  void Awake() override;
  void OnDestroy() override;
  void OnParentChanged() override;

 private:
  void Place(Vector2 size, Vector3 position, Quaternion rotation, float scale);

  RenderMode mRenderMode = RenderMode::Overlay;
  Ref<Camera> mCamera;
  float mPlaneDistance = 100;
  bool mOverrideSorting = false;
  int mSortingOrder = 0;
  float mScaleFactor = 1;
};

// Chooses how many pixels a unit of the root canvas on the same object covers.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode {
    // Keeps the reference width at `match` 0 and the reference height at 1.
    MatchWidthOrHeight,
    // The canvas is never smaller than the reference.
    Expand,
    // The canvas is never larger than the reference.
    Shrink,
  };

  ScaleMode scaleMode() const { return mScaleMode; }
  void SetScaleMode(ScaleMode mode) { Set(mScaleMode, mode); }
  Vector2 referenceResolution() const { return mReference; }
  void SetReferenceResolution(Vector2 size) { Set(mReference, size); }
  ScreenMatchMode screenMatchMode() const { return mMatchMode; }
  void SetScreenMatchMode(ScreenMatchMode mode) { Set(mMatchMode, mode); }
  float match() const { return mMatch; }
  void SetMatch(float match) { Set(mMatch, match); }

  float ScaleFor(Vector2 pixels) const;

  static void Describe(ComponentFields<CanvasScaler>& f);

 protected:
  void OnEnable() override { UpdateCanvas(); }

 private:
  template <class T>
  void Set(T& property, T value) {
    property = value;
    UpdateCanvas();
  }
  void UpdateCanvas();

  ScaleMode mScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 mReference{691, 1383};
  ScreenMatchMode mMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float mMatch = 1;
};

// Lets fingers hit the graphics of the canvas on the same object. A canvas without one follows the canvas around it.
class GraphicRaycaster final : public Component {
 public:
  // Whether graphics that are turned away from the viewer are passed through. Mirroring by a scale turns nothing away.
  bool ignoreReversedGraphics() const { return mIgnoreReversed; }
  void SetIgnoreReversedGraphics(bool ignore) { mIgnoreReversed = ignore; }

  static void Describe(ComponentFields<GraphicRaycaster>& f);

 private:
  bool mIgnoreReversed = true;
};

}  // namespace jorvel
