/*
 * Runs three popups over a shop row: one describes it and leads to the shop, one sells it for
 * coins, and one confirms the sale. Fill in the base class draws the row and keeps a copy of it
 * with the close callback. What follows a shop visit or a purchase is left to the caller's
 * callbacks. When coins run short, BuyBoosterPopup also tells its observers about the shop that
 * opens over it.
 */
#include "game/puzzle/screen/popups/boosters/booster_popups.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/extensions.h"
#include "game/core/text/string_utils.h"
#include "game/flow/game_state_manager.h"
#include "game/puzzle/screen/popups/stage_offers.h"
#include "game/save/user_data_manager.h"
#include "game/shop/popups/item_cells.h"
#include "game/shop/shop_manager.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

ActionLog::ShopEntrance Entrance() {
  using enum ActionLog::ShopEntrance;
  // The city state is tested together with phase 1, so it counts as before play whatever the
  // phase; phase 2 means in play only outside the city.
  const int phase = StageOffers::PuzzlePhase();
  if (phase == 1 || GameStateManager::Instance().CurrentState == GameStateManager::GameStateType::City)
    return BoosterBeforePlay;
  return phase == 2 ? BoosterInPlay : Other;
}

}  // namespace

REGISTER_COMPONENT(BoosterDescPopup);
REGISTER_COMPONENT(BuyBoosterPopup);
REGISTER_COMPONENT(BoughtBoosterPopup);

void BoosterPopupBase::Describe(ComponentFields<BoosterPopupBase>& f) {
  f.Base<PopupBase>();
  f("mIcon", &BoosterPopupBase::mIcon);
  f("mTitle", &BoosterPopupBase::mTitle).Optional();
  f("mDesc", &BoosterPopupBase::mDesc).Optional();
  f("mItemNum", &BoosterPopupBase::mItemNum).Optional();
  f.Handler("OnClick_Close", &BoosterPopupBase::OnClick_Close);
}

void BoosterPopupBase::Fill(const Row& data, Callback<> closed) {
  mData = data;
  mCloseCallBack = std::move(closed);
  if (mTitle) mTitle->SetText(data.LocalizedName());
  if (mDesc) mDesc->SetText(data.LocalizedDesc());
  const ShopItemDatas::Item* first = data.GetFirstItem();
  if (mItemNum && first) mItemNum->SetText(StringUtils::TimesText(first->num));

  const auto atlas = ResManager::Instance().GetAddressableCacheAsset<SpriteAtlas>(Key::HudAtlas);
  // The row's own picture comes first. If the atlas is missing, the row names no picture or the
  // atlas lacks it, the first item's icon stands in; with no item either, the image is left
  // unchanged.
  if (const auto picture = atlas && !data.itemimage.empty() ? atlas->GetSprite(data.itemimage) : nullptr) {
    mIcon->SetSprite(picture);
  } else if (first) {
    ShowItemIcon(mIcon, first->itemid);
  }
}

void BoosterPopupBase::OnClick_Close() {
  // The callback runs while the popup is still open.
  mCloseCallBack();
  Close();
}

void BoosterDescPopup::Describe(ComponentFields<BoosterDescPopup>& f) {
  f.Base<BoosterPopupBase>();
  f("mShopButton", &BoosterDescPopup::mShopButton).Optional();
  f.Handler("OnClick_Shop", &BoosterDescPopup::OnClick_Shop);
}

void BoosterDescPopup::InitPopup(const Row& data, Callback<> bought, Callback<> closed, bool shopButtonEnable) {
  Fill(data, std::move(closed));
  mBoughtCallBack = std::move(bought);
  if (mShopButton) mShopButton->SetInteractable(shopButtonEnable);
}

void BoosterDescPopup::OnClick_Shop() {
  StartTask([this]() -> Task<> {
    co_await StageOffers::VisitShop(Entrance(), {}, true);
    mBoughtCallBack();
  });
}

void BuyBoosterPopup::Describe(ComponentFields<BuyBoosterPopup>& f) {
  f.Base<BoosterPopupBase>();
  f("mPriceNum", &BuyBoosterPopup::mPriceNum);
  f.Handler("OnClick_Buy", &BuyBoosterPopup::OnClick_Buy);
  f.Handler("OnClick_Torihiki", &BuyBoosterPopup::OnClick_Torihiki);
}

void BuyBoosterPopup::InitPopup(const Row& data, Callback<> bought, Callback<> closed) {
  Fill(data, std::move(closed));
  mBuyCallBack = std::move(bought);
  mPriceNum->SetText(ToDigitSeparator(data.cost));
}

void BuyBoosterPopup::OnClick_Buy() {
  // A balance equal to the cost is enough: 900 coins buy a row that costs 900. With less, the shop
  // offer opens and this tap buys nothing, so the player must tap again afterwards.
  if (UserDataManager::Instance().DisplayCoin() < mData.cost) {
    StartTask([this]() -> Task<> {
      const Callback<> opened = Bind(this, [this] { m_PostOpenShopPopup.OnNext(); });
      // The second event is raised only when the offer's task returns true.
      if (co_await StageOffers::OfferMoreCoins(Entrance(), opened)) m_PreCloseShopPopup.OnNext();
    });
  } else if (mBuyCallBack) {
    ShopManager::BuyShopItem(mData, Define::ShopItem::kSpendInPuzzle, false);
    mBuyCallBack();
  }
}

void BuyBoosterPopup::OnClick_Torihiki() { StageOffers::ShowLegalNotice(); }

void BuyBoosterPopup::OnDestroy() {
  // Completing both subjects tells subscribers that no more events will come.
  m_PostOpenShopPopup.OnCompleted();
  m_PreCloseShopPopup.OnCompleted();
}

void BoughtBoosterPopup::Describe(ComponentFields<BoughtBoosterPopup>& f) { f.Base<BoosterPopupBase>(); }

void BoughtBoosterPopup::InitPopup(const Row& data, Callback<> closed) {
  Fill(data, std::move(closed));
  // The sound waits for the popup's opened event rather than starting with InitPopup.
  OnOpend.Add(this, [] { SoundManager::Instance().Play(Key::JV_SE_098, {.port = Define::Jorvel::Port::SE2}); });
}

}  // namespace jorvel
