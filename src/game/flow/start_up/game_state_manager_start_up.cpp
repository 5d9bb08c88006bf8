// Start-up from the country to the hand-over. It chooses between two roads: a player who is known and has all that the
// game needs is logged in and goes straight on; anyone else goes to the title, which sorts the rest out.
#include "engine/ui/canvas_group.h"
#include "game/actionlog/action_log_manager.h"
#include "game/ads/video_ads_manager.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/collection/collection_screen.h"
#include "game/core/define/flags.h"
#include "game/core/define/jorvel.h"
#include "game/core/time/date_time_util.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/download/download_screen.h"
#include "game/flow/download/need_dl_popup.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/start_up/shared_steps.h"
#include "game/flow/title/server_account_notice.h"
#include "game/flow/title/server_data_notice.h"
#include "game/flow/title/server_database_notices.h"
#include "game/flow/transfer/pending_transfer.h"
#include "game/master/collection/country_datas.h"
#include "game/master/manifests.h"
#include "game/master/master_tables.h"
#include "game/native/qtx_native.h"
#include "game/net/api_request.h"
#include "game/net/connecting_panel.h"
#include "game/net/login_steps.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/social/profile/profile_popups.h"
#include "game/ui/wording/localize_manager.h"
#include "platform/services/reporting.h"

namespace jorvel {
namespace {

using Define::Jorvel::DownloadResourceMode;
using GameStateType = GameStateManager::GameStateType;
using OtherFlag = Define::OtherFlag::Id;

// `ToTitle`: the login gave an account that is not the save's as it last sent it, or changed the save's ids, which the
// title settles or tells of, logging in again.
enum class Login { Failed, NewPlayer, KnownPlayer, ToTitle };

Task<> AskForCountry() {
  PopupManager& popups = PopupManager::Instance();
  // The front canvas is the fallback for when the state canvas cannot be switched to.
  if (!popups.ChangeCanvas(kStateCanvas)) popups.ChangeCanvas(kFrontCanvas);
  const auto store = [](const PlayerCountryPopup::Country& country) {
    // This changes the player in memory; `SettleCountryAndLanguage` saves it once the popup has
    // closed.
    ThePlayer().Country = country.id;
    LogInstallStep(InstallStep::CountryChosen);
  };
  co_await popups.ShowAndWait<PlayerCountryPopup>(AddressableKeyEnum::PlayerCountryPopup,
                                                  PopupManager::CloseType::Close,
                                                  [store](PlayerCountryPopup& popup) { popup.InitPopup(store); });
}

// The versions are only compared with 1 here, since this runs before the login. `HasNewTerms`
// compares them with the settings manifest later, on the way of a known player.
bool SaveNeedsTitle() {
  return UserDataManager::Instance().IsCrush() || HasPendingTransfer() || ThePlayer().mTermsOfServiceVersion < 1 ||
         ThePlayer().mGDPRAdVersion < 1;
}

Task<bool> DownloadNeedsTitle() {
  AddressablePseudo& assets = AddressablePseudo::Instance();
  // Without a chosen mode or an external catalog the size is not asked for, and
  // `AutoTitleResCheck` keeps its old value.
  if (ThePlayer().DLResMode == DownloadResourceMode::Yet || !assets.HasExternalCatalog()) co_return true;
  const int64_t size = co_await assets.GetDownloadSizeAsync(WantedLabels());
  // Stores the result and returns it in one go: 0 bytes clears the flag and lets start-up go on,
  // any positive size sets it and leads to the title.
  co_return ThePlayer().AutoTitleResCheck = size > 0;
}

Task<Login> LogIn() {
  // Both values are read before the request, so that they describe the save as it was before this
  // login.
  const int64_t previousLogin = ThePlayer().LatestLoginTime;
  const bool hasLoggedInBefore = ThePlayer().OtherFlag.IsOn(OtherFlag::FirstLogined);
  const auto answer = co_await ApiRequest::PostLogin({}, {}, /*mute=*/true);
  if (!answer) co_return Login::Failed;
  Jorvel_App_API::NoteComeback(*answer.record, previousLogin);
  if (answer->IsNew) {
    // A save kept for the new account goes to the title, which tells of it.
    co_await Jorvel_App_API::KeepSaveForNewAccount(*answer.record, hasLoggedInBefore);
    // The acknowledgement is sent only after the save has been dealt with. If it fails, the login
    // counts as failed, and the player goes to the title instead of through a second start-up.
    const auto acknowledged = co_await ApiRequest::PutLoginAck();
    co_return acknowledged ? Login::NewPlayer : Login::Failed;
  }
  // Set and saved before the account is judged, so the flag is kept on the way to the title as
  // well.
  ThePlayer().OtherFlag.On(OtherFlag::NormalNoticeMode);
  UserDataManager::Instance().Save();
  if (Jorvel_App_API::StandingOfTheSave() != Jorvel_App_API::AccountStanding::Own || ServerAccountNotice::IsMarked()) {
    co_return Login::ToTitle;
  }
  co_return Login::KnownPlayer;
}

bool HasNewTerms() {
  // Without a settings manifest nothing counts as new. With one, a single outdated version is
  // enough.
  const auto settings = GameMain::Statics().mSettingManifest;
  return settings && (ThePlayer().mTermsOfServiceVersion < settings->terms_of_service_version ||
                      ThePlayer().mGDPRAdVersion < settings->gdpr_ad_version);
}

Wait AssetsIdle() {
  return WaitWhile([] { return AddressablePseudo::Instance().IsBusy(); });
}

Task<bool> HasNewCatalog() {
  co_await AssetsIdle();
  // The flag below is set only when the catalogs are equal; a differing catalog leaves it as it
  // was.
  if (!co_await AddressablePseudo::Instance().EqualsRemoteCatalog()) co_return true;
  ThePlayer().OtherFlag.On(OtherFlag::CompleteDownloadResource);
  co_return false;
}

}  // namespace

void GameStateManager::StartInitialCoroutine(Callback<bool> finished) {
  // A run still under way is stopped first, so that two start-ups never work on the same save and
  // gauge.
  mInitialCoroutine.Stop();
  mInitialCoroutine = StartRoutine(InitialCoroutine(std::move(finished)));
}

Task<> GameStateManager::InitialCoroutine(Callback<bool> finished) {
  co_await Prepare();
  // The save must be loaded before the first look at `ThePlayer()` below.
  co_await WaitUntil([] { return UserDataManager::Instance().IsInitilized; });
  // Has to be read before `SettleCountryAndLanguage`, which fills in a missing country and so
  // hides that this is a first run.
  const bool firstRun = ThePlayer().Country == Data::User::Player::kNoCountry;
  co_await SettleCountryAndLanguage();

  IsInitilized = true;
  ActionLogManager::Instance().SetPlaySessionsTime(false);
  ThePlayer().LatestStartUpTime = static_cast<int64_t>(DateTimeUtil::realtimeSinceStartup());
  Analytics::Current().LogEvent(Analytics::kEventLogin);

  // The check leaves its notice in `GameMain`, for the title to show.
  const bool hasNotice = co_await ApiRequest::VersionCheck() != ApiRequest::VERSIONCHECKRESULT::NONE;
  GameMain::Instance().LastVersionCheckTime = DateTimeUtil::Now();
  // The order matters: the conditions stop at the first true one, so the download size is asked
  // for only when nothing else already calls for the title.
  const bool needsTitle = firstRun || hasNotice || SaveNeedsTitle() || ServerDataNotice::IsMarked() ||
                          ServerAccountNotice::IsMarked() || ServerDatabaseNotices::AnyMarked() ||
                          co_await DownloadNeedsTitle();
  Login login = Login::Failed;
  if (!needsTitle) login = co_await LogIn();
  // The save has been replaced by a fresh one.
  if (login == Login::NewPlayer) co_return StartInitialCoroutine(finished);

  // `login` is still `Failed` when no login was tried, so each way to the title that skips the
  // login also starts offline. A known player stays online even if the next step picks the title.
  GameMain::Instance().OfflineMode = login == Login::Failed || login == Login::ToTitle;
  GameStateType firstState = GameStateType::Title;
  if (login == Login::KnownPlayer) firstState = co_await ChooseFirstStateOnline();
  HandOver(firstState);
  finished(true);
}

Task<> GameStateManager::SettleCountryAndLanguage() {
  LocalizeManager::SetLanguage(QTXNative::getLanguageCode());
  LocalizeManager::LoadWording();
  // The wording has to be there before the country popup can be shown.
  co_await WaitUntil(LocalizeManager::IsLoaded);
  if (ThePlayer().Country == Data::User::Player::kNoCountry) {
    mFirstLoadingGaugeGO->SetActive(false);
    const auto countries = Masters().mPlayerCountryDatas;
    // A code that the table does not place gives `INDEX_OTHER`, and the player is asked. When the
    // table itself is missing, `INDEX_OTHER` is stored without asking.
    ThePlayer().Country =
        countries ? countries->GetIndexFromCountryCode(QTXNative::getCountryCode()) : PlayerCountryDatas::INDEX_OTHER;
    if (countries && ThePlayer().Country == PlayerCountryDatas::INDEX_OTHER) co_await AskForCountry();
  }
  UserDataManager::Instance().Save();
}

Task<GameStateType> GameStateManager::ChooseFirstStateOnline() {
  // Sends what was changed while offline.
  CollectionScreen::Network_PutMeProfile_OnLogIn();
  co_await FetchLoginBonuses();
  // If the refresh fails, the checks for new terms and a new catalog are skipped, and start-up
  // goes on with what is at hand.
  if (co_await ScheduleManager::Instance().Refresh()) {
    // New terms settle the matter alone; the catalogs are then not compared.
    if (HasNewTerms() || co_await HasNewCatalog()) co_return GameStateType::Title;
  }
  // Needed here too, because `HasNewCatalog`, which also waits, is not reached when the refresh
  // fails.
  co_await AssetsIdle();
  if (const int64_t bytes = co_await DownloadSizeOf(WantedLabels()); bytes > 0)
    co_return co_await OfferDownload(WantedLabels(), bytes);

  // The city and the puzzle are entered only after this returns, which it does once every remote
  // table is in place.
  co_await LoadRemoteMasterDatas();
  co_return ThePlayer().OtherFlag.IsOn(OtherFlag::PlayedFirstPuzzle) ? GameStateType::City : GameStateType::Puzzle;
}

Task<GameStateType> GameStateManager::OfferDownload(std::vector<std::string> labels, int64_t bytes) {
  PopupManager::Instance().ChangeCanvas(kFrontCanvas);
  mFirstLoadingGaugeGO->SetActive(false);
  const Completion<NeedDLPopup::SelectedItem> choice;
  NeedDLPopup::Show(bytes, choice);
  // Any answer but OK leads to the title, and no download is set up.
  if (co_await choice != NeedDLPopup::SelectedItem::OK) co_return GameStateType::Title;
  // The second argument names the state that follows the download.
  DownloadScreen::SetDownloadInfo(std::move(labels), GameStateType::Transition);
  co_return GameStateType::Download;
}

void GameStateManager::HandOver(GameStateType firstState) {
  // A hooked state wins over the one that start-up chose, and the fade below follows the winner.
  PrevState = Statics().hookState.value_or(firstState);
  GameMain::Instance().InitSocialPlugin();
  VideoAdsManager::Instance().UpdateConfigure();
  IsFadeout = IsFadeFinished = true;
  // The title gets a black cover at once, in 0 seconds. The download gets no fade here, and any
  // other state gets the one with the tips.
  if (PrevState == GameStateType::Title) {
    SetFadeParam(Color::Black());
    FadeOut(Color::Black(), 0);
  } else if (PrevState != GameStateType::Download) {
    SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, kFadeSeconds, Mask::NONE, FadeType::TIPS);
    FadeOut();
  }
  // Runs on its own: `HandOver` returns without waiting for it, so `finished` can be called while
  // the gauge is still fading.
  StartRoutine([this]() -> Task<> {
    co_await mFirstLoadingGaugeGO->GetComponent<CanvasGroup>()->TweenFade(0, kFadeSeconds);
    mFirstLoadingGaugeGO->SetActive(false);
    ApiRequest::ConnectingPanel()->EnableShow();
  });
}

}  // namespace jorvel
