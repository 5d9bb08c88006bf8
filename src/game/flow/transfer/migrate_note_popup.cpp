/*
 * Runs both ends of a move: it uploads the save and has a pass code issued for it, or leads
 * through the confirmation and the web notes to the entry of a code. Both errands pass through
 * `RunOnline`, which keeps the state away from Idle until they end, and the screen's three buttons
 * do nothing in any other state. The pass code stored with the player decides which page is shown,
 * so the page is chosen anew after an attempt to issue one.
 */
#include "game/flow/transfer/migrate_note_popup.h"

#include "engine/prefab/fields.h"
#include "engine/text/unicode.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/core/define/jorvel_settings.h"
#include "game/flow/game_main.h"
#include "game/flow/transfer/migrate_input_popup.h"
#include "game/flow/web/web_view.h"
#include "game/native/qtx_native.h"
#include "game/net/api_request.h"
#include "game/net/popups/server_state_popups.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

// `type_identity_t` keeps `init` out of template deduction: the caller names the popup, and a
// lambda converts to the callback.
template <class Popup>
Task<PopupResult> ShowOver(Key key, std::type_identity_t<Callback<Popup&>> init = {}) {
  return PopupManager::Instance().ShowAndWait<Popup>(key, PopupManager::CloseType::Back, std::move(init));
}

// Both strings are taken by value, so that the coroutine owns them for as long as it runs.
Task<> Copy(std::string text, std::string confirmation) {
  QTXNative::setClipboardText(text);
  co_await CommonPopup::Tell(Key::CommonPopupSS, "", confirmation);
}

}  // namespace

REGISTER_COMPONENT(MigrateNotePopup);
REGISTER_COMPONENT(MigrateConfirmPopup);
REGISTER_COMPONENT(MigrateInfo);

void MigrateNotePopup::Describe(ComponentFields<MigrateNotePopup>& f) {
  f.Base<PopupBase>();
  f("mPages", &MigrateNotePopup::mPages).Required();
  f("m_ScrollRect", &MigrateNotePopup::m_ScrollRect).Required();
  f.Handler("OnClickBack", &MigrateNotePopup::OnClickBack);
  f.Handler("OnClickMigrate", &MigrateNotePopup::OnClickMigrate);
  f.Handler("OnClickGeneratePassword", &MigrateNotePopup::OnClickGeneratePassword);
}

void MigrateNotePopup::InitPopup(bool canSucceedAutoClose) {
  if (m_CurrentState != State::None && m_CurrentState != State::Back) return;
  m_CanSucceedAutoClose = canSucceedAutoClose;
  ActivePageLayout();
  m_CurrentState = State::Idle;
}

void MigrateNotePopup::ActivePageLayout() {
  // A code of nothing but spaces counts as none.
  const Mode shown = Unicode::Trim(ThePlayer().MigratePassCode).empty() ? Mode::NewGenerate : Mode::Already;
  for (const auto& [mode, page] : mPages) page->SetActive(mode == shown);
  // The position is set one frame after the page is switched on. `at` throws when a mode has no
  // scroll view, so the prefab has to give one for both.
  StartTask([view = m_ScrollRect.at(shown)]() -> Task<> {
    co_await NextFrame();
    view->SetVerticalNormalizedPosition(1);
  });
}

void MigrateNotePopup::OnClickBack() {
  if (IsBusy()) return;
  SoundManager::Instance().Play(Key::JV_SE_004, {.port = SoundManager::Port::SE3, .priority = 10});
  execClose();
}

void MigrateNotePopup::execClose() {
  // Back comes before the listeners are told: they find the screen busy already, `RunOnline` will
  // not set it to Idle again, and `InitPopup` may open it anew.
  m_CurrentState = State::Back;
  m_OnClosing.OnNext(this);
  Close();
}

void MigrateNotePopup::RunOnline(State state, Task<> (MigrateNotePopup::*errand)()) {
  if (IsBusy()) return;
  // Read once, so that the state and the branch taken in the task agree even if the connection
  // changes in between.
  const bool offline = GameMain::Instance().OfflineMode;
  m_CurrentState = offline ? State::Nest : state;
  StartTask([this, offline, errand]() -> Task<> {
    if (offline) {
      co_await ShowOver<OfflineWarningPopup>(Key::OfflineWarningPopup, [](auto& popup) { popup.InitPopup({}); });
    } else {
      co_await (this->*errand)();
    }
    // `MigrateHere` may have closed the screen. Idle in place of Back would wake its buttons, and
    // the next `InitPopup` would take it for open and return.
    if (m_CurrentState != State::Back) m_CurrentState = State::Idle;
  });
}

Task<bool> MigrateNotePopup::GeneratePassCodeCommunicateAsync() {
  // Written before the upload, so that it travels in the backup: the new device compares it with
  // its own system's name to decide whether to show the caution.
  ThePlayer().MigrateOperation = QTXNative::getOSName();
  UserDataManager::Instance().Save();
  // A code for a backup that did not arrive would move an old save.
  const Completion<bool> uploaded;
  // Turns the two callbacks into one awaited result: the first reports success, the second
  // failure.
  UserDataManager::Instance().UploadSave([uploaded] { uploaded.Set(true); }, [uploaded] { uploaded.Set(false); },
                                         /*mute=*/false, /*showConnect=*/true, /*force=*/true);
  if (!co_await uploaded) co_return false;

  const auto issued = co_await ApiRequest::PostTerminalBackupCode();
  if (!issued) co_return false;
  ThePlayer().MigratePassCode = issued->BackupCode;
  // Stored on this device only after the upload, so the backup just sent does not hold the new
  // code.
  Data::UserData::Instance().SavePlayerData();
  co_return true;
}

Task<> MigrateNotePopup::IssuePassCode() {
  const bool issued = co_await GeneratePassCodeCommunicateAsync();
  // Connect covers the requests alone. The messages are shown under Nest, which keeps the buttons
  // just as busy.
  m_CurrentState = State::Nest;
  if (issued) {
    co_await CommonPopup::Tell(Key::MigrateIssueDonePopup, "MIGRATE_ISSUE_DONE_TITLE", "");
  } else {
    co_await CommonPopup::Tell(Key::CommonPopupS, "MIGRATE_ERROR_TITLE", "MIGRATE_ERROR_ISSUE");
  }
  // A first code moves the screen from NewGenerate to Already; after a failure the old code, if
  // there was one, decides as before.
  ActivePageLayout();
}

Task<> MigrateNotePopup::MigrateHere() {
  const PopupResult confirmation = co_await ShowOver<MigrateConfirmPopup>(Key::MigrateNotePopup);
  // Cancel and Failed end the errand. OK shows the notes first, and whatever else comes back goes
  // straight to the entry of the code.
  if (confirmation == PopupResult::Cancel || confirmation == PopupResult::Failed) co_return;
  if (confirmation == PopupResult::OK) {
    co_await ShowOver<WebViewDialog>(Key::FullScreenWebViewPopup, [](WebViewDialog& dialog) {
      dialog.Open(Define::Jorvel::TRANSFER_URL(LocalizeManager::Language()));
    });
  }
  const PopupResult entry =
      co_await ShowOver<MigrateInputPopup>(Key::MigrateInputPopup, Bind(this, [this](auto& popup) {
                                             popup.InitPopup();
                                             // Subscribers hear of the transfer whether or not the
                                             // screen then closes itself.
                                             popup.OnOK.Add(this, [this] { m_OnMigrate.OnNext(); });
                                           }));
  if (entry == PopupResult::OK && m_CanSucceedAutoClose) execClose();
}

void MigrateConfirmPopup::Describe(ComponentFields<MigrateConfirmPopup>& f) {
  f.Base<PopupBase>();
  f.Handler("OnClickSkip", &MigrateConfirmPopup::OnClickSkip);
}

void MigrateConfirmPopup::OnClickSkip() {
  // Ends with `Close` and not `OK`, which is how `MigrateHere` knows to leave out the web page.
  mOnSkip.OnNext();
  Close();
}

void MigrateInfo::Describe(ComponentFields<MigrateInfo>& f) {
  f("m_SupportIdText", &MigrateInfo::m_SupportIdText);
  f("m_PasswordText", &MigrateInfo::m_PasswordText);
  f.Handler("CopySupportId", &MigrateInfo::CopySupportId);
  f.Handler("CopyPassword", &MigrateInfo::CopyPassword);
}

// Both change while they are shown: the code when one is issued, the id after a transfer.
void MigrateInfo::Update() {
  m_SupportIdText->SetText(ThePlayer().SupportID);
  m_PasswordText->SetText(ThePlayer().MigratePassCode);
}

// Copies the label's text, which `Update` refreshes from the player, and not the player's field
// itself.
Task<> MigrateInfo::CopySupportId() { return Copy(m_SupportIdText->text(), "COMMON_ID_COPIED2"); }

Task<> MigrateInfo::CopyPassword() { return Copy(m_PasswordText->text(), "MIGRATE_PASSWORD_COPIED"); }

}  // namespace jorvel
