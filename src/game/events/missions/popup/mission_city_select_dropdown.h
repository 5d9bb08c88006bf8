// The to-do list's choice of city: a dropdown whose options carry a badge when that city has a reward waiting, and
// which is greyed while the player has landed in only one city.
#pragma once

#include <map>

#include "engine/ui/widgets/dropdown.h"

namespace jorvel {

class Image;

class MissionCitySelectDropdown : public Dropdown {
 public:
  // By option label, the city's name: whether the option shows its badge.
  std::map<std::string, bool> mBadgeActivess;
  // Over the whole dropdown while it cannot be used.
  Color grayFilterColor{0, 0, 0, 2.0f / 3};

  void SetInteractable(bool flag);
  bool Interactable() const { return interactable(); }

  void OnPointerClick(const PointerEventData& event) override;

  static void Describe(ComponentFields<MissionCitySelectDropdown>& f);

 protected:
  Ref<DropdownItem> CreateItem(Ref<DropdownItem> itemTemplate) override;

 private:
  Task<> SetNotice(Ref<DropdownItem> row);

  Ref<Image> mGrayFilter;
};

}  // namespace jorvel
