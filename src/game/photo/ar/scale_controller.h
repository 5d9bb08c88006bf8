// Lets the player resize a model placed in the AR camera view with two fingers: the first two touches pick a placed
// model, and spreading or pinching them scales it in proportion, within fixed limits. It sits beside the
// `InstantTracker` that keeps the placed models; only those can be scaled.
#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace jorvel {

// The models that the player has placed on the tracked ground.
class InstantTracker : public Component {
 public:
  void Place(Ref<SceneObject> model) { mModels.push_back(std::move(model)); }
  bool Holds(const SceneObject& model) const;

  static void Describe(ComponentFields<InstantTracker>& f);

 private:
  std::vector<Ref<SceneObject>> mModels;
};

class ScaleController : public Component {
 public:
  float MinScale = 0.1f;
  float MaxScale = 0.5f;

  // The nearest collider on the ray through that screen point, started well behind the camera.
  static bool GetTouchObject(Vector2 touchPosition, Ref<Transform>& hitTransform);
  // Only a placed model is picked.
  void SetTouchObject(Ref<Transform> newObject);
  // Where the ray through that screen point meets the ground, y = 0; the origin when it does not.
  static Vector3 GetGroundPosition(Vector2 touchPosition);
  Ref<Transform> ActiveObject() const { return _activeObject; }

  static void Describe(ComponentFields<ScaleController>& f);

 private:
  void Start() override;
  void Update() override;
  void Pick(Vector2 p0, Vector2 p1);

  Ref<InstantTracker> _controller;
  Ref<Transform> _activeObject;
  Vector3 _touch1StartGroundPosition{0};
  Vector3 _touch2StartGroundPosition{0};
  Vector3 _startObjectScale{1};
};

}  // namespace jorvel
