/*
 * Switches controls on and off, and lets a group switch off the others when one goes on. Clicks
 * and setters meet in Toggle::Set, which settles the group before it shows the value and emits.
 * The group calls Set on its other toggles in turn. Toggles are listed in their group only while
 * enabled.
 */
#include "engine/ui/widgets/toggle.h"

#include "engine/prefab/fields.h"

namespace jorvel {

REGISTER_COMPONENT(Toggle);
REGISTER_COMPONENT(ToggleGroup);

void Toggle::Describe(ComponentFields<Toggle>& f) {
  f.Base<Selectable>();
  f("isOn", &Toggle::mIsOn);
  f("graphic", &Toggle::mGraphic).Optional();
  f("whenOn", &Toggle::mWhenOn).Optional();
  f("whenOff", &Toggle::mWhenOff).Optional();
  f("group", &Toggle::mGroup).Optional();
  f("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  JoinGroup();
  ShowValue(true);
}

void Toggle::OnDisable() {
  if (mGroup) std::erase(mGroup->mToggles, Ref<Toggle>(this));
  Selectable::OnDisable();
}

void Toggle::SetGroup(Ref<ToggleGroup> group) {
  // Must come before mGroup is replaced, or the old group would go on listing this toggle. It also
  // prevents a double entry when the same group is set again.
  if (mGroup) std::erase(mGroup->mToggles, Ref<Toggle>(this));
  mGroup = group;
  if (isActiveAndEnabled()) JoinGroup();
}

void Toggle::JoinGroup() {
  if (!mGroup) return;
  mGroup->mToggles.emplace_back(this);
  // Needs the entry above: the others may go off only if activeToggle finds this one on. A toggle
  // that joins while on thus wins over one that was on before.
  if (mIsOn) mGroup->SwitchOffAllBut(this, true);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (AcceptsInput()) SetIsOn(!mIsOn);
}

void Toggle::Set(bool on, bool notify) {
  if (mIsOn == on) return;
  // Stored before the group is asked, since activeToggle reads it, both here and in the nested Set
  // calls of the toggles being switched off.
  mIsOn = on;
  if (mGroup && mGroup->enabled() && isActiveAndEnabled()) {
    // The last one that is on stays on, and says so again.
    if (!mGroup->allowSwitchOff() && !mGroup->activeToggle()) mIsOn = true;
    if (mIsOn) mGroup->SwitchOffAllBut(this, notify);
  }
  ShowValue(false);
  if (notify) onValueChanged.Emit(mIsOn);
}

void Toggle::ShowValue(bool instant) {
  if (mGraphic) mGraphic->FadeTint(Color::White().WithAlpha(mIsOn ? 1 : 0), instant ? 0 : colors().fadeDuration);
  if (mWhenOn) mWhenOn->SetActive(mIsOn);
  if (mWhenOff) mWhenOff->SetActive(!mIsOn);
}

void ToggleGroup::Describe(ComponentFields<ToggleGroup>& f) { f("allowSwitchOff", &ToggleGroup::mAllowSwitchOff); }

Ref<Toggle> ToggleGroup::activeToggle() const {
  const auto found = std::ranges::find_if(mToggles, [](const Ref<Toggle>& toggle) { return toggle && toggle->isOn(); });
  return found == mToggles.end() ? nullptr : *found;
}

void ToggleGroup::SwitchOffAllBut(const Toggle* kept, bool notify) {
  // A copy, since listeners may enable and disable toggles.
  for (const Ref<Toggle>& toggle : std::vector(mToggles)) {
    // Toggles that are already off return from Set at once, so they emit nothing.
    if (toggle && toggle.get() != kept) toggle->Set(false, notify);
  }
}

}  // namespace jorvel
