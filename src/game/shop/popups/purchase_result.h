// What a purchase shows once its items are in the save, the same from the shop and from an offer: the list of them,
// a welcome for each new partner, a popup for each icon or frame, and unlimited hearts announced by their own popup.
// Hearts bought alone are not listed; they fly into the header instead.
#pragma once

#include "engine/async/task.h"
#include "engine/scene/scene_object.h"
#include "game/master/shop/shop_item_datas.h"

namespace jorvel {

class CockpitHeader;

// True when the player took a new partner along. `heartsExtended` says that unlimited hearts were already running.
// The hearts set out from `from`; `dim`, when given, darkens the popup while they fly.
Task<bool> ShowPurchaseResult(ShopItemDatas::ShopItemData product, Ref<CockpitHeader> header, bool heartsExtended,
                              Ref<Transform> from, Ref<SceneObject> dim = nullptr);

// The fly of unlimited hearts that the save still has to show, from `from` into the header's heart.
Task<> FlyInfiniteHeartsIntoHeader(Ref<CockpitHeader> header, Ref<Transform> from, Ref<SceneObject> dim = nullptr);

}  // namespace jorvel
