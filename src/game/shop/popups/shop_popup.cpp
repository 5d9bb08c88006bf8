/*
 * Opens the shop, switches its three pages and runs its buttons, web pages and clean-up. InitPopup
 * resets what belongs to one opening, builds the page asked for and then the other two, and enters
 * INIT; StepState leaves it for IDLE once the store's products are known or their request has been
 * answered. Buttons act only in IDLE and set another state before they start something, so mState
 * is also the lock against a second tap. Update runs one step and then rests, so a change that
 * needs a step has to wake it, as SetState does. CleanUp puts the page, header and lists back to
 * empty, which the next InitPopup relies on.
 */
#include "game/shop/popups/shop_popup.h"

#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite.h"
#include "engine/scene/updates.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/define/jorvel.h"
#include "game/core/define/jorvel_settings.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/web/web_view.h"
#include "game/save/commerce/shop.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/shop/shop_manager.h"
#include "game/shop/store/membership.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Contents = CockpitHeader::Contents;
using LocalizeManager::GetWording;

// The entry of the current language in a table of pages.
std::string PageOfLanguage(const Define::Jorvel::WebPage (&pages)[2]) {
  // The language's numeric value is the index, so it must stay below 2, the length of the table;
  // the entry found is called to get the address.
  return pages[static_cast<size_t>(LocalizeManager::Language())]();
}

Data::User::Shop& SavedShop() { return *Data::UserData::Instance().mShop; }

// Start modes and pages are numbered differently, so a cast will not do: COIN is start mode 4 but
// page 2, and VIP_DETAIL, 3, belongs to page 1. NONE lands on the purchase page.
ShopPopup::Mode FirstPage(ShopPopup::StartMode startMode) {
  using S = ShopPopup::StartMode;
  switch (startMode) {
    case S::VIP:
    case S::VIP_BUY:
    case S::VIP_DETAIL: return ShopPopup::Mode::VIP;
    case S::COIN: return ShopPopup::Mode::COIN;
    default: return ShopPopup::Mode::PURCHASE;
  }
}

}  // namespace

REGISTER_COMPONENT(ShopPopup);

// A field marked Optional may stay unbound, so its uses test it, go through SafeSetActive or loop
// over a list that may be empty. The others are used without a test.
void ShopPopup::Describe(ComponentFields<ShopPopup>& f) {
  f.Base<PopupBase>();
  f("mGrayFilter", &ShopPopup::mGrayFilter);
  f("mTabs", &ShopPopup::mTabs);
  f("mCoinTabIcon", &ShopPopup::mCoinTabIcon).Optional();
  f("mSnapScrollRect", &ShopPopup::mSnapScrollRect);
  f("mWindowList", &ShopPopup::mWindowList);
  f("mContentList", &ShopPopup::mContentList);
  f("mPaddingTop", &ShopPopup::mPaddingTop);
  f("mPaddingBottom", &ShopPopup::mPaddingBottom);
  f("mSeparator", &ShopPopup::mSeparator);
  f("mScrollBack", &ShopPopup::mScrollBack);
  f("mNoPurchaseItem", &ShopPopup::mNoPurchaseItem);
  f("mNoSaleItem", &ShopPopup::mNoSaleItem);
  f("mParseErrorItem", &ShopPopup::mParseErrorItem);
  f("mParseErrorCode", &ShopPopup::mParseErrorCode);
  f("mParseErrorProduct", &ShopPopup::mParseErrorProduct);
  f("mParseErrorPrice", &ShopPopup::mParseErrorPrice);
  f("mVipPrice", &ShopPopup::mVipPrice);
  f("mVipPanels", &ShopPopup::mVipPanels);
  f("mVipPurchaseDate", &ShopPopup::mVipPurchaseDate).Optional();
  f("mVipExpireDate", &ShopPopup::mVipExpireDate).Optional();
  f("mVipPurchaseCount", &ShopPopup::mVipPurchaseCount).Optional();
  f("mVipInService", &ShopPopup::mVipInService).Optional();
  f("mVipHoldService", &ShopPopup::mVipHoldService).Optional();
  f("mVipServiceState", &ShopPopup::mVipServiceState).Optional();
  f.Handler("OnClick_Close", &ShopPopup::OnClick_Close);
  // The back key shares the close button's handler, so it too is refused while the shop is busy.
  f.Handler("BackKey", &ShopPopup::OnClick_Close);
  f.Handler("OnClick_TabCoin", &ShopPopup::OnClick_TabCoin);
  f.Handler("OnClick_TabVip", &ShopPopup::OnClick_TabVip);
  f.Handler("OnClick_TabSale", &ShopPopup::OnClick_TabSale);
  f.Handler("OnClick_LeftCursor", &ShopPopup::OnClick_LeftCursor);
  f.Handler("OnClick_RightCursor", &ShopPopup::OnClick_RightCursor);
  f.Handler("OnClick_Shotori", &ShopPopup::OnClick_Shotori);
  f.Handler("OnClick_VipBuy", &ShopPopup::OnClick_VipBuy);
  f.Handler("OnClick_VipDetail", &ShopPopup::OnClick_VipDetail);
  f.Handler("OnClick_VipQA", &ShopPopup::OnClick_VipQA);
  f.Handler("OnClick_VipPrivacy", &ShopPopup::OnClick_VipPrivacy);
  f.Handler("OnApplyAspectChange", &ShopPopup::OnApplyAspectChange);
}

// ---- Opening

void ShopPopup::Show(StartMode startMode, Callback<> opened, Closed closed, Callback<> headerIcon, Place place) {
  // Outlives this call, shared by the two lambdas below: OnClick_Close fills it through the
  // popup's own callback, and the last lambda reads it when the popup has gone.
  struct Answer {
    bool bought = false;
    bool partnerChanged = false;
  };
  const auto answer = std::make_shared<Answer>();
  PopupManager::Instance().ShowThen<ShopPopup>(
      Key::ShopPopup, PopupManager::CloseType::Back,
      [=](ShopPopup& popup) {
        popup.mClickHeaderIcon = headerIcon;
        popup.InitPopup(
            startMode, [answer](bool bought, bool partnerChanged) { *answer = {bought, partnerChanged}; }, place);
        if (opened) popup.OnOpend.Add(&popup, [opened] { opened(); });
      },
      [answer, closed](PopupResult) { closed(answer->bought, answer->partnerChanged); });
}

void ShopPopup::InitPopup(StartMode startMode, Closed closed, Place place) {
  mVipSaleItem = nullptr;
  mBought = false;
  mPartnerChanged = false;
  mPlace = place;
  mCloseCallBack = std::move(closed);
  LoadHeader();
  OnClose.Add(this, [this] { CleanUp(); });
  mPageListener.Dispose();
  mPageListener = mSnapScrollRect->SetOnChangeIndexCB(Bind(this, [this](int h, int v) { OnChangeIndex(h, v); }));

  if (mFirstOpen) {
    mFirstOpen = false;
    // Measured once only: OnApplyAspectChange adds to this height and writes the sum to the same
    // windows, so a later measurement would count an earlier adjustment twice.
    mWindowBaseHeight = mWindowList[0]->rect().height;
    // In English the coin's icon follows the tab's word.
    if (LocalizeManager::Language() == LANGUAGE::ENGLISH) {
      for (const Ref<Transform>& icon : mCoinTabIcon) icon->SetAsLastSibling();
    }
  }
  // With the store ready, the INIT step goes straight to IDLE. Otherwise it asks for the products,
  // and the flag below keeps that to one request per opening.
  mCompleteGetTireInfo = ShopManager::IsStoreReady();
  mAskedForTireInfo = false;

  mStartMode = startMode;
  // Both modes open the membership page; the action left here is carried out by the first IDLE
  // step, when the buttons' lock is open.
  mAutoAction = startMode == StartMode::VIP_BUY      ? AutoAction::VIP_BUY
                : startMode == StartMode::VIP_DETAIL ? AutoAction::VIP_DETAIL
                                                     : AutoAction::NONE;
  const Mode first = FirstPage(startMode);
  // Comes before the pages are built, the same order as after a store answer.
  ShopManager::CreateOnSaleDict();
  // Passes the same-page test without force because mMode is still NONE, both at the first opening
  // and after CleanUp.
  ActivateTab(first, false, false);
  for (const Mode other : {Mode::PURCHASE, Mode::VIP, Mode::COIN}) {
    if (other == first) continue;
    if (other == Mode::VIP) {
      ShowVip();
    } else {
      CreateList(other);
    }
  }
  // Until StepState turns INIT into IDLE, IsBusy holds and taps on the tabs, cursors and close
  // button do nothing.
  SetState(State::INIT);
}

// The shop's own header shows the counts without their buttons; its player's icon closes the shop.
void ShopPopup::LoadHeader() {
  ResManager::Instance().AddressableLoadAsset<Prefab>(
      Key::CockpitHeader,
      Bind(this,
           [this](std::shared_ptr<Prefab> prefab) {
             // A header already in place is kept, so two loads that both arrive still make one.
             if (!prefab || mHeader) return;
             mHeader = ResManager::InstantiateGameObject(prefab, &transform())->GetComponent<CockpitHeader>();
             mHeader->HideContentsButton(Contents::Heart | Contents::Coin);
             mHeader->HideContents(Contents::StarTrunk);
             mOpeningHandlers += mHeader->OnClickContentsButtonAsObservable(Contents::UserIcon).Subscribe(this, [this] {
               // Tested here as well as in OnClick_Close, so that the caller's callback does not
               // run for a tap that would close nothing.
               if (IsBusy()) return;
               if (mClickHeaderIcon) mClickHeaderIcon();
               OnClick_Close();
             });
           }),
      CachePriority::Scene);
}

// ---- Pages and tabs

void ShopPopup::ActivateTab(Mode mode, bool scroll, bool force) {
  // A scroll that reports the page just chosen ends here instead of building it again. With force
  // the current page is rebuilt, as after the free heart.
  if (mode == mMode && !force) return;
  if (mMode != Mode::NONE) SetTabHighlight(mMode, false);
  mMode = mode;
  // The popup may be resting, and the IDLE step has to compare the coin page's list with the
  // player's infinite life.
  WakeUpdates(*this);
  if (mode == Mode::VIP) {
    ShowVip();
  } else {
    CreateList(mode);
  }
  // An earlier move still waiting for its frame would otherwise act after this one.
  mScrollRoutine.Stop();
  mScrollRoutine = StartRoutine(ScrollToPage(scroll));
  SetTabHighlight(mMode, true);
}

// With scroll the page moves at once through SetHIndex. Without it the jump waits one frame and
// reads mMode again, so it goes to the page that is current by then.
Task<> ShopPopup::ScrollToPage(bool scroll) {
  const int page = static_cast<int>(mMode);
  if (scroll) {
    mSnapScrollRect->SetHIndex(page);
    co_return;
  }
  co_await NextFrame();
  mSnapScrollRect->SetHIndexImmediate(static_cast<int>(mMode));
}

// NONE is -1 and turns into a huge size_t, so it fails the range test and touches no tab.
void ShopPopup::SetTabHighlight(Mode mode, bool on) {
  const auto index = static_cast<size_t>(mode);
  if (index < mTabs.size()) mTabs[index]->SetActive(on);
}

void ShopPopup::OnClickTab(Mode mode) {
  if (IsBusy()) return;
  SoundManager::Instance().Play(Key::JV_SE_003, {.port = SoundManager::Port::AUTO_SE1});
  ActivateTab(mode, false, false);
}

void ShopPopup::OnClick_LeftCursor() {
  if (IsBusy() || static_cast<int>(mMode) <= 0) return;
  SoundManager::Instance().Play(Key::JV_SE_021, {.port = SoundManager::Port::AUTO_SE1});
  ActivateTab(static_cast<Mode>(static_cast<int>(mMode) - 1), true, false);
}

void ShopPopup::OnClick_RightCursor() {
  // COIN, 2, is the last page: from 0 or 1 the cursor moves one on, from 2 it does nothing.
  if (IsBusy() || static_cast<int>(mMode) > 1) return;
  SoundManager::Instance().Play(Key::JV_SE_021, {.port = SoundManager::Port::AUTO_SE1});
  ActivateTab(static_cast<Mode>(static_cast<int>(mMode) + 1), true, false);
}

// A swipe acts in any state.
void ShopPopup::OnChangeIndex(int hidx, int /*vidx*/) {
  // Keeps an index outside the pages from being cast to a Mode.
  if (hidx < 0 || hidx >= mSnapScrollRect->hPageNum) return;
  SoundManager::Instance().Play(Key::JV_SE_021, {.port = SoundManager::Port::AUTO_SE1});
  ActivateTab(static_cast<Mode>(hidx), true, false);
}

void ShopPopup::OnApplyAspectChange(Vector2 safeArea) {
  for (const Ref<Transform>& window : mWindowList) {
    // The window takes up what the safe area has over or under the design height. With a base of
    // 900 and a safe area 200 taller than ScreenHeight it becomes 1100; the width stays.
    window->SetSize({window->rect().width, safeArea.y - Define::Jorvel::ScreenHeight + mWindowBaseHeight});
  }
}

// ---- The membership page

void ShopPopup::ShowVip() {
  // The earlier run may be waiting for its frame; left alive, it would switch on its own panel
  // beside the newer one's.
  mCoroutineShowVip.Stop();
  mCoroutineShowVip = StartRoutine(ShowVipPanel());
}

// Switches all panels off, picks one, and shows it a frame later. A membership in force goes
// before any offer; without one, an offer on sale gives the never-bought or bought-before panel,
// and a missing or ended offer leaves kNoOffer.
Task<> ShopPopup::ShowVipPanel() {
  // Looked up again at each call while it is null, then kept until the next InitPopup.
  if (!mVipSaleItem) mVipSaleItem = ShopManager::GetVipSaleItem();
  for (const Ref<SceneObject>& panel : mVipPanels) panel->SetActive(false);
  VipPanel panel = kNoOffer;
  if (Membership::IsInForce()) {
    panel = kMember;
    FillMemberPanel();
  } else if (mVipSaleItem && mVipSaleItem->IsOnSale()) {
    const std::string price = Membership::PriceText(mVipSaleItem->GetFormattedPrice());
    for (const Ref<Text>& text : mVipPrice) text->SetText(price);
    panel = SavedShop().mVipInfo.Purchasecount() == 0 ? kNeverBought : kBoughtBefore;
  }
  co_await NextFrame();
  // The enum's order is the order of mVipPanels: kMember is 0, kNoOffer 3. A list of three panels
  // simply shows nothing for kNoOffer.
  if (static_cast<size_t>(panel) < mVipPanels.size()) mVipPanels[panel]->SetActive(true);
}

void ShopPopup::FillMemberPanel() {
  const Data::User::Shop::VipPurchaseInfo& record = SavedShop().mVipInfo.purchase;
  // Chooses both the shown time and the wording, which names UTC for players elsewhere; the two
  // must go by the same flag.
  const bool inJapan = Data::UserData::Instance().mPlayer->CountryIsJapanese();
  const DateTime expires = DateTimeUtil::ShownTime(record.expiretime, inJapan);
  // As the notices and the item deadlines write a date: the month by its name in English.
  const auto month = [](DateTime time) {
    return LocalizeManager::Language() == LANGUAGE::ENGLISH
               ? std::string(DateTimeUtil::AbbreviatedMonthName(time.month()))
               : std::to_string(time.month());
  };
  if (mVipExpireDate) {
    mVipExpireDate->SetText(
        Format(GetWording(inJapan ? "PURCHASE_VIP_EXPIRE_FORMAT" : "PURCHASE_VIP_EXPIRE_FORMAT_UTC"), expires.year(),
               month(expires), expires.day(), expires.hour(), expires.minute()));
  }
  if (mVipPurchaseCount) mVipPurchaseCount->SetText(Format(GetWording("PURCHASE_VIP_COUNT_FORMAT"), record.count));
  if (mVipPurchaseDate) {
    // Counts back from the expiry by the periods held in a row. If kDays were 30, a con_count of 3
    // would give 90 days before the expiry; a con_count of 0 counts as one period.
    const DateTime since = expires.AddDays(-Membership::kDays * std::max(record.con_count, 1));
    mVipPurchaseDate->SetText(Format(GetWording("PURCHASE_VIP_SINCE_FORMAT"), since.year(), month(since), since.day()));
  }
  SafeSetActive(mVipInService, true);
  SafeSetActive(mVipHoldService, false);
  if (mVipServiceState) mVipServiceState->SetWording("PURCHASE_VIP_IN_SERVICE");
}

void ShopPopup::OnClick_VipBuy() {
  if (IsBusy()) return;
  // Only sets the state; the next step opens the notice, and the VIP_BUY start mode takes the same
  // way.
  SetState(State::VIP_ATENNTION_CANCEL);
}

void ShopPopup::ShowVipAttention() {
  // Leaves VIP_ATENNTION_CANCEL before the notice is shown, or the next step would open a second
  // one.
  SetState(State::WAIT);
  // Anything but OK, a notice that never showed included, leaves the shop idle.
  PopupManager::Instance().ShowThen<CommonPopup>(
      Key::CommonPopupS, PopupManager::CloseType::Back,
      [](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::OkAndClose, GetWording("PURCHASE_ATTENSTION"),
                        Format(GetWording("PURCHASE_VIP_ATTENSTION_BODY"), Membership::kDays));
      },
      Bind(this, [this](PopupResult answer) {
        // SelectShopItem would refuse here, since the state is WAIT. A null offer is accepted by
        // this call and returns the shop to IDLE.
        if (answer == PopupResult::OK) return SelectShopItemSub(mVipSaleItem);
        SetState(State::IDLE);
      }));
}

// ---- Web pages

void ShopPopup::OpenWebPage(State state, std::string address, std::string title) {
  if (IsBusy()) return;
  SetState(state);
  // Idle again once the page is up, or has gone without coming up.
  PopupManager::Instance().ShowThen<WebViewDialog>(Key::FullScreenWebViewPopup, PopupManager::CloseType::Back,
                                                   Bind(this,
                                                        [this, address, title](WebViewDialog& dialog) {
                                                          dialog.Open(address, title,
                                                                      Bind(this, [this] { SetState(State::IDLE); }));
                                                        }),
                                                   Bind(this, [this, state](PopupResult) {
                                                     // The state went to IDLE when the page came up and
                                                     // may have moved on since, so only a state still set
                                                     // by this call is undone.
                                                     if (mState == state) SetState(State::IDLE);
                                                   }));
}

void ShopPopup::OnClick_Shotori() { OpenWebPage(State::SHOTORI, Define::Jorvel::SCT_URL_JP(), ""); }

void ShopPopup::OnClick_VipDetail() {
  OpenWebPage(State::VIP_DETAIL, PageOfLanguage(Define::Jorvel::VIP_DETAIL_URL),
              GetWording("PURCHASE_VIP_INTRODUCTION"));
}

void ShopPopup::OnClick_VipQA() {
  OpenWebPage(State::VIP_QA, PageOfLanguage(Define::Jorvel::VIP_QA_URL), GetWording("PURCHASE_VIP_QA"));
}

void ShopPopup::OnClick_VipPrivacy() {
  // Goes by the player's country, where the other membership pages go by the language.
  const bool japanese = Data::UserData::Instance().mPlayer->CountryIsJapanese();
  OpenWebPage(State::VIP_PRIVACY, japanese ? Define::Jorvel::PRIVACYPOLICY_JP() : Define::Jorvel::PRIVACYPOLICY_EN(),
              "");
}

// ---- Each frame

void ShopPopup::Update() {
  // What the steps below start, or a change that it follows, wakes it again.
  RestUpdates(*this);
  StepState();
  RelayoutCells();
  // IsRunning keeps a second watch from starting at each of the wakes that the first one causes.
  if (mState == State::IDLE && mMode == Mode::COIN && mIsDisplayInifinityHeartTab && !mInfiniteLifeWatch.IsRunning()) {
    mInfiniteLifeWatch = StartRoutine(WatchInfiniteLife());
  }
}

void ShopPopup::SetState(State state) {
  mState = state;
  WakeUpdates(*this);
}

// Does not look at the infinite life itself: each wake lets the IDLE step compare it with the list
// shown. The loop ends when the page or the list changes, and Update starts it again when both are
// back.
Task<> ShopPopup::WatchInfiniteLife() {
  while (mMode == Mode::COIN && mIsDisplayInifinityHeartTab) {
    co_await WaitRealSeconds(DateTimeUtil::SecondsToNextSecond());
    WakeUpdates(*this);
  }
}

// Takes one step per wake. States without a case here, such as WAIT or PURCHASE_WAIT, last until a
// callback sets another.
void ShopPopup::StepState() {
  switch (mState) {
    case State::INIT:
      if (mCompleteGetTireInfo) {
        SetState(State::IDLE);
      } else if (!mAskedForTireInfo) {
        mAskedForTireInfo = true;
        // The answer leads to IDLE whether or not it is complete, so a store that fails does not
        // keep the shop locked. The lists are rebuilt either way, the offers on sale only on
        // success.
        ShopManager::RequestProducts(Bind(this, [this](bool complete) {
          mCompleteGetTireInfo = complete;
          if (complete) ShopManager::CreateOnSaleDict();
          StartRoutine(ReCreateListAll(mMode));
          SetState(State::IDLE);
        }));
      }
      break;
    case State::IDLE: {
      const bool infinite = Data::UserData::Instance().mItem->IsInfinityLifeEnable();
      if (mMode == Mode::COIN && infinite != mIsDisplayInifinityHeartTab) {
        // Set before the rebuild starts, so that the next step finds no difference and starts no
        // second one.
        mIsDisplayInifinityHeartTab = infinite;
        StartRoutine(ReCreateList(Mode::COIN));
      }
      // Cleared before it is acted on, because IDLE is entered many times in one opening:
      // VIP_DETAIL kept here would open its page again as soon as the state came back to IDLE.
      switch (std::exchange(mAutoAction, AutoAction::NONE)) {
        case AutoAction::VIP_BUY: SetState(State::VIP_ATENNTION_CANCEL); break;
        case AutoAction::VIP_DETAIL: OnClick_VipDetail(); break;
        case AutoAction::CLOSE: OnClick_Close(); break;
        default: break;
      }
      break;
    }
    case State::VIP_ATENNTION_CANCEL: ShowVipAttention(); break;
    default: break;
  }
}

// A cell whose pictures have arrived is measured again by switching it off and on.
void ShopPopup::RelayoutCells() {
  while (!mSizeChangedItems.empty()) {
    const Ref<ShopItem> cell = mSizeChangedItems.front();
    // Taken off before the cell is switched, so a cell that reports during the switch is added
    // behind and handled in this same loop.
    mSizeChangedItems.erase(mSizeChangedItems.begin());
    // The cell may have been destroyed since it reported.
    if (!cell) continue;
    cell->sceneObject().SetActive(false);
    cell->sceneObject().SetActive(true);
  }
}

void ShopPopup::SizeChanged(Ref<ShopItem> cell) {
  // Queued for the next Update, so the cell is not switched off in the middle of its own call.
  mSizeChangedItems.push_back(cell);
  WakeUpdates(*this);
}

// ---- Closing

void ShopPopup::OnClick_Close() {
  if (IsBusy()) return;
  // Makes the shop busy, so a second tap during the closing is refused.
  SetState(State::BACK);
  // Emptied before it runs, so it is called at most once per opening; it has to run before Close,
  // as Show reads the result when the popup has gone.
  if (mCloseCallBack) std::exchange(mCloseCallBack, nullptr)(mBought, mPartnerChanged);
  Close();
}

void ShopPopup::CleanUp() {
  cacheSprites.clear();
  mSizeChangedItems.clear();
  // Only these two pages hold built cells; the membership page has fixed panels.
  ClearContent(Mode::PURCHASE);
  ClearContent(Mode::COIN);
  for (const Mode mode : {Mode::PURCHASE, Mode::VIP, Mode::COIN}) SetTabHighlight(mode, false);
  mOpeningHandlers.Clear();
  if (mHeader) mHeader->sceneObject().Destroy();
  // LoadHeader keeps a header that it finds, so the reference must be empty for the next opening
  // to make its own.
  mHeader = nullptr;
  mPageListener.Dispose();
  // Without this, a shop closed on the membership page and opened there again would stop at
  // ActivateTab's same-page test, with no page built and no tab lit.
  mMode = Mode::NONE;
  mStartMode = StartMode::NONE;
  mPlace = Place::NONE;
}

}  // namespace jorvel
