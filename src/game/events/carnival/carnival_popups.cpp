/*
 * Runs three carnival popups: a coin purchase of extra points, the opening of a gift box, and a
 * help picture. An InitPopup call fills the popup in, and a button handler later reports the
 * outcome and closes it. The purchase offer and the gift box can be shown again on the same
 * instance, so their InitPopup clears what the last showing left behind; the help popup asks to be
 * deleted once it hides.
 */
#include "game/events/carnival/carnival_popups.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/shop/popups/coin_shortage_popup.h"
#include "game/shop/popups/shop_popup.h"
#include "game/shop/shop_ids.h"
#include "game/shop/shop_manager.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Define::Jorvel::Port;
using Key = AddressableKeyEnum;

std::string FloatText(float value) { return Format("{0}", value); }

}  // namespace

REGISTER_COMPONENT(PCPointUpChance);
REGISTER_COMPONENT(PCGiftOpenPopup);
REGISTER_COMPONENT(PCDescPopup);

// ---- The point boost

void PCPointUpChance::Describe(ComponentFields<PCPointUpChance>& f) {
  f.Base<PopupBase>();
  // The six fields may be absent from the prefab, so the code below tests each one before using
  // it.
  f("m_BeforePointText", &PCPointUpChance::m_BeforePointText).Optional();
  f("m_AfterPointText", &PCPointUpChance::m_AfterPointText).Optional();
  f("m_DescText", &PCPointUpChance::m_DescText).Optional();
  f("m_ButtonOK", &PCPointUpChance::m_ButtonOK).Optional();
  f("m_NeedCoinText", &PCPointUpChance::m_NeedCoinText).Optional();
  f("m_CointAreaInButton", &PCPointUpChance::m_CointAreaInButton).Optional();
}

void PCPointUpChance::Awake() {
  // The member starts as Init and InitPopup acts only in Back, so an InitPopup call made before
  // Awake returns without filling anything in.
  m_State = State::Back;
  if (m_ButtonOK) m_ButtonOK->onClick.Add(this, [this] { OnClick_Buy(); });
}

void PCPointUpChance::InitPopup(int before_point, int after_point) {
  if (m_State != State::Back) return;
  m_State = State::Init;
  // Drops the item of the last showing, so a failed lookup below leaves no old price or
  // purchasable item behind.
  m_ShopData.reset();
  const std::shared_ptr<PresentCarnivalData>& carnival = GameMain::Statics().mPresentCarnivalData;
  const auto& shop = Masters().mShopItemDatas;
  // If the carnival data, the shop table or the item is missing, m_ShopData stays empty; the price
  // is then blank and the OK button disabled.
  if (carnival && shop && shop->datas.contains(carnival->PointUpBonusShopID)) {
    m_ShopData = shop->datas.at(carnival->PointUpBonusShopID);
  }
  if (m_BeforePointText) m_BeforePointText->SetText(ToDigitSeparator(before_point));
  if (m_AfterPointText) m_AfterPointText->SetText(ToDigitSeparator(after_point));
  if (m_NeedCoinText) m_NeedCoinText->SetText(m_ShopData ? ToDigitSeparator(m_ShopData->cost) : "");
  if (m_DescText && carnival) {
    m_DescText->SetText(Format(LocalizeManager::GetWording("EVENT_PRESENTCARNIVAL_POINTUP_01"),
                               FloatText(carnival->PointUpBonusAddRate)));
  }
  // Without the item there is nothing to sell: the offer can only be declined.
  if (m_ButtonOK) m_ButtonOK->SetInteractable(m_ShopData.has_value());
  if (m_CointAreaInButton) {
    (LocalizeManager::Language() == LANGUAGE::JAPANESE) ? m_CointAreaInButton->SetAsFirstSibling()
                                                        : m_CointAreaInButton->SetAsLastSibling();
  }
  // exchange returns the old flag, so only the first showing adds the handler and later ones do
  // not stack more. The handler's return to Back is what lets the next InitPopup through.
  if (!std::exchange(mSubscribed, true)) OnClose.Add(this, [this] { m_State = State::Back; });
  m_State = State::Idle;
}

void PCPointUpChance::OnClick_Buy() {
  if (!m_ShopData) return;
  // Having exactly the price is enough: with a cost of 100, 100 coins buy and 99 lead to the
  // shortage popup.
  if (Data::UserData::Instance().mItem->Coin() < m_ShopData->cost) {
    CoinShortagePopup::Show(CoinShortagePopup::Mode::NORMAL, [](CoinShortagePopup::SelectedItem answer) {
      if (answer != CoinShortagePopup::SelectedItem::OK) return;
      ShopPopup::Show(ShopPopup::StartMode::PURCHASE, {}, [](bool, bool) { ShopManager::CreateOnSaleDict(); });
    });
    // The offer stays open, so the player can press the button again after getting coins.
    return;
  }
  // The purchase call comes before OK(), so whatever listens for the acceptance runs after it.
  ShopManager::BuyShopItem(*m_ShopData, std::nullopt, 1, Define::ShopItem::kSpendOnEventPoints, false);
  OK();
}

// ---- The big gift's box

void PCGiftOpenPopup::Describe(ComponentFields<PCGiftOpenPopup>& f) {
  f.Base<PopupBase>();
  f("mOkButton", &PCGiftOpenPopup::mOkButton).Optional();
  // These three are required: InitPopup uses them without a null test.
  f("mCloseButton", &PCGiftOpenPopup::mCloseButton);
  f("mAnimator", &PCGiftOpenPopup::mAnimator);
  f("mAnimationEvents", &PCGiftOpenPopup::mAnimationEvents);
  f("mTapBox", &PCGiftOpenPopup::mTapBox).Optional();
  f.Handler("OnClick_Close", &PCGiftOpenPopup::OnClick_Close);
}

void PCGiftOpenPopup::Show(Callback<> aCloseCB) {
  const PopupManager::Handle handle = PopupManager::Instance().Show<PCGiftOpenPopup>(
      Key::PCGiftOpenPopup, PopupManager::CloseType::Back,
      [aCloseCB](PCGiftOpenPopup& popup) { popup.InitPopup([aCloseCB](bool) { aCloseCB(); }); });
  // Whoever waits for the box goes on without it.
  handle->SetOnLoadFinish([aCloseCB](const Ref<PopupBase>& popup) {
    if (!popup) aCloseCB();
  });
}

void PCGiftOpenPopup::InitPopup(Callback<bool> closecb) {
  // The instance is kept for the next showing, which must be closable again.
  busy = false;
  mCloseCallBack = std::move(closecb);
  // OnClick_Close ignores presses while this button is inactive, so hiding it also blocks closing
  // until the clip shows it again.
  mCloseButton->sceneObject().SetActive(false);
  mAnimator->SetEnabled(true);
  mAnimator->SetTrigger("OpenIn");
  // Assigned rather than added, so showing the kept instance again does not play the sound twice.
  mAnimationEvents->mOnAnimationEvent1 = [](SceneObject&) {
    SoundManager::Instance().Play(Key::JV_SE_033, {.port = Port::AUTO_SE4, .priority = 127});
  };
}

void PCGiftOpenPopup::OnClick_Close() {
  if (!mCloseButton->sceneObject().activeInHierarchy() || !mCloseButton->interactable() || busy) return;
  busy = true;
  // The opener is told before the exit begins, so its callback runs while the popup is still up.
  if (mCloseCallBack) mCloseCallBack(false);
  Close();
}

// ---- How the carnival works

void PCDescPopup::Describe(ComponentFields<PCDescPopup>& f) {
  f.Base<PopupBase>();
  f("mImage", &PCDescPopup::mImage);
  f.Handler("OnClick_Ok", &PCDescPopup::OnClick_Ok);
  f.Handler("OnClick_Close", &PCDescPopup::OnClick_Close);
}

void PCDescPopup::InitPopup(std::shared_ptr<const PresentCarnivalData> data, Callback<> closecb) {
  mCloseCallback = std::move(closecb);
  mData = std::move(data);
  mEventAtlas = nullptr;
  mImageSprite = nullptr;
  // Stays hidden until the atlas arrives; if the atlas or the sprite is missing, it is never
  // switched on.
  mImage->sceneObject().SetActive(false);
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      mData->AtlasAdress, Bind(this, [this](std::shared_ptr<SpriteAtlas> atlas) {
        if (!atlas) return;
        // Keeps the atlas referenced for as long as the picture shows; the hide handler below lets
        // go of it.
        mEventAtlas = atlas;
        mImageSprite = atlas->GetSprite(mData->PCDescImageSpriteName);
        mImage->SetSprite(mImageSprite);
        mImage->sceneObject().SetActive(mImageSprite != nullptr);
      }));
  OnHide.Add(this, [this] {
    mEventAtlas = nullptr;
    mImageSprite = nullptr;
    PopupManager::Instance().DeletePopups(Key::PCDescPopup);
  });
}

void PCDescPopup::_Close() {  // NOLINT(bugprone-virtual-near-miss)
  if (!IsPlayable()) return;
  // The member is emptied before the call, so the opener hears at most once per InitPopup, even if
  // closing is asked for again.
  if (const Callback<> closed = std::exchange(mCloseCallback, {})) closed();
  Close();
}

}  // namespace jorvel
