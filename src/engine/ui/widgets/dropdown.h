// A control that shows one of several options, and on a tap opens a list to choose from.
// The list is a copy of `template`, an inactive child that hangs below the control by its top edge. Somewhere inside
// it is one `DropdownItem`, which is copied for each option; the item's parent is the content that a scroll view moves.
#pragma once

#include "engine/prefab/listeners.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/selectable.h"

namespace jorvel {

class Dropdown;

// One row of a dropdown's list.
class DropdownItem : public Selectable, public IPointerClickHandler {
 public:
  Ref<Text> label() const { return mLabel; }

  void OnPointerClick(const PointerEventData& event) override;

  static void Describe(ComponentFields<DropdownItem>& f);

 private:
  friend class Dropdown;

  Ref<Text> mLabel;
  Ref<SceneObject> mCheckmark;  // Active on the chosen row only.
  Ref<Dropdown> mOwner;
  int mIndex = 0;
};

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  const std::vector<std::string>& options() const { return mOptions; }
  void AddOptions(const std::vector<std::string>& options);
  // Also sets the value to 0, without notice.
  void ClearOptions();

  // The index of the chosen option. Setting clamps it.
  int value() const { return mValue; }
  void SetValue(int value);
  void SetValueWithoutNotify(int value);

  bool isExpanded() const { return static_cast<bool>(mList); }
  void Show();
  void Hide();

  Ref<Text> captionText() const { return mCaption; }

  Listeners<int> onValueChanged;

  void OnPointerClick(const PointerEventData& event) override;

  static void Describe(ComponentFields<Dropdown>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Makes one row, beside the template. Its label is filled in afterwards.
  virtual Ref<DropdownItem> CreateItem(Ref<DropdownItem> itemTemplate);

 private:
  void RefreshCaption();
  void AddBlocker();
  void FillList(Ref<DropdownItem> itemTemplate);
  void KeepListOnScreen();

  Ref<SceneObject> mTemplate;
  Ref<Text> mCaption;
  std::vector<std::string> mOptions;
  int mValue = 0;

  Ref<SceneObject> mList;
  Ref<SceneObject> mBlocker;
};

}  // namespace jorvel
