// A control that is clicked.
#pragma once

#include "engine/prefab/listeners.h"
#include "engine/ui/widgets/selectable.h"

namespace jorvel {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Listeners<> onClick;

  void OnPointerClick(const PointerEventData& event) override;

  static void Describe(ComponentFields<Button>& f);
};

}  // namespace jorvel
