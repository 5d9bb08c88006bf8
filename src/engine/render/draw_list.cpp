#include "engine/render/draw_list.h"

namespace jorvel {

void DrawList::Reset(const DrawView& view) { mView = view; }

}  // namespace jorvel
