// After the play tap and the wizard: whether anything must be downloaded before the game goes on.

#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/button.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/core/define/flags.h"
#include "game/core/variables/variables.h"
#include "game/flow/download/download_screen.h"
#include "game/flow/download/need_dl_popup.h"
#include "game/flow/game_main.h"
#include "game/flow/start_up/shared_steps.h"
#include "game/flow/title/game_state_title.h"
#include "game/net/popups/server_state_popups.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/ui/popups/common_popup.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using GameStateType = GameStateManager::GameStateType;
using Outcome = std::optional<GameStateType>;
using Define::Jorvel::DownloadResourceMode;

// Title goes straight to Leave, which then writes no mode; an empty answer would make
// OnWizardDecided call ReturnToTitle.
Task<Outcome> WarnOffline() {
  co_await PopupManager::Instance().ShowAndWait<OfflineWarningPopup>(
      Key::OfflineWarningPopup, PopupManager::CloseType::Back,
      [](auto& popup) { popup.InitPopup({}, OfflineWarningPopup::MODE::RESOURCE_DL); });
  co_return GameStateType::Title;
}

Task<Outcome> ChooseFirstDownload() {
  const AddressablePseudo& assets = AddressablePseudo::Instance();
  const int64_t compactSize = co_await DownloadSizeOf(assets.FirstDownloadLabels());
  const int64_t fullSize = co_await DownloadSizeOf(assets.GetAllLabels());
  // Read after both sizes have been awaited, so that a change to offline during those waits still
  // counts.
  if (GameMain::Instance().OfflineMode) co_return co_await WarnOffline();

  // Shared by this coroutine and both buttons' listeners. It stays Yet if the popup closes without
  // a choice, and that counts as declining.
  const auto chosen = std::make_shared<DownloadResourceMode>(DownloadResourceMode::Yet);
  const auto init = [=](PopupBase& popup) {
    const Ref<Variables> parts = popup.GetComponent<Variables>();
    // The name picks the parts: "Fast" fills the text TextFastSize and wires the button
    // ButtonFast, which writes Compact.
    const auto offer = [&](const std::string& name, int64_t bytes, DownloadResourceMode mode) {
      parts->Get<Text>("Text" + name + "Size")->SetText(DownloadSizeText(bytes));
      Listeners<>& onClick = parts->Get<Button>("Button" + name)->onClick;
      onClick.Clear();
      // The listener outlives this lambda, so it holds copies of the pointer and the mode.
      onClick.Add(popup, [chosen, mode, &popup] {
        *chosen = mode;
        popup.Close();
      });
    };
    offer("Fast", compactSize, DownloadResourceMode::Compact);
    offer("All", fullSize, DownloadResourceMode::Full);
  };
  co_await PopupManager::Instance().ShowAndWait(Key::FirstDLPopup, PopupManager::CloseType::Back, init);
  if (*chosen == DownloadResourceMode::Yet) co_return std::nullopt;
  ChooseDownloadMode(*chosen);
  co_return GameStateType::Download;
}

Task<Outcome> OfferMissingDownload(int64_t bytes) {
  if (GameMain::Instance().OfflineMode) co_return co_await WarnOffline();
  const Completion<NeedDLPopup::SelectedItem> choice;
  NeedDLPopup::Show(bytes, choice);
  // Any answer but OK counts as declining.
  if (co_await choice != NeedDLPopup::SelectedItem::OK) co_return std::nullopt;
  DownloadScreen::SetDownloadInfo(WantedLabels(), GameStateType::Transition);
  co_return GameStateType::Download;
}

}  // namespace

// Refreshes the catalog before anything is measured, then takes the first case that fits: no
// download mode chosen yet, something missing, or nothing to fetch. Only the last goes straight to
// Transition.
Task<Outcome> GameStateTitle::CheckDownloadCoroutine() {
  co_await RefreshCatalog();
  if (ThePlayer().DLResMode == DownloadResourceMode::Yet) co_return co_await ChooseFirstDownload();

  const int64_t bytes = co_await DownloadSizeOf(WantedLabels());
  if (bytes > 0) co_return co_await OfferMissingDownload(bytes);

  // Nothing left to fetch by a current catalog is as good as a download that has just ended.
  constexpr auto kComplete = Define::OtherFlag::Id::CompleteDownloadResource;
  // A size below zero gets this far too, but only an exact 0 with a current catalog sets the flag.
  // At -1, a player whose flag was set earlier goes on, and one without it gets the error.
  if (bytes == 0 && AddressablePseudo::Instance().HasCurrentCatalog()) ThePlayer().OtherFlag.On(kComplete);
  if (!ThePlayer().OtherFlag.IsOn(kComplete)) {
    co_await CommonPopup::Tell(Key::CommonPopupSS, "", "RESOURCEDL_ERROR");
    co_return GameStateType::Title;
  }
  // Awaited before the answer, so the title is not left for Transition until this load has ended.
  co_await GameStateManager::Instance().LoadRemoteMasterDatas();
  co_return GameStateType::Transition;
}

}  // namespace jorvel
