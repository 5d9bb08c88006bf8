/*
 * Runs the popups that follow a purchase one at a time, each awaited before the next opens.
 * ShowPurchaseResult sorts the product's items into partners, unique items and unlimited hearts,
 * then shows the list, the partners, the unique items and the hearts in that order. Only hearts
 * bought alone go on to FlyInfiniteHeartsIntoHeader, which plays the fly and waits for it to land.
 */
#include "game/shop/popups/purchase_result.h"

#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/get_item_list_popup.h"
#include "game/shop/popups/item_get_popups.h"
#include "game/story/partner/partner_popups.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

constexpr float kMoveDelaySeconds = 0.3f;
constexpr float kRestSeconds = 0.5f;

}  // namespace

Task<bool> ShowPurchaseResult(ShopItemDatas::ShopItemData product, Ref<CockpitHeader> header, bool heartsExtended,
                              Ref<Transform> from, Ref<SceneObject> dim) {
  std::vector<int> partners, uniques;
  bool infinite = false;
  const auto& items = product.items;
  for (const ShopItemDatas::Item& item : items) {
    if (ItemHelper::IsPartner(item.itemid)) {
      partners.push_back(item.itemid);
    } else if (ItemHelper::IsUniqueItemWithoutPartner(item.itemid)) {
      uniques.push_back(item.itemid);
    } else if (ItemHelper::IsInfinityHeart(item.itemid)) {
      infinite = true;
    }
  }

  bool partnerChanged = false;
  // Only a lone unlimited heart skips the list: hearts with one other item make two, so the list
  // opens.
  if (!infinite || items.size() >= 2) {
    const Completion<> listed;
    GetItemListPopup::Show(product, header, listed);
    co_await listed;
  }
  for (const int partner : partners) {
    const Completion<GetPartnerPopup::SelectedItem> answered;
    GetPartnerPopup::Show(partner, answered, false);
    // One OK among several partners is enough for a true result.
    if (co_await answered == GetPartnerPopup::SelectedItem::OK) partnerChanged = true;
  }
  PopupManager& popups = PopupManager::Instance();
  for (const int unique : uniques) {
    co_await popups.ShowAndWait<UniqueItemGetPopup>(Key::UniqueItemGetPopup, PopupManager::CloseType::Back,
                                                    [unique](UniqueItemGetPopup& popup) { popup.InitPopup(unique); });
    co_await NextFrame();
  }
  if (infinite) {
    co_await popups.ShowAndWait<BeginInfinityHeartPopup>(
        Key::BeginInfinityHeartPopup, PopupManager::CloseType::Back,
        [heartsExtended](BeginInfinityHeartPopup& popup) { popup.InitPopup(heartsExtended); });
    if (items.size() == 1) co_await FlyInfiniteHeartsIntoHeader(header, from, dim);
  }
  co_return partnerChanged;
}

Task<> FlyInfiniteHeartsIntoHeader(Ref<CockpitHeader> header, Ref<Transform> from, Ref<SceneObject> dim) {
  UserDataManager& gains = UserDataManager::Instance();
  if (gains.mGainInfiniteHeartRemain <= 0 || !header || !from) co_return;
  const Ref<Transform> icon = header->transform().Find("SafeArea/Root/Contents/Heart/ImageIcon");
  if (!icon) co_return;
  // The dim goes on only after the last early return, so none of those exits can leave the popup
  // dark.
  if (dim) dim->SetActive(true);
  const Completion<> landed, arrived;
  gains.PlayInfiniteHeartEffect(gains.ToEffectPosition(*from), gains.ToEffectPosition(*icon), icon->sceneObject(), true,
                                true, landed, arrived, kMoveDelaySeconds, kRestSeconds);
  co_await WhenAny(arrived, landed);
  // The ripple starts at the first of the two signals. The header is tested again because it may
  // have gone during the wait.
  if (header) co_await header->EffectHeartRipple();
  co_await landed;
  if (dim) dim->SetActive(false);
}

}  // namespace jorvel
