// The popups that many screens share: more hearts, and the items that a player has just received.
#include <optional>

#include "game/puzzle/screen/popups/lose_heart_popup.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/item_get_popups.h"
#include "game/story/partner/partner_popups.h"
#include "game/ui/popups/heart_offer.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using CloseType = PopupManager::CloseType;

constexpr int kFramesBetweenPopups = 2;

// `closed` hears once, as the popup has gone however it went; a popup that never opened, or went unanswered, bought
// nothing.
Task<> OfferHearts(HeartOffer offer, Callback<bool> closed) {
  const auto answer = std::make_shared<std::optional<bool>>();
  co_await PopupManager::Instance().ShowAndWait<LoseHeartPopup>(
      offer.popup, CloseType::Back, [offer, answer](LoseHeartPopup& popup) {
        popup.InitPopup(offer.sale, offer.freeHeart, [answer](bool bought) { *answer = bought; }, offer.lose);
      });
  if (closed) closed(answer->value_or(false));
  if (*answer) offer.LogAnswer(**answer);
}

// True when the player takes the new partner along at once.
Task<bool> IntroducePartner(int itemId) {
  bool takenAlong = false;
  co_await PopupManager::Instance().ShowAndWait<GetPartnerPopup>(
      Key::GetPartnerPopup, CloseType::Back, [&takenAlong, itemId](GetPartnerPopup& popup) {
        popup.InitPopup(
            itemId,
            [&takenAlong](GetPartnerPopup::SelectedItem item) {
              takenAlong = item == GetPartnerPopup::SelectedItem::OK;
            },
            true);
      });
  co_return takenAlong;
}

Task<PopupResult> PresentUniqueItem(int itemId) {
  return PopupManager::Instance().ShowAndWait<UniqueItemGetPopup>(
      Key::UniqueItemGetPopup, CloseType::Back, [itemId](UniqueItemGetPopup& popup) { popup.InitPopup(itemId); });
}

Task<PopupResult> AnnounceInfiniteHearts(bool extended) {
  return PopupManager::Instance().ShowAndWait<BeginInfinityHeartPopup>(
      Key::BeginInfinityHeartPopup, CloseType::Back,
      [extended](BeginInfinityHeartPopup& popup) { popup.InitPopup(extended); });
}

}  // namespace

void PopupManager::ShowHeartPopup(bool lose, Callback<bool> closed) {
  StartTask(OfferHearts(HeartOffer::Choose(lose), std::move(closed)));
}

void PopupManager::StartShowUniqueItems(std::vector<int> itemIds, Callback<bool> finished, bool showPartner,
                                        bool showOther, bool heartsRanBefore) {
  StartTask(ShowUniqueItem(std::move(itemIds), std::move(finished), showPartner, showOther, heartsRanBefore));
}

Task<> PopupManager::ShowUniqueItem(std::vector<int> itemIds, Callback<bool> finished, bool showPartner, bool showOther,
                                    bool heartsRanBefore) {
  bool partnerChanged = false;
  for (const int id : itemIds) {
    if (!showPartner || !ItemHelper::IsPartner(id)) continue;
    if (co_await IntroducePartner(id)) partnerChanged = true;
    co_await WaitFrames(kFramesBetweenPopups);
  }
  for (const int id : itemIds) {
    if (!showOther || !ItemHelper::IsUniqueItemWithoutPartner(id)) continue;
    co_await PresentUniqueItem(id);
    co_await WaitFrames(kFramesBetweenPopups);
  }

  std::erase_if(itemIds, [](int id) { return !ItemHelper::IsInfinityHeart(id); });
  // The caller has granted the time. Adding none only brings an end that has passed up to now.
  for (const int id : itemIds) Data::UserData::Instance().mItem->AddItem(id, 0, 0);
  if (!itemIds.empty()) {
    co_await AnnounceInfiniteHearts(heartsRanBefore);
    co_await WaitFrames(kFramesBetweenPopups);
  }
  finished(partnerChanged);
}

}  // namespace jorvel
