// Shown when the player wants a photograph but the album is full while it can still grow: the coin price of the next
// extension, a button that buys it, one to the album (to make room there instead), and one to cancel.
//
// The opener calls `InitPopup` from its loaded callback and listens to the three streams and to the base's events.
#pragma once

#include "engine/async/observable.h"
#include "game/master/shop/shop_item_datas.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Text;
namespace JORVEL {
class Button;
}

class ExpansionAlbumPopup : public PopupBase {
 public:
  // 0 until the first `InitPopup`.
  enum class State : int32_t { Init = 1, Idle = 2, Back = 3, Connect = 4 };

  // The shop item of an extension is this plus the extensions bought.
  static constexpr int kFirstStepShopId = 6000;

  // Reads the next extension's item and price. Only a new popup, or one that has closed by a choice, takes it; a
  // popup kept after a cancel keeps what it read.
  void InitPopup();
  // The entrance waits until the popup is Idle.
  void Open(bool autoLock) override;
  bool IsBusy() const { return m_CurrentState != State::Idle; }
  bool TryChangeState(State state) { return std::exchange(m_CurrentState, state) != state; }
  State CurrentState() const { return m_CurrentState; }
  // Null when the shop sells no further extension: then nothing can be bought.
  const ShopItemDatas::ShopItemData* ItemData() const { return m_ItemData ? &*m_ItemData : nullptr; }

  // As the popup begins to close for the album.
  Observable<PopupBase*> OnClosing() const { return m_OnClosing; }
  Observable<> OnClickGotoAlbum() const { return m_OnClickGotoAlbum; }
  // An extension was bought and saved.
  Observable<> OnClickExpansionAlbum() const { return m_OnClickExpansionAlbum; }

  static void Describe(ComponentFields<ExpansionAlbumPopup>& f);

 private:
  void Awake() override;
  void OnDestroy() override;
  // The back key, through the popup stack, so that it reaches only the popup on top.
  void OnBackKey();
  void OnClickAlbum();
  void OnClickExpansion();
  Task<> BuyNextStep();
  Task<> OpenWhenIdle(bool autoLock);

  Ref<JORVEL::Button> m_ButtonExpansion;
  Ref<JORVEL::Button> m_ButtonAlbum;
  Ref<JORVEL::Button> m_ButtonSCTL;
  Ref<JORVEL::Button> m_ButtonCancel;
  Ref<Text> m_TextPrice;
  State m_CurrentState{};
  Subject<PopupBase*> m_OnClosing;
  Subject<> m_OnClickGotoAlbum;
  Subject<> m_OnClickExpansionAlbum;
  Routine m_OpenDisp;
  std::optional<ShopItemDatas::ShopItemData> m_ItemData;
};

// Shown when the album is full and cannot grow: to the album (OK), or not now (Cancel).
class ConfirmFullAlbumPopup : public PopupBase {
 public:
  // 0 until the first `InitPopup`.
  enum class State : int32_t { Init = 1, Idle = 2, Back = 3 };

  void InitPopup();
  void Open(bool autoLock) override;
  bool IsBusy() const { return m_CurrentState != State::Idle; }
  bool TryChangeState(State state) { return std::exchange(m_CurrentState, state) != state; }
  State CurrentState() const { return m_CurrentState; }

  // As the popup begins to close, by either answer.
  Observable<PopupBase*> OnClosing() const { return m_OnClosing; }

  static void Describe(ComponentFields<ConfirmFullAlbumPopup>& f);

 private:
  void Awake() override;
  void OnDestroy() override;
  void OnBackKey();
  void Answer(bool toAlbum);
  Task<> OpenWhenIdle(bool autoLock);

  Ref<JORVEL::Button> m_ButtonCancel;
  Ref<JORVEL::Button> m_ButtonAlbum;
  State m_CurrentState{};
  Subject<PopupBase*> m_OnClosing;
  Routine m_OpenDisp;
};

}  // namespace jorvel
