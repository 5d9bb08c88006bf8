// The states that make sure the downloaded content is there: the check after start-up, and the one before the AR
// menu. Both hand the download itself to the download game state.
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/city/city_constants.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/flow/download/download_screen.h"
#include "game/flow/download/need_dl_popup.h"
#include "game/flow/game_main.h"
#include "game/net/popups/server_state_popups.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;
using GameStateType = GameStateManager::GameStateType;

// Only the AR check uses these labels: once to measure what is still missing, and once to tell the
// download screen what to fetch.
const std::vector<std::string> kArLabels{"dl_ar"};

}  // namespace

// The check itself runs elsewhere; this state only waits for it to leave Verifying and acts on the
// result. A pass, or a size of zero or less, goes on to the city, so the question comes up only
// when the check did not pass and there is something to fetch. A result other than Passed with a
// size of 0 still ends in the city.
Task<> CitySceneController::OnVerifyResourceDownload_Enter() {
  const auto [key, token] = GetCancellationToken();
  co_await WithCancellation(token,
                            WaitWhile([this] { return m_ActiveVerifyResource == ResourceVerifyMode::Verifying; }));
  if (m_ActiveVerifyResource == ResourceVerifyMode::Passed || m_NeedDownloadResourceSize <= 0) {
    co_return EndState(key, StateMode::City);
  }
  if (GameMain::Instance().OfflineMode) {
    // Offline the way on is the title; the warning in this mode cannot be closed otherwise.
    const PopupResult shown = co_await PopupManager::Instance().ShowAndWait<OfflineWarningPopup>(
        AddressableKeyEnum::OfflineWarningPopup, PopupManager::CloseType::Back,
        [](OfflineWarningPopup& popup) { popup.InitPopup({}, OfflineWarningPopup::MODE::RESOURCE_DL); });
    if (shown == PopupResult::Failed) co_return EndState(key, StateMode::City);
    co_return GoToTitle();
  }
  // The coroutine ends here while the question is still open, so the callback keeps its own copy
  // of the key. Any answer but OK counts as a refusal.
  NeedDLPopup::Show(m_NeedDownloadResourceSize, Bind(this, [this, key](NeedDLPopup::SelectedItem chosen) {
                      if (chosen == NeedDLPopup::SelectedItem::OK) return AcceptResourceDownload(key);
                      DeclineResourceDownload(key);
                    }));
}

// Reached from the first question and from the repeated one. The labels and the state to come back
// to are set before the transition, so that they are in place when the download state begins.
void CitySceneController::AcceptResourceDownload(const std::string& tokenKey) {
  CancelAsync(tokenKey);
  AddressablePseudo& catalog = AddressablePseudo::Instance();
  // Compact mode fetches only the first-download labels; any other mode fetches every label of the
  // catalog.
  const bool compact = Data::UserData::Instance().mPlayer->DLResMode == Define::Jorvel::DownloadResourceMode::Compact;
  DownloadScreen::SetDownloadInfo(compact ? catalog.FirstDownloadLabels() : catalog.GetAllLabels(),
                                  GameStateType::City);
  TransitionOtherGameState(GameStateType::Download, GameStateManager::FadeType::TIPS,
                           GameStateManager::TipsDisplay::PuzzleOther);
}

// Asks again, until the player accepts; a question that cannot be shown leaves the city as it is, to ask at the next
// check, as the offline warning does.
void CitySceneController::DeclineResourceDownload(const std::string& tokenKey) {
  PopupManager::Instance().ShowThen<CommonPopup>(
      AddressableKeyEnum::CommonPopupSS, PopupManager::CloseType::Back,
      [](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::OkAndCancel, "", LocalizeManager::GetWording("RESOURCEDL_ERROR"));
      },
      Bind(this, [this, tokenKey](PopupResult answer) {
        if (answer == PopupResult::OK) return AcceptResourceDownload(tokenKey);
        // A failure has to be told apart from a refusal: taken as one, it would ask again at once
        // with a pop-up that cannot be shown, and so on without end.
        if (answer == PopupResult::Failed) return EndState(tokenKey, StateMode::City);
        DeclineResourceDownload(tokenKey);
      }));
}

// Unlike the check after start-up, this one takes no for an answer: a refusal leads back to the
// menu. With nothing left to fetch, the player goes straight to the AR menu without a question.
Task<> CitySceneController::OnShowDialogAugmentedRealityResource_Enter() {
  const int64_t size = co_await AddressablePseudo::Instance().GetDownloadSizeAsync(kArLabels);
  if (size <= 0) {
    TransitionOtherGameState(GameStateType::ARMenu, GameStateManager::FadeType::TIPS,
                             GameStateManager::TipsDisplay::PuzzleOther);
    co_return;
  }
  NeedDLPopup::Show(size, Bind(this, [this](NeedDLPopup::SelectedItem chosen) {
                      if (chosen != NeedDLPopup::SelectedItem::OK) return PassTo(StateMode::Menu);
                      Data::UserData::Instance().mActionLogSaves->mResourceDLType =
                          Data::User::ActiionLogSaves::ResourceDLType::Other;
                      // The download returns to the AR menu rather than to the city, so an
                      // accepted download still takes the player where they were going.
                      DownloadScreen::SetDownloadInfo(kArLabels, GameStateType::ARMenu);
                      TransitionOtherGameState(GameStateType::Download, GameStateManager::FadeType::TIPS,
                                               GameStateManager::TipsDisplay::PuzzleOther);
                    }));
}

}  // namespace jorvel
