// The states that lead from the city back to the title or ask for an update, and the two of the account transfer:
// the one-time guidance to issue a pass code, and the transfer screen of the menu.
#include "game/city/city_constants.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/flow/game_main.h"
#include "game/flow/transfer/migrate_note_popup.h"
#include "game/net/popups/server_state_popups.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;
using CloseType = PopupManager::CloseType;

}  // namespace

void CitySceneController::GoToTitle() {
  TransitionOtherGameState(GameStateManager::GameStateType::Title, GameStateManager::FadeType::TIPS,
                           GameStateManager::TipsDisplay::PuzzleOther);
}

// Anything but a yes, a popup that went another way or never opened included, is a no.
void CitySceneController::OnGotoTitle_Enter() {
  PopupManager::Instance().ShowThen<CommonPopup>(
      AddressableKeyEnum::GotoTitleConfirmPopup, CloseType::Close,
      [](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::OkAndCancel, "",
                        LocalizeManager::GetWording("COMMON_GOTO_TITLE_CONFIRM"));
      },
      Bind(this, [this](PopupResult answer) {
        if (answer == PopupResult::OK) return GoToTitle();
        m_AutoShowLayoutInCityMode = false;
        EndState("", StateMode::City);
      }));
}

// There is no way back into the city: the title follows however the notice went.
void CitySceneController::OnNeedUpdateGoToTitle_Enter() {
  PopupManager::Instance().ShowThen<CommonPopup>(
      AddressableKeyEnum::CommonPopupSS, CloseType::Close,
      [](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::Ok, LocalizeManager::GetWording("COMMON_Update_NeedGotoTitle_Title"),
                        LocalizeManager::GetWording("COMMON_Update_NeedGotoTitle_Desc"));
      },
      Bind(this, [this](PopupResult) { GoToTitle(); }));
}

void CitySceneController::OnMaintenanceGoToTitle_Enter() {
  PopupManager::Instance().ShowThen<MaintenancePopup>(
      AddressableKeyEnum::GotoTitleMaintenancePopup, CloseType::Close,
      [](MaintenancePopup& popup) { popup.InitPopup({}); }, Bind(this, [this](PopupResult) { GoToTitle(); }));
}

Task<> CitySceneController::OnShowAppUpdate_Enter() {
  const auto [key, token] = GetCancellationToken();
  const PopupResult shown = co_await WithCancellation(
      token, PopupManager::Instance().ShowAndWait<AppUpdatePopup>(
                 AddressableKeyEnum::AppUpdatePopup, CloseType::Close, [](AppUpdatePopup& popup) {
                   popup.InitPopup(GameMain::Instance().IsSupportVersion,
                                   [] { GameMain::Instance().RequestAppUpdatePopup = false; });
                 }));
  // One that could not be shown waits for the server's next word on the version, rather than come back at once.
  if (shown == PopupResult::Failed) GameMain::Instance().RequestAppUpdatePopup = false;
  m_AutoShowLayoutInCityMode = false;
  if (m_CityCtrl) m_CityCtrl->CanAutoStalkStagePlan = false;
  CancelAsync(key);
  PassTo(StateMode::City);
}

Task<> CitySceneController::OnShowDialogGuidanceMigrateID_Enter() {
  if (GameMain::Instance().OfflineMode) co_return EndState("", StateMode::City);
  const auto [key, token] = GetCancellationToken();
  const PopupResult answer =
      co_await WithCancellation(token, PopupManager::Instance().ShowAndWait<CommonPopup>(
                                           AddressableKeyEnum::CommonPopupSS, CloseType::Back, [](CommonPopup& popup) {
                                             popup.InitPopup(CommonPopup::ButtonType::OkAndClose, "",
                                                             LocalizeManager::GetWording("MIGRATE_GUIDANCE_BODY"));
                                           }));
  // Offered once, whatever the answer.
  ThePlayer().AlreadyShowGuidanceMigrateIdPopup = true;
  if (answer == PopupResult::OK) {
    // The upload and the code stop at the first failure; only an issued code is announced.
    const bool issued = co_await MigrateNotePopup::GeneratePassCodeCommunicateAsync();
    if (issued) {
      co_await WithCancellation(token, PopupManager::Instance().ShowAndWait<CommonPopup>(
                                           AddressableKeyEnum::MigrateIssueDonePopup, CloseType::Back,
                                           [](CommonPopup& popup) { popup.InitPopup(CommonPopup::ButtonType::Ok); }));
    }
  }
  EndState(key, StateMode::City);
}

// A transfer leads to the title; any other end of the popup, never shown included, leads back.
void CitySceneController::OnShowDialogMigrate_Enter() {
  const auto migrated = std::make_shared<bool>(false);
  PopupManager::Instance().ShowThen<MigrateNotePopup>(
      AddressableKeyEnum::MigratePopup, CloseType::Back,
      Bind(this,
           [this, migrated](MigrateNotePopup& popup) {
             popup.InitPopup(false);
             const Ref<MigrateNotePopup> screen = &popup;
             m_StateDisp += popup.OnMigrate().First().Subscribe(this, [this, migrated, screen] {
               // This device now holds another game: the screen goes with the next move of the popup layer.
               PopupManager::Instance().PreChangeCanvas().First().Subscribe(screen, [screen](const Ref<Transform>&) {
                 if (!screen) return;
                 screen->TweenType = PopupManager::TweenType::Immediate;
                 screen->Close();
               });
               *migrated = true;
               GoToTitle();
             });
             popup.OnClosing().First().Subscribe(this, [this, migrated](const Ref<PopupBase>&) {
               if (!*migrated && m_CityCtrl) m_CityCtrl->RestoreShowStageRoot();
             });
           }),
      Bind(this, [this, migrated](PopupResult) {
        if (!*migrated) EndState("", MenuReturnState());
      }));
}

}  // namespace jorvel
