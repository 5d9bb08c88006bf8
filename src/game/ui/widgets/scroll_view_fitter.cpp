#include "game/ui/widgets/scroll_view_fitter.h"

#include "engine/prefab/fields.h"
#include "engine/scene/updates.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/widgets/scroll_rect.h"

namespace jorvel {

REGISTER_COMPONENT(ScrollViewFitter);

void ScrollViewFitter::Describe(ComponentFields<ScrollViewFitter>& f) { f("maxHeight", &ScrollViewFitter::mMaxHeight); }

void ScrollViewFitter::Awake() { mView = GetComponent<ScrollRect>(); }

// The content grows only in frames that run for that work, so fitting it keeps no frame busy.
void ScrollViewFitter::OnEnable() { WatchUpdates(*this); }

void ScrollViewFitter::LateUpdate() {
  Layout::Flush();
  const float contentHeight = mView->content()->rect().height;
  Layout::SetSize(transform(), Axis::Vertical, std::min(contentHeight, mMaxHeight));
  mView->SetVertical(contentHeight > mMaxHeight);
}

}  // namespace jorvel
