/*
 * Fills the title's texts, keeps the support id's line in step with the player's data, and passes
 * taps on to `GameStateTitle`. Play goes straight to the state, while the other buttons hand it an
 * action through `AfterConsent`, and the state decides what becomes of it. The transfer and AR
 * actions run on as tasks, since they wait for popups or downloads' sizes. `supportIDDisplay` and
 * `mShownSupportID` are shared by all that writes the id's line.
 */
#include "game/flow/title/title_screen.h"

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "engine/scene/updates.h"
#include "engine/text/unicode.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/core/define/jorvel.h"
#include "game/core/define/jorvel_texts.h"
#include "game/flow/download/download_screen.h"
#include "game/flow/download/need_dl_popup.h"
#include "game/flow/game_main.h"
#include "game/flow/menus/menu_option_popup.h"
#include "game/flow/start_up/shared_steps.h"
#include "game/flow/title/game_state_title.h"
#include "game/flow/transfer/migrate_note_popup.h"
#include "game/flow/web/web_view.h"
#include "game/native/qtx_native.h"
#include "game/net/popups/server_state_popups.h"
#include "game/photo/ar/ar_menu_screen.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/ui/wording/localize_manager.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using GameStateType = GameStateManager::GameStateType;

// Each caller tests the result before use, because a popup's callback may come when the current
// state is no longer the title.
Ref<GameStateTitle> TitleState() { return GameStateManager::Instance().GameState.As<GameStateTitle>(); }

// The title then presses play by itself, and its download check does the rest.
void AskForEveryResource() {
  // All four values are set before the save and the wake, so that the title finds them in place
  // when its updates run again. If the title is gone by then, they are still set and saved, and
  // only the wake is left out.
  Data::UserData::Instance().mCitys->CanVeiryResourceInInit = true;
  ThePlayer().DLResMode = Define::Jorvel::DownloadResourceMode::Full;
  ThePlayer().OtherFlag.On(Define::OtherFlag::Id::VerifyDownloadResource);
  ThePlayer().AutoTitleResCheck = true;
  Data::UserData::Instance().SavePlayerData();
  if (const Ref<GameStateTitle> title = TitleState()) WakeUpdates(*title);
}

}  // namespace

REGISTER_COMPONENT(TitleScreen);

// The quoted names are separate from the C++ identifiers: renaming a member here does not rename
// the key under which it is bound.
void TitleScreen::Describe(ComponentFields<TitleScreen>& f) {
  f("versionText", &TitleScreen::versionText);
  f("supportIDText", &TitleScreen::supportIDText);
  f("mTitleText", &TitleScreen::mTitleText);
  f("ARButton", &TitleScreen::ARButton);
  f.Handler("OnClick_Play", &TitleScreen::OnClick_Play);
  f.Handler("OnClick_Help", &TitleScreen::OnClick_Help);
  f.Handler("OnClick_Option", &TitleScreen::OnClick_Option);
  f.Handler("OnClick_Migrate", &TitleScreen::OnClick_Migrate);
  f.Handler("OnClickARButton", &TitleScreen::OnClickARButton);
  f.Handler("OnClickInfoButton", &TitleScreen::OnClickInfoButton);
  f.Handler("OnClickOtherAppButton", &TitleScreen::OnClickOtherAppButton);
}

void TitleScreen::Start() {
  versionText->SetText(" ver " + QTXNative::getBundleVersion());
  // Until the login gives the id the line stays empty: the country alone would read as nothing.
  if (!supportIDDisplay) supportIDText->SetText("");
  ARButton->SetActive(false);
  // Also starts the wait, so an id that comes after `Start` still reaches the line.
  ShowSupportIDOnceKnown();
}

void TitleScreen::Localise(const std::string& titleWording, bool force) {
  mTitleText->SetWording(titleWording);
  // `SetSupportID` returns at once while this flag is set, so without the reset the line would
  // keep the wording of the former language.
  if (force) supportIDDisplay = false;
  ShowSupportIDOnceKnown();
}

// The login gives the id, and may give another later: the line waits for each without looking in each frame.
void TitleScreen::ShowSupportIDOnceKnown() {
  SetSupportID();
  // `Start`, `Localise` and a transfer all come through here; the former routine is stopped first
  // so that a single loop watches the id.
  mSupportIDWait.Stop();
  mSupportIDWait = StartRoutine([this]() -> Task<> {
    for (;;) {
      // With "A" on the line and a login that gives "B", the wait ends, the line is rewritten and
      // `mShownSupportID` becomes "B", so the next round sleeps until the id differs from "B". An
      // id that turns empty does not end the wait, and the old line stays. The disposal test comes
      // first, so the player is not asked for once the user data is gone.
      co_await WaitUntilTimeless([this] {
        return !Data::UserData::IsDisposed() && !ThePlayer().SupportID.empty() &&
               ThePlayer().SupportID != mShownSupportID;
      });
      // Without this `SetSupportID` would return early and leave `mShownSupportID` as it was, and
      // the wait above would be fulfilled again at once, round after round.
      supportIDDisplay = false;
      SetSupportID();
    }
  });
}

void TitleScreen::TakeTaps(bool takes) { GetComponent<CanvasGroup>()->SetBlocksRaycasts(takes); }

void TitleScreen::SetSupportID() {
  // Leaves both the flag and the shown id untouched when there is nothing to write, so a later
  // call can still do it.
  if (Data::UserData::IsDisposed() || supportIDDisplay || ThePlayer().SupportID.empty()) return;
  const std::string country = ThePlayer().CountryCode();
  // With the wording "ID", the id "123" and the country "JP" the line reads "ID：123 : JP", or "ID
  // - 123 : JP" when `IsReview` is set. A country of nothing but blanks adds no suffix; trimming
  // serves that test alone, and the country is shown as it came.
  supportIDText->SetText(LocalizeManager::GetWording("COMMON_SUPPORTID") +
                         (GameMain::Statics().IsReview ? " - " : "：") + ThePlayer().SupportID +
                         (Unicode::Trim(country).empty() ? "" : " : " + country));
  supportIDDisplay = true;
  mShownSupportID = ThePlayer().SupportID;
}

void TitleScreen::AfterConsent(Callback<> action) {
  // Outside the title state the action is dropped without being run.
  if (const Ref<GameStateTitle> title = TitleState()) title->OnClick_AnyButton(std::move(action));
}

void TitleScreen::OnClick_Play() {
  if (const Ref<GameStateTitle> title = TitleState()) title->OnClick_TitlePlay();
}

void TitleScreen::OnClick_Help() {
  AfterConsent([] { WebViewDialog::Show(Define::Jorvel::HelpURL(), LocalizeManager::GetWording("COMMON_HELP")); });
}

void TitleScreen::OnClick_Option() {
  AfterConsent([] {
    MenuOptionPopup::Show([](MenuOptionPopup::SelectedItem item) {
      // Only this choice needs anything from the title; the others pass through here without
      // effect.
      if (item == MenuOptionPopup::SelectedItem::ALL_RESOURCE_DL) AskForEveryResource();
    });
  });
}

void TitleScreen::OnClickInfoButton() {
  AfterConsent([] { PopupManager::Instance().Show(Key::CommonPopup, PopupManager::CloseType::Close); });
}

void TitleScreen::OnClickOtherAppButton() {
  AfterConsent([] { OpenInBrowser(Settings::Current().Resolve(Settings::Current().links.otherApps)); });
}

void TitleScreen::OnClick_Migrate() {
  AfterConsent(Bind(this, [this] { StartTask(ShowTransfer()); }));
}

// `migrated` lives in the coroutine's frame, which lasts across the wait, so the handler below may
// write to it by reference while the popup is open.
Task<> TitleScreen::ShowTransfer() {
  bool migrated = false;
  Subscriptions whileOpen;
  co_await PopupManager::Instance().ShowAndWait<MigrateNotePopup>(Key::MigratePopup, PopupManager::CloseType::Back,
                                                                  Bind(this, [&](MigrateNotePopup& popup) {
                                                                    popup.InitPopup(true);
                                                                    whileOpen += popup.OnMigrate().Subscribe(this, [&] {
                                                                      migrated = true;
                                                                      // The line is rewritten as soon as the transfer is
                                                                      // done, with the popup still up. Clearing the flag
                                                                      // forces this even if the id is the same as before.
                                                                      supportIDDisplay = false;
                                                                      ShowSupportIDOnceKnown();
                                                                    });
                                                                  }));
  // Runs only after the popup has closed, and only if a transfer took place; a player who merely
  // looked and went back keeps whatever other popups are open.
  if (migrated) PopupManager::Instance().DeleteAll();
}

void TitleScreen::OnClickARButton() {
  AfterConsent(Bind(this, [this] { StartTask(EnterAR()); }));
}

Task<> TitleScreen::EnterAR() {
  const std::vector<std::string> labels{"dl_ar"};
  // Comes before the size is asked for, so that the size is reckoned with the catalog already
  // refreshed.
  co_await RefreshCatalog();
  // Set ahead of the branches because both ways into AR, direct and by way of the download, need
  // it. It stays set if the player then declines.
  ARMenuScreen::mReturnState() = GameStateType::Title;
  const int64_t bytes = co_await DownloadSizeOf(labels);
  // Nothing left to fetch: 0 bytes goes straight to AR, without the offline check or the question.
  // With 5000 bytes missing, the code goes on to both.
  if (bytes <= 0) {
    GameStateManager& states = GameStateManager::Instance();
    states.SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, GameStateManager::kFadeSeconds, GameStateManager::Mask::NONE,
                        GameStateManager::FadeType::TIPS, GameStateManager::TipsDisplay::PuzzleOther);
    co_return states.SetNextGameState(GameStateType::ARMenu, false, true);
  }
  // Asked only when something must be downloaded, so a player who is offline but has the data
  // still gets in.
  if (OfflineWarningPopup::ShowIfOffline(OfflineWarningPopup::MODE::RESOURCE_DL)) co_return;

  const Completion<NeedDLPopup::SelectedItem> choice;
  NeedDLPopup::Show(bytes, choice);
  // Any answer but OK ends the task with the title still up and no download set.
  if (co_await choice != NeedDLPopup::SelectedItem::OK) co_return;
  Data::UserData::Instance().mActionLogSaves->mResourceDLType = Data::User::ActiionLogSaves::ResourceDLType::Other;
  // The labels and the state to follow are handed over before the change of state, so the download
  // screen has them when it starts.
  DownloadScreen::SetDownloadInfo(labels, GameStateType::ARMenu);
  GameStateManager::Instance().SetNextGameState(GameStateType::Download);
}

}  // namespace jorvel
