// A row of dots, one for each page of a pager. The prefab PageControl is ready to use.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class Toggle;

class PageControl : public Component {
 public:
  // Makes the dots anew, all off. There are none until their prefab has loaded.
  void SetPageNum(int count);
  void PageOn(int index);

  static void Describe(ComponentFields<PageControl>& f);

 private:
  Task<> CreateToggles(int count);
  bool HasDot(int index) const { return index >= 0 && index < std::ssize(mToggles); }

  std::vector<Ref<Toggle>> mToggles;
  int mCurrent = -1;
  Routine mCreation;
};

}  // namespace jorvel
