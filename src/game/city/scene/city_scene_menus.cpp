// The states through which the player leaves the map for a menu: each opens its screen over the city, and when that
// closes chooses the next state, nearly always the hub.
#include "game/actionlog/action_log_manager.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/list/city_list_popup.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/city/scene/city_scene_journey.h"
#include "game/collection/collection_screen.h"
#include "game/core/define/jorvel.h"
#include "game/events/missions/popup/mission_popup.h"
#include "game/flow/menus/menu_popup.h"
#include "game/photo/ar/ar_menu_screen.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/shop/popups/shop_popup.h"
#include "game/shop/popups/souvenir_box_popup.h"
#include "game/shop/popups/star_trunk_effect_popup.h"
#include "game/shop/shop_manager.h"
#include "game/social/friends/scene/friend_scene_controller.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Zone = Define::City::TimeZone;
using StateMode = CitySceneController::StateMode;
using GameStateType = GameStateManager::GameStateType;
using FadeType = GameStateManager::FadeType;
using TipsDisplay = GameStateManager::TipsDisplay;

// OnBuyCoin_Enter puts this in m_OpenShopMode, and OnShop_Enter casts it back to a
// ShopPopup::StartMode.
constexpr int kShopPagePurchase = static_cast<int>(ShopPopup::StartMode::PURCHASE);
constexpr float kToDoOpenDelaySeconds = 0.1f;

void PlayButtonSe() {
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_003, {.port = Define::Jorvel::Port::SE1});
}

}  // namespace

// ---- What the closing callbacks share

void CitySceneController::ReturnToCityFromMenu() {
  // Cleared before the state ends, so the hub does not slide the overlay in again. OnMap_Enter
  // sets the flag from its own result instead.
  m_AutoShowLayoutInCityMode = false;
  EndState("", StateMode::City);
}

// Back to photo mode when the chest or shop was opened from there, else to the hub.
void CitySceneController::ReturnFromChestOrShop() {
  // Photo mode wins when its number is not negative and no greater than the hub's: 1 against 3, or
  // a tie at 2, goes back to Photogram, while -1, or 4 against 2, goes to the hub. A negative
  // number for the hub also leads to the hub.
  const int photogram = GetLastTransitionNum(StateMode::Photogram, true);
  const int city = GetLastTransitionNum(StateMode::City, true);
  if (photogram >= 0 && city >= photogram) return PassTo(StateMode::Photogram);
  m_AutoShowLayoutInCityMode = false;
  PassTo(StateMode::City);
}

void CitySceneController::SwapPartnerOnMap() {
  // Does nothing in CITY_ID_JORVEL or without a map controller, so the closing callbacks need not
  // check either.
  if (ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL || !m_CityCtrl) return;
  // Partner 12, for example, gives the address Cha_12.
  const AddressableKeyEnum key =
      AddressableKeyHelper::ConvertFromAddress("Cha_" + std::to_string(ThePlayer().mUsePartnerID));
  // The swap runs as the map controller's own task and is not awaited, so the closing callback
  // goes straight on to choose the next state.
  m_CityCtrl->StartTask(m_CityCtrl->SetPartnerAsync(key, true, false));
}

// ---- The states

void CitySceneController::OnHeartShop_Enter() {
  // The hub follows whether or not hearts were bought.
  PopupManager::Instance().ShowHeartPopup(false, Bind(this, [this](bool /*bought*/) { ReturnToCityFromMenu(); }));
  SetStability();
}

// m_OpenShopMode must hold the wanted page before this state begins. The flag is shared because
// two callbacks use it after this method has returned; it is read only at closing, so a tap on the
// icon counts if it came before that.
void CitySceneController::OnShop_Enter() {
  // The player's icon in the shop's header leads on to My room instead.
  const auto toMyRoom = std::make_shared<bool>(false);
  ShopPopup::Show(
      static_cast<ShopPopup::StartMode>(m_OpenShopMode),
      Bind(this,
           [this] {
             if (m_CityCtrl) m_CityCtrl->HideStageRoot();
           }),
      Bind(this, [this, toMyRoom](bool /*bought*/, bool partnerChanged) { OnShopClosed(partnerChanged, *toMyRoom); }),
      [toMyRoom] { *toMyRoom = true; });
  SetStability();
}

// Undoes what the open shop changed, then leaves. The stage root hidden at opening comes back
// first, mode changes are allowed again before either exit asks for one, and My room takes
// precedence over the way back to photo mode or the hub.
void CitySceneController::OnShopClosed(bool partnerChanged, bool toMyRoom) {
  if (m_CityCtrl) m_CityCtrl->RestoreShowStageRoot();
  ClearMapAutoMoves();
  m_CanChangeMode = true;
  if (partnerChanged) SwapPartnerOnMap();
  // No daily sale is left to offer: its banner goes.
  if (!ShopManager::GetDailySaleItem(true)) DeleteDailySaleButtonBanner();
  if (toMyRoom) return ChangeMode(StateMode::MyRoom);
  ReturnFromChestOrShop();
}

void CitySceneController::OnToDo_Enter() {
  using Mode = MissionPopup::Mode;
  // Noted on entry because the popup's result is not used to learn of a partner change: entering
  // with 3 and closing with 5 makes the closing callback swap the partner on the map, while 3 and
  // 3 leaves it alone.
  const int partner = ThePlayer().mUsePartnerID;
  PopupManager::Instance().ShowThen<MissionPopup>(AddressableKeyEnum::MissionPopup, PopupManager::CloseType::Back,
                                                  Bind(this,
                                                       [this](MissionPopup& popup) {
                                                         popup.InitPopup(static_cast<Mode>(m_OpenTodoMode), {});
                                                         // The city is hidden when the popup reports itself
                                                         // open, not when it is requested, so it stays in
                                                         // view until then. The closing callback shows it
                                                         // again.
                                                         popup.OnOpend.Add(this, [this] {
                                                           if (m_CityCtrl) m_CityCtrl->HideStageRoot();
                                                         });
                                                         popup.SetOpenDelay(kToDoOpenDelaySeconds);
                                                       }),
                                                  Bind(this, [this, partner](PopupResult) {
                                                    if (m_CityCtrl) m_CityCtrl->RestoreShowStageRoot();
                                                    if (ThePlayer().mUsePartnerID != partner) SwapPartnerOnMap();
                                                    ReturnToCityFromMenu();
                                                  }));
  SetStability();
}

void CitySceneController::OnMenu_Enter() {
  MenuPopup::Show(Bind(this, [this](MenuPopup::SelectedItem item) { OnMenuChosen(item); }));
  SetStability();
}

// Some items leave for another game state, others for another state of this scene, and AR decides
// between the two once its task has run. A value without a case of its own returns to the hub.
void CitySceneController::OnMenuChosen(MenuPopup::SelectedItem item) {
  using Item = MenuPopup::SelectedItem;
  const auto leaveFor = [this](StateMode next) {
    m_AutoShowLayoutInCityMode = false;
    EndState("", next);
  };
  switch (item) {
    case Item::COLLECTION:
      TransitionOtherGameState(GameStateType::Collection, FadeType::TIPS, TipsDisplay::PuzzleOther);
      return;
    case Item::ITEM: TransitionOtherGameState(GameStateType::Item, FadeType::TIPS, TipsDisplay::PuzzleOther); return;
    case Item::FRIEND:
      // Set before the transition, so that the mode is in place when the friend scene starts.
      FriendSceneController::SetAwakeMode(FriendSceneController::Mode::FriendList, GameStateType::City);
      TransitionOtherGameState(GameStateType::Friend, FadeType::TIPS, TipsDisplay::PuzzleOther);
      return;
    case Item::AR: return OpenArMenu();
    case Item::INFORMATION: return leaveFor(StateMode::Notice);
    case Item::TRANSFER: return leaveFor(StateMode::ShowDialogMigrate);
    case Item::TITLE: return PassTo(StateMode::GotoTitle);
    case Item::ALL_RESOURCE_DL:
      ChooseFullDownload();
      TransitionOtherGameState(GameStateType::Title, FadeType::TIPS, TipsDisplay::PuzzleOther);
      return;
    default: return ReturnToCityFromMenu();
  }
}

// The AR menu needs its own download first; the state stays Menu while its size is asked.
void CitySceneController::OpenArMenu() {
  StartTask([this]() -> Task<> {
    const int64_t size = co_await AddressablePseudo::Instance().GetDownloadSizeAsync({"dl_ar"});
    // Set ahead of the branch, so the way back is recorded whichever way it goes.
    ARMenuScreen::mReturnState() = GameStateType::City;
    // Size 0 means nothing is left to fetch and the AR menu opens directly; any other size goes to
    // the dialog state first.
    if (size != 0) {
      m_AutoShowLayoutInCityMode = false;
      co_return EndState("", StateMode::ShowDialogAugmentedRealityResource);
    }
    TransitionOtherGameState(GameStateType::ARMenu, FadeType::TIPS, TipsDisplay::PuzzleOther);
  });
}

void CitySceneController::OnSouvenirBox_Enter() {
  SouvenirBoxPopup::Show(Bind(this, [this] {
    UpdateSouvenirBoxDisplay();
    ReturnToCityFromMenu();
  }));
  SetStability();
}

// The list's choice may run on after the list has gone: the hub waits for it, however the list went.
Task<> CitySceneController::OnMap_Enter() {
  const auto [key, token] = GetCancellationToken();
  // A second token for the list alone: cancelling it once the popup has gone stops the list's
  // set-up without cancelling this state's own wait.
  const auto [listKey, listToken] = GetCancellationToken();
  const auto choice = std::make_shared<CityListChoice>();
  SetStability();
  co_await WithCancellation(
      token,
      PopupManager::Instance().ShowAndWait<CityListPopup>(
          AddressableKeyEnum::CityListPopup, PopupManager::CloseType::Back,
          Bind(this, [this, choice, listToken](CityListPopup& popup) { WatchCityList(popup, choice, listToken); })));
  CancelAsync(listKey);
  // Passes when both sides agree. With clicked false and result -1, false == false ends the wait
  // at once. After a tap, true == false holds it until the city change has finished; a result of 7
  // then gives true == true.
  co_await WithCancellation(token, WaitUntil([choice] { return choice->clicked == (choice->result != -1); }));
  m_AutoShowLayoutInCityMode = choice->showLayout;
  EndState(key, StateMode::City);
}

void CitySceneController::WatchCityList(CityListPopup& popup, std::shared_ptr<CityListChoice> choice,
                                        CancellationToken listToken) {
  // The list does not start from the special city but from the first one; from any other city it
  // starts at the current one.
  const int begin = ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL ? Define::City::CITY_ID_FIRST
                                                                               : ThePlayer().mCurrentCityID;
  popup.StartTask(popup.InitPopup(
      begin,
      [this](Zone zone, std::function<void(int)> on_ok, std::function<void()> on_cancel) {
        return ShowNextNewCityPopup(zone, std::move(on_ok), std::move(on_cancel));
      },
      listToken));
  // First() lets one choice through, so a second tap cannot start another change while the first
  // still runs.
  m_StateDisp += popup.OnSelectCity().First().Subscribe(this, [this, choice](const std::pair<int, Zone>& chosen) {
    // Set before the task starts: if the list closes while the city is still changing, OnMap_Enter
    // sees the tap and waits.
    choice->clicked = true;
    // Started on the scene and not on the popup, so the change is not tied to the life of the
    // list.
    StartTask([this, choice, chosen]() -> Task<> {
      choice->showLayout = co_await ChangeCityFromList(chosen.first, chosen.second);
      // Written last, since this value releases OnMap_Enter, which then reads showLayout.
      choice->result = chosen.first;
    });
  });
  popup.OnOpend.Add(this, [this] {
    m_CanChangeMode = true;
    if (m_CityCtrl) m_CityCtrl->HideStageRoot();
  });
  m_StateDisp += popup.OnClosing().First().Subscribe(this, [this](PopupBase*) {
    if (m_CityCtrl) m_CityCtrl->RestoreShowStageRoot();
  });
}

// True when the city or zone changed, so that the hub slides the overlay in again.
Task<bool> CitySceneController::ChangeCityFromList(int city, Zone zone) {
  Data::User::Player& player = ThePlayer();
  // City -1 or zone 0 counts as no choice. Both early returns come before a token is taken, so
  // they have none to cancel.
  if (city == -1 || static_cast<int>(zone) == 0) co_return false;
  // The same city in another zone still goes on as a change.
  if (city == player.mCurrentCityID && zone == player.mCurrentTimeZone) co_return false;
  const auto [key, token] = GetCancellationToken();
  if (city == Define::City::CITY_ID_JORVEL) {
    GameStateManager& states = GameStateManager::Instance();
    states.SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, GameStateManager::kFadeSeconds, GameStateManager::Mask::NONE,
                        FadeType::JORVEL, TipsDisplay::PuzzleOther);
    // The screen is covered before the map is replaced, and the look of the fade has to be set
    // before it begins.
    co_await CityJourney::FadeOutAndWait(token);
    const CityJourney::MapLoad loaded =
        co_await CityJourney::LoadCityMapOrGoBack(*this, city, zone, false, std::nullopt, true, true, token);
    if (loaded == CityJourney::MapLoad::WentBack) {
      CancelAsync(key);
      co_return false;
    }
  } else {
    Data::User::CitySaves& cities = *TheSave().mCitys;
    const std::shared_ptr<Data::User::CitySave> save = cities.GetCitySaveData(city);
    // The stay moves to the last unlocked stage of the chosen zone: if that is 14, the stay
    // becomes 14. It is stored and saved before the jump starts.
    save->SetStayOrderStage(zone, save->GetLastUnlockStageOrderId(zone));
    cities.SetCitySave(city, save);
    TheSave().SaveCityData();
    co_await JumpToCityStageAsync(city, 0, zone, token);
  }
  if (m_CityLayout) {
    m_CityLayout->HideArrow();
    // The player is held by reference, so this reads the selected stage as it stands after the
    // jump. The special city keeps its arrow hidden.
    if (city != Define::City::CITY_ID_JORVEL) m_CityLayout->UpdateArrow(player.LastSelectStageOrderID);
  }
  // A newly loaded map starts still and takes taps once it is in its city mode, just as after a
  // jump from a sign.
  if (m_CityCtrl) m_CityCtrl->ChangeMode(CityObject::StateMode::City, true);
  CancelAsync(key);
  co_return true;
}

void CitySceneController::OnMyRoom_Enter() {
  PlayButtonSe();
  // Chosen before the transition. The menu's COLLECTION item goes to the same game state without
  // setting a start mode.
  CollectionScreen::SetStartMode(CollectionScreen::StartMode::MYDATA, false);
  // The room's own state takes over; the city scene ends with the change.
  TransitionOtherGameState(GameStateType::Collection, FadeType::TIPS, TipsDisplay::PuzzleOther);
}

// A stopover that shows nothing itself and passes straight on to the heart shop.
void CitySceneController::OnBuyHeart_Enter() { EndState("", StateMode::HeartShop); }

void CitySceneController::OnBuyCoin_Enter() {
  // Has to come before EndState, because OnShop_Enter reads it to pick the page.
  m_OpenShopMode = kShopPagePurchase;
  EndState("", StateMode::Shop);
  // Incremented before it is read, so the log includes this entry: a stored 4 becomes 5, and 5 is
  // sent.
  const int entries = ++TheSave().mActionLogSaves->mShopEntryNum;
  ActionLogManager::Send_enter({.type = ActionLog::ShopEntrance::CityBuyCoin, .place = 1, .total_count = entries},
                               true);
}

void CitySceneController::OnStarTrunk_Enter() {
  // Serves both chest popups. Stability is set here, at closing, and not right after showing as in
  // the shop and menu states.
  const auto closed = Bind(this, [this] {
    ClearMapAutoMoves();
    SetStability();
    ReturnFromChestOrShop();
  });
  if (ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL) {
    // This popup's callback takes a bool that the way back does not depend on, so it is dropped.
    // The callback is captured by copy because the local is gone by the time the popup closes.
    JorvelStarTrunkEffectPopup::Show([closed](bool /*opened*/) { closed(); });
  } else {
    StarTrunkEffectPopup::Show(closed);
  }
}

}  // namespace jorvel
