// Fades, locks or lets fingers through everything on and below its object.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class CanvasGroup final : public Component {
 public:
  // What all the groups over an object come to.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };

  static Effect EffectOn(Transform& transform);
  Effect Combine(const Effect& outer) const;

  // Alpha 0 hides, but fingers still hit.
  float alpha() const { return mAlpha; }
  void SetAlpha(float alpha) { mAlpha = Clamp01(alpha); }
  Tween TweenFade(float alpha, float duration);
  bool interactable() const { return mInteractable; }
  void SetInteractable(bool interactable);
  bool blocksRaycasts() const { return mBlocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { mBlocksRaycasts = blocks; }
  bool ignoreParentGroups() const { return mIgnoreParentGroups; }

  static void Describe(ComponentFields<CanvasGroup>& f);

 protected:
  // Which groups lie over a canvas is kept from one frame to the next.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshControls();

  float mAlpha = 1;
  bool mInteractable = true;
  bool mBlocksRaycasts = true;
  bool mIgnoreParentGroups = false;
};

}  // namespace jorvel
