// The base of controls: it can be pressed, selected and locked, and shows which on its target graphic.
#pragma once

#include "engine/scene/scene_object.h"
#include "engine/ui/events/pointer_event.h"
#include "engine/ui/graphic.h"

namespace jorvel {

class Sprite;

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.8f, 0.8f, 0.8f, 1};
  Color disabledColor{0.8f, 0.8f, 0.8f, 0.5f};
  float fadeDuration = 0.1f;
};

// Subclasses that override Awake, OnEnable or OnDisable must call these.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class State { Normal, Pressed, Disabled };

  // The control's own switch.
  bool interactable() const { return mInteractable; }
  void SetInteractable(bool interactable);
  // Whether both that switch and the canvas groups above allow input.
  bool IsInteractable();

  // By default the graphic on the same object.
  Ref<Graphic> targetGraphic();
  Transition transition() const { return mTransition; }
  ColorBlock colors() const { return {mNormalColor, mPressedColor, mDisabledColor, mFadeDuration}; }
  void SetColors(const ColorBlock& colors);

  State currentState();
  // Shows the current state.
  void RefreshState(bool instant = false);
  // Makes this the event system's selected object.
  void Select();

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  void OnPointerEnter(const PointerEventData& event) override;
  void OnPointerExit(const PointerEventData& event) override;
  void OnSelect() override {}
  void OnDeselect() override {}

  static void Describe(ComponentFields<Selectable>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Enabled, active and interactable.
  bool AcceptsInput() { return isActiveAndEnabled() && IsInteractable(); }
  virtual void DoStateTransition(State state, bool instant);
  // Takes the state's look off the target graphic when the control is disabled.
  virtual void InstantClearState();

 private:
  bool mInteractable = true;
  Ref<Graphic> mTargetGraphic;
  Transition mTransition = Transition::ColorTint;
  Color mNormalColor = ColorBlock{}.normalColor;
  Color mPressedColor = ColorBlock{}.pressedColor;
  Color mDisabledColor = ColorBlock{}.disabledColor;
  float mFadeDuration = ColorBlock{}.fadeDuration;
  std::shared_ptr<Sprite> mPressedSprite;
  std::shared_ptr<Sprite> mDisabledSprite;
  bool mPointerDown = false;
  bool mPointerInside = false;
};

}  // namespace jorvel
