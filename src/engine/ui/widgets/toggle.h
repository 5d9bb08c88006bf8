// A control that a click switches on and off, and the group in which only one is on.
#pragma once

#include <vector>

#include "engine/prefab/listeners.h"
#include "engine/ui/widgets/selectable.h"

namespace jorvel {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Listeners<bool> onValueChanged;

  bool isOn() const { return mIsOn; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  // The check mark, which fades in while the toggle is on.
  Ref<Graphic> graphic() const { return mGraphic; }
  Ref<ToggleGroup> group() const { return mGroup; }
  void SetGroup(Ref<ToggleGroup> group);

  void OnPointerClick(const PointerEventData& event) override;

  static void Describe(ComponentFields<Toggle>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(bool on, bool notify);
  void ShowValue(bool instant);
  void JoinGroup();

  friend class ToggleGroup;

  bool mIsOn = false;
  Ref<Graphic> mGraphic;
  Ref<SceneObject> mWhenOn;
  Ref<SceneObject> mWhenOff;
  Ref<ToggleGroup> mGroup;
};

class ToggleGroup : public Component {
 public:
  // Whether the one that is on may be switched off, leaving none.
  bool allowSwitchOff() const { return mAllowSwitchOff; }
  void SetAllowSwitchOff(bool allow) { mAllowSwitchOff = allow; }

  // The enabled toggle that is on, if any.
  Ref<Toggle> activeToggle() const;

  static void Describe(ComponentFields<ToggleGroup>& f);

 private:
  friend class Toggle;

  void SwitchOffAllBut(const Toggle* kept, bool notify);

  bool mAllowSwitchOff = false;
  std::vector<Ref<Toggle>> mToggles;
};

}  // namespace jorvel
