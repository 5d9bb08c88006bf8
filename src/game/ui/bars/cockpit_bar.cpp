/*
 * Shows, hides and stretches a bar through its own components, and searches the shop's offers for
 * a running sale.
 */
#include "game/ui/bars/cockpit_bar.h"

#include "engine/ui/canvas_group.h"
#include "game/core/extensions.h"
#include "game/shop/shop_manager.h"
#include "game/ui/screen/screen_fit.h"

namespace jorvel {

void CockpitBar::Show() {
  // Without a CanvasGroup on the same object, Show and Hide leave the bar as it is.
  if (const Ref<CanvasGroup> group = GetComponent<CanvasGroup>()) Extensions::Show(group);
}

void CockpitBar::Hide() {
  if (const Ref<CanvasGroup> group = GetComponent<CanvasGroup>()) Extensions::Hide(group);
}

void CockpitBar::FillParent() {
  // Anchors in opposite corners with zero offsets make the bar exactly as large as its parent.
  transform().SetAnchors({0, 0}, {1, 1});
  transform().SetPivot({0.5f, 0.5f});
  transform().SetOffsets({0, 0}, {0, 0});
  // Runs last, because the calls above would overwrite any anchors or offsets it sets.
  if (const Ref<CanvasAspectController> fit = GetComponent<CanvasAspectController>()) fit->Apply();
}

bool CockpitBar::IsSaleOn(std::optional<int> shopTab) {
  for (const auto& [id, offer] : ShopManager::GetSaleDict()) {
    // An entry may be null and is skipped. Without a tab the offer's shop mode isn't compared, so
    // any tab counts.
    if (offer && (!shopTab || offer->ShopMode() == *shopTab) && offer->mShopData.sale && offer->IsOnSale()) return true;
  }
  return false;
}

}  // namespace jorvel
