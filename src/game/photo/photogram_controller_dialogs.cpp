// The coordinator's dialogs: the first-time tutorial in Focus, the album popups after a stored photograph, and the
// confirmation before a photograph is thrown away.

#include "engine/async/timeless_wait.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/actionlog/action_log_manager.h"
#include "game/actionlog/records/social_records.h"
#include "game/collection/collection_screen.h"
#include "game/flow/game_main.h"
#include "game/photo/photo_mode_log.h"
#include "game/photo/photogram_controller.h"
#include "game/photo/photograph_manager.h"
#include "game/photo/popups/expansion_album_popup.h"
#include "game/photo/views/photogram_select_frame.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/the_save.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {

namespace {

constexpr int kFirstTutorialSteps = 3;

}  // namespace

// ---- The first-time tutorial

Task<> PhotogramController::RunFirstTutorialIfDue() {
  // The gate stays shut while the tutorial waits on the player, so ChangeMode is refused until the
  // last line of this method opens it again. That line is also reached when no tutorial is due.
  SetCanChangeMode(false);
  Data::User::Player& player = ThePlayer();
  // The tutorial runs when the photo mode flag is on but the city save does not yet count photo
  // mode as opened. This method only reads that mark and does not set it.
  if (player.OtherFlag.IsOn(Define::OtherFlag::Id::OpenPhotoMode) && !TheSave().mCitys->OpenedPhotoMode) {
    m_IsOpeningDialog = true;
    // The waits below hang on this named token, so cancelling the key from elsewhere breaks off
    // the tutorial at the step it has reached.
    const CancellationToken token = GetCancellationToken(std::string(FOCUS_CT_KEY), true);
    for (int step = 1; step <= kFirstTutorialSteps; ++step) {
      // The map completes the observer once the player has read the step.
      const auto read = std::make_shared<bool>(false);
      // Each step gets a fresh flag, so completing step 1 a second time cannot pass step 2.
      // Without a listener that completes the observer, the wait below lasts until the token is
      // cancelled.
      m_OnStepFirstTutorial.OnNext(
          {step, Observer<Unit>{
                     .onNext = {}, .onCompleted = [read] { *read = true; }, .subscription = Subscription::Begin()}});
      co_await WithCancellation(token, WaitUntilTimeless([read] { return *read; }));
    }
    using Renounce = Define::RenounceFlag::Id;
    // The log entry goes out only for a player who has cleared stage 6, and setting the End flag
    // right after it keeps a later run from sending it again.
    if (!player.RenounceFlag.IsOn(Renounce::Stage_6_PhotoTutorial_End) &&
        player.RenounceFlag.IsOn(Renounce::Stage_6_Cleared)) {
      ActionLogManager::Send_step_6({.step = 3}, true);
      player.RenounceFlag.On(Renounce::Stage_6_PhotoTutorial_End);
    }
    m_OnStepFirstTutorial.OnCompleted();
    m_IsOpeningDialog = false;
  }
  CancelAsync(std::string(FOCUS_CT_KEY));
  SetCanChangeMode(true);
}

// ---- After a stored photograph

void PhotogramController::TransitionStoredOrDelete() {
  // Compares the stored manual photographs with the present limit and with the highest limit that
  // expansion can reach. With a limit of 20 and a highest limit of 30, 19 photographs lead back to
  // Focus, while 20 open the popup that offers expansion. Once the limit itself is 30, a full
  // album gets the plain popup.
  const Data::User::PhotographSave& album = *TheSave().mPhotograph;
  if (PhotographManager::Instance().Count(PhotographManager::PhotographType::Manual) <
      album.MaxManualPhotographCount()) {
    ChangeMode(StateMode::Focus);
    return;
  }
  ShowAlbumPopup(album.MaxManualPhotographCount() < album.MaxStepManualPhotographCount());
}

void PhotogramController::ShowAlbumPopup(bool canExpand) {
  using GameStateType = GameStateManager::GameStateType;
  // One answer, however the popup goes: one that never showed, or went without a choice, leads back to the city, as
  // its Cancel does, and the camera button offers the album again from there.
  const auto answered = std::make_shared<bool>(false);
  const auto exitTo = [this, answered](GameStateType to) {
    // The first caller finds false and goes on; later ones return here. The popup's end also calls
    // this with City, which must not override a choice already made.
    if (std::exchange(*answered, true)) return;
    if (to == GameStateType::Collection) {
      // Set before the exit event, so that the album is already chosen as the start page when a
      // listener reacts to it.
      CollectionScreen::SetStartMode(CollectionScreen::StartMode::ALBUM_MANUAL, true);
    }
    if (m_OnExitPhotogram) m_OnExitPhotogram->OnNext(to);
  };
  const auto prepare = [this](PopupBase& popup) {
    SetOnPopupDialog(true);
    if (const Ref<Canvas> canvas = popup.GetComponent<Canvas>()) {
      canvas->SetOverrideSorting(true);
      canvas->SetSortingOrder(kAlbumPopupOrder);
    }
  };
  // The key and the branch in the callback below both follow canExpand and must stay in step,
  // because the callback looks for the component of the matching popup.
  const AddressableKeyEnum key =
      canExpand ? AddressableKeyEnum::ExpansionAlbumPopup : AddressableKeyEnum::ConfirmFullAlbumPopup;
  PopupManager::Instance().ShowThen<PopupBase>(
      key, PopupManager::CloseType::Close,
      Bind(this,
           [this, canExpand, exitTo, answered, prepare](PopupBase& shown) {
             if (canExpand) {
               const Ref<ExpansionAlbumPopup> popup = shown.GetComponent<ExpansionAlbumPopup>();
               // Without the expected component there is nothing to wire up, so this counts as an
               // answer of City, and the exit that follows the popup's end is then ignored.
               if (!popup) return exitTo(GameStateType::City);
               prepare(*popup);
               popup->InitPopup();
               // The popup is kept for its next use, and its streams with it: this use's end ends them.
               Subscriptions* bag = &StateDisposable();
               *bag += popup->OnClickGotoAlbum().Subscribe(this, [exitTo] { exitTo(GameStateType::Collection); });
               // The album grew: the next shot.
               *bag += popup->OnClickExpansionAlbum().Subscribe(this, [this, answered] {
                 // Staying in photo mode is an answer too. It sets the shared flag directly
                 // instead of calling exitTo, so the popup's end no longer sends the player to the
                 // city.
                 if (!std::exchange(*answered, true)) ChangeMode(StateMode::Focus);
               });
               popup->OnCancel.Add(this, [exitTo] { exitTo(GameStateType::City); });
               return;
             }
             const Ref<ConfirmFullAlbumPopup> popup = shown.GetComponent<ConfirmFullAlbumPopup>();
             if (!popup) return exitTo(GameStateType::City);
             prepare(*popup);
             popup->InitPopup();
             popup->OnOK.Add(this, [exitTo] { exitTo(GameStateType::Collection); });
             popup->OnCancel.Add(this, [exitTo] { exitTo(GameStateType::City); });
           }),
      Bind(this, [this, exitTo](PopupResult) {
        // The views leave their dialog state before any exit is published. This runs however the
        // popup ended, and the exit has an effect only if no choice came first.
        SetOnPopupDialog(false);
        exitTo(GameStateType::City);
      }));
}

// The popup has a single button and its result is ignored: any end of it clears the dialog state
// and asks for Focus.
void PhotogramController::ReportStoreFailure() {
  SetOnPopupDialog(true);
  PopupManager::Instance().ShowThen<CommonPopup>(
      AddressableKeyEnum::CommonPopupSS, PopupManager::CloseType::Back,
      [](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::Ok, LocalizeManager::GetWording("COMMON_CONFIRM"),
                        LocalizeManager::GetWording("COMMON_PHOTO_STORE_FAILED_BODY"));
      },
      Bind(this, [this](PopupResult) {
        SetOnPopupDialog(false);
        ChangeMode(StateMode::Focus);
      }));
}

// ---- Throwing a photograph away

void PhotogramController::WatchBackKeyInSelectFrame() {
  // Once the frame takes the back key, the footer takes taps too.
  const auto footerWaits = [this] { return CanBackKeyTrg && m_FooterGroup && !m_FooterGroup->blocksRaycasts(); };
  // The condition fails again as soon as the footer group blocks raycasts, so the handler rests
  // until the footer lets taps through once more. Both watches belong to the present mode and end
  // with it.
  StateDisposable() += EveryFrameOfWhere(this, footerWaits).Subscribe(this, [this] { SetFooterRaycast(true); });
  const auto backKey = [this] {
    const bool selectFrameIdle = !m_SelectFrame || !m_SelectFrame->IsBusy();
    // A back key pressed while any popup is open belongs to that popup, and one pressed while the
    // coordinator or the frame selection is busy is dropped, since the mode could not change then.
    return GameMain::Instance().BackKeyTrg() && !IsBusy() && CanBackKeyTrg && selectFrameIdle &&
           PopupManager::Instance().GetActivePopupCount() == 0;
  };
  StateDisposable() += EveryFrameOfWhere(this, backKey).Subscribe(this, [this] { ShowGotoFocusInSelectFrameDialog(); });
}

// Returns whether the question was asked, not how the player answered it. With another popup open
// nothing is shown and the result is false.
bool PhotogramController::ShowGotoFocusInSelectFrameDialog() {
  PopupManager& popups = PopupManager::Instance();
  if (popups.GetActivePopupCount() > 0) return false;
  popups.Show<CommonPopup>(
      AddressableKeyEnum::CommonPopupSS, PopupManager::CloseType::Back, Bind(this, [this](CommonPopup& popup) {
        // Moves popups to the front canvas for this question; the OnClose handler below undoes it,
        // so the two calls must stay paired.
        PopupManager::Instance().ChangeCanvas("FrontCanvas", PopupManager::kFrontmost);
        popup.InitPopup(CommonPopup::ButtonType::OkAndCancel, LocalizeManager::GetWording("COMMON_CONFIRM"),
                        LocalizeManager::GetWording("COMMON_CONFIRM_PHOTO_DELETE_BODY"));
        const auto answered = std::make_shared<bool>(false);
        popup.OnOK.Add(this, [this, answered] {
          // Guards against a second OK, which would log the discard twice and ask for Focus again.
          // Cancel gets no handler here, so the picture and the mode stay as they are.
          if (std::exchange(*answered, true)) return;
          const Data::User::Player& player = ThePlayer();
          // The log is sent before the mode changes, while the current photograph's data is still
          // at hand; without such data the frame id is 0.
          SendPhotoModeLog(PhotoModeSaveType::Discard,
                           player.mCurrentPhotoTransform ? player.mCurrentPhotoTransform->FrameID : 0);
          ChangeMode(StateMode::Focus);
        });
        const auto closed = std::make_shared<bool>(false);
        popup.OnClose.Add(this, [closed] {
          // Goes back to the former canvas once only, even if OnClose is raised again, so that a
          // second call cannot undo somebody else's canvas change.
          if (!std::exchange(*closed, true)) PopupManager::Instance().ChangeLastCanvas();
        });
      }));
  return true;
}

}  // namespace jorvel
