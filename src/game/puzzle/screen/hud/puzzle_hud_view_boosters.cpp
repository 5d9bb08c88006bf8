/*
 * Runs the row of booster buttons on the puzzle HUD, from building them to ending a booster's use.
 * A tap goes straight to use mode when boosters are unlocked and this one is in stock; otherwise a
 * popup explains the lock or sells the booster, and a booster that is then in stock goes on to use
 * mode too. Both paths hold mPopupShowing, which turns away further taps until the popup or the
 * mode ends. Use mode raises filters and a copy of the tapped button, and its end takes them down
 * and tells the puzzle whether the booster was used.
 */
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "game/core/util/util.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/screen/hud/puzzle_hud_view.h"
#include "game/puzzle/screen/popups/boosters/booster_popups.h"
#include "game/puzzle/screen/popups/boosters/puzzle_booster_use_popup.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/sales/sale_item.h"
#include "game/shop/shop_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
constexpr auto kOnTop = PopupManager::CloseType::Back;

Data::User::Item& Stock() { return *Data::UserData::Instance().mItem; }
void PlayModeSound(Key sound) {
  SoundManager::Instance().Play(sound, {.port = Define::Jorvel::Port::SE3, .priority = 10});
}

}  // namespace

// Showing the button and being able to buy are separate answers. With none in stock and one sale
// that is sold out, mAllCrushDiplay is true and mAllCrushCanBuy is false, so the button still
// opens its description, with buying turned off.
void PuzzleHudView::CheckAllCrush() {
  using enum Define::Item::Id;
  const auto sales =
      ShopManager::GetIncludeItemSaleItem({PaidBoosterAllCrush, FreeBoosterAllCrush, FreeUnlimitedBoosterAllCrush});
  mAllCrushCanBuy = std::ranges::any_of(sales, [](const auto& sale) { return !sale->IsSoldOut(); });
  mAllCrushDiplay = Stock().AllCrush() > 0 || !sales.empty();
}

void PuzzleHudView::SetBoosterIcons() {
  ShopManager::CreateOnSaleDict();
  CheckAllCrush();
  Util::DestroyAllChildren(mBoosterListContent);
  // Has to go together with the children above, or the list would keep references to destroyed
  // buttons that UpdateDisplayBoosterIcons walks through.
  mBoosterIcons.clear();
  const auto tapped = Bind(this, [this](BoosterId kind, BoosterIcon& icon) { OnClickBoosterIcon(kind, icon); });
  for (const BoosterId kind : boostertbl) {
    // Uses the answer that CheckAllCrush has just stored, so the check must come before this loop.
    if (kind == BoosterId::BoosterAllCrush && !mAllCrushDiplay) continue;
    const auto item = ResManager::InstantiateGameObject(mBoosterItemPrefab, mBoosterListContent);
    item->SetName(fmt::format("Booster{}", static_cast<int>(kind)));
    mBoosterIcons.push_back(item->GetComponent<PuzzleBoosterListItem>());
    // The last argument marks the button as locked. The twin in UseBoosterMode passes false, since
    // that mode is reached only with boosters unlocked.
    mBoosterIcons.back()->SetData(kind, tapped, !UserDataManager::Instance().IsPuzzleItemOpen());
  }
}

// Refreshes the existing buttons and can drop the all-crush one, but adds none: only
// SetBoosterIcons creates them.
void PuzzleHudView::UpdateDisplayBoosterIcons(bool animate) {
  CheckAllCrush();
  if (const auto allCrush = GetBoosterIcon(BoosterId::BoosterAllCrush); allCrush && !mAllCrushDiplay) {
    // Out of the list before the object is destroyed, so that the loop below does not touch it.
    std::erase(mBoosterIcons, allCrush);
    allCrush->sceneObject().Destroy();
  }
  for (const auto& item : mBoosterIcons) item->UpdateDisplay(animate, false);
}

// Gives null for a kind without a button, as happens with all-crush when it is neither in stock
// nor on sale.
Ref<PuzzleBoosterListItem> PuzzleHudView::GetBoosterIcon(BoosterId kind) const {
  for (const auto& item : mBoosterIcons) {
    if (item->mBoosterID == kind) return item;
  }
  return nullptr;
}

// The caller owns the subscription and ends it. While it lasts, a purchase made in a popup updates
// the buttons behind that popup at once.
Subscription PuzzleHudView::FollowPurchases() {
  return ShopManager::Instance().OnBuyShopItem.Add(
      this, [this](const ShopManager::Row&, int, bool) { UpdateDisplayBoosterIcons(false); });
}

void PuzzleHudView::OnClickBoosterIcon(BoosterId kind, BoosterIcon& icon) {
  // The tutorial step that waits for this very tap is let through even when IsPuzzlePlaying is
  // false. It is excused from that test alone: a pause, a board still in motion or an open popup
  // blocks it like any other tap.
  const bool taught = kind == BoosterId::BoosterPointCrush && mPG->mSTutorialKind == STutorialKind::POINTCRASH &&
                      mPG->mSTutorialState == TutorialScripts::kAwaitingIcon;
  const bool resting = mPG->IsAllStayState() && mPG->IsAllStop();
  if (!(mPG->IsPuzzlePlaying() || taught) || mPG->IsPause || !resting || mPopupShowing) return;
  if (UserDataManager::Instance().IsPuzzleItemOpen() && Stock().GetBooster(kind) > 0) return UseBoosterMode(icon);
  StartRoutine(OfferBooster(icon));
}

// For a booster that is locked, or out of stock. One that the player buys is taken in hand at once.
Task<> PuzzleHudView::OfferBooster(Ref<BoosterIcon> icon) {
  // Read before the first wait, because the icon may be gone by the time the popup closes.
  const BoosterId kind = icon->mBoosterId;
  const bool unlocked = UserDataManager::Instance().IsPuzzleItemOpen();
  mPopupShowing = true;
  const Subscription following = FollowPurchases();
  if (!unlocked) {
    co_await CommonPopup::Tell(Key::CommonPopupSS, "", "COMMON_PUZZLEITEM_UNLOCK_MESSAGE");
  } else if (const auto* row = ShopManager::FindRow(ItemHelper::GetShopDataFromBoosterID(kind))) {
    // A copy, so that the popup works on its own row however long it stays open, and not through a
    // pointer into the shop's data.
    const ShopManager::Row pack = *row;
    co_await (kind == BoosterId::BoosterAllCrush ? DescribeAllCrush(pack) : SellBooster(pack));
  }
  following.Dispose();
  mPopupShowing = false;
  ShopManager::CreateOnSaleDict();
  // Comes before the icon is tested, since this refresh can destroy the all-crush button.
  UpdateDisplayBoosterIcons(false);
  // Stock decides, not the popup's result. If the player had none and bought a pack of 3, the
  // count is 3 and use mode starts; if the popup was closed without buying, the count is still 0
  // and the routine ends here.
  if (!icon || !unlocked || Stock().GetBooster(kind) < 1) co_return;
  icon->UpdateDisplay(true, true);
  UseBoosterMode(*icon);
}

Task<> PuzzleHudView::DescribeAllCrush(ShopManager::Row pack) {
  ShopManager::CreateOnSaleDict();
  // Run again just before opening, because the popup takes mAllCrushCanBuy by value and keeps that
  // answer while it is open.
  CheckAllCrush();
  co_await PopupManager::Instance().ShowAndWait<BoosterDescPopup>(
      Key::BoosterDescPopup, kOnTop, [pack, canBuy = mAllCrushCanBuy](BoosterDescPopup& popup) {
        // Closes the description only when there is stock to use, which lets OfferBooster
        // continue. With the stock still at zero, the popup stays.
        const auto bought = [&popup] {
          if (Stock().AllCrush() > 0) popup.Close();
        };
        popup.InitPopup(pack, Bind(&popup, bought), {}, canBuy);
      });
}

Task<> PuzzleHudView::SellBooster(ShopManager::Row pack) {
  co_await PopupManager::Instance().ShowAndWait<BuyBoosterPopup>(
      Key::BuyBoosterPopup, kOnTop, [pack](BuyBoosterPopup& offer) {
        // Confirming opens the receipt and leaves the offer open beneath it. The offer's own close
        // is handed to the receipt as a callback, and the wait above ends only when the offer
        // goes.
        const auto confirm = [pack, close = Bind(&offer, [&offer] { offer.Close(); })] {
          PopupManager::Instance().Show<BoughtBoosterPopup>(
              Key::BoughtBoosterPopup, kOnTop,
              [pack, close](BoughtBoosterPopup& receipt) { receipt.InitPopup(pack, close); });
        };
        offer.InitPopup(pack, confirm, {});
      });
}

// Needs the booster in stock and no popup showing, which both callers have made sure of.
// EndBoosterMode must follow, as it alone undoes what is set up here.
void PuzzleHudView::UseBoosterMode(BoosterIcon& icon) {
  const BoosterId kind = icon.mBoosterId;
  mPG->OnBoosterUIOpen(kind, Stock().GetBoosterItemId(kind));
  mPopupShowing = true;
  mBgFilter->SetActive(true);
  mFooterFilter->SetActive(true);
  PlayModeSound(Key::JV_SE_003);

  // A twin of the button throbs above the filter, and a tap on it cancels.
  mChoiceBoosterIcon = ResManager::InstantiateGameObject(mBoosterItemPrefab, mFooterFilter->transform());
  mChoiceBoosterIcon->GetComponent<PuzzleBoosterListItem>()->SetData(
      kind, Bind(this, [this](BoosterId, BoosterIcon&) { CloseNowBoosterUI(false); }), false);
  Transform& twin = mChoiceBoosterIcon->transform();
  // The twin hangs under the footer filter and not in the list, so it is put at the tapped
  // button's world position to cover it exactly.
  twin.SetPosition(icon.transform().position());
  twin.TweenScale(1.05f, 0.4f).Loops(Tween::kForever, LoopType::Yoyo);
  mChosenBoosterButton = icon.GetComponent<CanvasGroup>();
  // Alpha hides the original while its object stays active in the list. The group is kept in a
  // member so that EndBoosterMode can show the same button again.
  if (mChosenBoosterButton) mChosenBoosterButton->SetAlpha(0);

  // Makes the two endings from one function: both run EndBoosterMode with the same kind and differ
  // only in whether the booster was used.
  const auto end = [this, kind](bool used) { return Bind(this, [this, kind, used] { EndBoosterMode(kind, used); }); };
  mBoosterUseUI->Init(kind, end(true), end(false));
  mBoosterUseUI->mTutorial = mPG->mSTutorialKind == STutorialKind::POINTCRASH;
}

// Undoes UseBoosterMode step by step. The puzzle is told last, when the HUD is already back to
// normal and mPopupShowing no longer blocks taps.
void PuzzleHudView::EndBoosterMode(BoosterId kind, bool used) {
  if (!used) PlayModeSound(Key::JV_SE_004);
  mBgFilter->SetActive(false);
  mFooterFilter->SetActive(false);
  mChoiceBoosterIcon->Destroy();
  if (mChosenBoosterButton) mChosenBoosterButton->SetAlpha(1);
  mPopupShowing = false;
  mPG->OnBoosterUIClose(kind, used);
}

// Goes through the use popup's own button handlers instead of calling EndBoosterMode, so a tap on
// the twin ends the mode the same way as the popup's close button. Does nothing when that popup is
// not active.
void PuzzleHudView::CloseNowBoosterUI(bool use) {
  if (mBoosterUseUI->sceneObject().activeSelf()) use ? mBoosterUseUI->OnClick_Use() : mBoosterUseUI->OnClick_Close();
}

}  // namespace jorvel
