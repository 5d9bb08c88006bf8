/*
 * Derives a control's look from its flags and shows it on the target graphic as a tint or a
 * sprite. Pointer events and setters change a flag or a colour, then call RefreshState, which
 * works out the state afresh and passes it to the virtual DoStateTransition. RefreshState does
 * nothing on a disabled control, so OnDisable resets the look by a separate path.
 */
#include "engine/ui/widgets/selectable.h"

#include "engine/prefab/fields.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/image.h"

namespace jorvel {

REGISTER_COMPONENT(Selectable);

void Selectable::Describe(ComponentFields<Selectable>& f) {
  f("interactable", &Selectable::mInteractable);
  f("target", &Selectable::mTargetGraphic).Optional();
  f("transition", &Selectable::mTransition);
  f("normalColor", &Selectable::mNormalColor);
  f("pressedColor", &Selectable::mPressedColor);
  f("disabledColor", &Selectable::mDisabledColor);
  f("fadeDuration", &Selectable::mFadeDuration);
  f("pressedSprite", &Selectable::mPressedSprite);
  f("disabledSprite", &Selectable::mDisabledSprite);
}

void Selectable::OnEnable() { RefreshState(true); }

void Selectable::OnDisable() {
  // Were these kept, a control disabled while held would look pressed as soon as it was enabled
  // again.
  mPointerDown = false;
  mPointerInside = false;
  InstantClearState();
}

void Selectable::SetInteractable(bool interactable) {
  if (std::exchange(mInteractable, interactable) == interactable) return;
  EventSystem& events = EventSystem::Get();
  // Locking gives up the selection only if this object holds it; another object's selection stays.
  if (!interactable && events.selected().get() == &sceneObject()) events.SetSelected(nullptr);
  RefreshState();
}

bool Selectable::IsInteractable() { return mInteractable && CanvasGroup::EffectOn(transform()).interactable; }

Ref<Graphic> Selectable::targetGraphic() {
  // What is found is kept. If there is none, the next call searches again, so a graphic added
  // later is still picked up.
  if (!mTargetGraphic) mTargetGraphic = sceneObject().GetComponent<Graphic>();
  return mTargetGraphic;
}

void Selectable::SetColors(const ColorBlock& colors) {
  mNormalColor = colors.normalColor;
  mPressedColor = colors.pressedColor;
  mDisabledColor = colors.disabledColor;
  mFadeDuration = colors.fadeDuration;
  RefreshState();
}

Selectable::State Selectable::currentState() {
  if (!IsInteractable()) return State::Disabled;
  // Leaving a held control clears only mPointerInside, so it looks normal outside and pressed
  // again when the finger comes back.
  return mPointerDown && mPointerInside ? State::Pressed : State::Normal;
}

void Selectable::RefreshState(bool instant) {
  if (isActiveAndEnabled()) DoStateTransition(currentState(), instant);
}

void Selectable::DoStateTransition(State state, bool instant) {
  const Ref<Graphic> target = targetGraphic();
  if (!target) return;
  const bool pressed = state == State::Pressed;
  const bool disabled = state == State::Disabled;
  if (mTransition == Transition::ColorTint) {
    target->FadeTint(disabled ? mDisabledColor : pressed ? mPressedColor : mNormalColor, instant ? 0 : mFadeDuration);
  } else if (auto* image = dynamic_cast<Image*>(target.get()); image && mTransition == Transition::SpriteSwap) {
    image->SetOverrideSprite(disabled ? mDisabledSprite : pressed ? mPressedSprite : nullptr);
  }
}

// The qualified call passes over a subclass's DoStateTransition, so a subclass that draws a look
// of its own must override this as well.
void Selectable::InstantClearState() { Selectable::DoStateTransition(State::Normal, true); }

void Selectable::Select() { EventSystem::Get().SetSelected(&sceneObject()); }

void Selectable::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) Select();
  // Recorded even while locked, though not selected: a control unlocked while still held then
  // shows as pressed.
  mPointerDown = true;
  mPointerInside = true;
  RefreshState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  mPointerDown = false;
  RefreshState();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  mPointerInside = true;
  RefreshState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  mPointerInside = false;
  RefreshState();
}

}  // namespace jorvel
