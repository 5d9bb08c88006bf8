/*
 * Passes a pointer click on to the onClick listeners, but only while the control accepts input.
 */
#include "engine/ui/widgets/button.h"

#include "engine/prefab/fields.h"

namespace jorvel {

REGISTER_COMPONENT(Button);

void Button::Describe(ComponentFields<Button>& f) {
  f.Base<Selectable>();
  f("onClick", &Button::onClick);
}

void Button::OnPointerClick(const PointerEventData&) {
  if (AcceptsInput()) onClick.Emit();
}

}  // namespace jorvel
