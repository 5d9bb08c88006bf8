/*
 * Registers both mask components and describes the one setting that `Mask` has.
 */
#include "engine/ui/masks.h"

#include "engine/prefab/fields.h"

namespace jorvel {

REGISTER_COMPONENT(RectMask);
REGISTER_COMPONENT(Mask);

void Mask::Describe(ComponentFields<Mask>& f) { f("showGraphic", &Mask::mShowGraphic); }

}  // namespace jorvel
