/*
 * Runs two routines side by side: one sizes and downloads the bundles, again after each failure,
 * while the other plays a comic over the wait. They meet through two flags: the finished download
 * raises mFinishKomaRequest to let the comic close, and the closed comic raises mAnimeEnd to let
 * the screen move on. The labels and the next state lie in a game static, so SetDownloadInfo has
 * to be called before the state is entered. The drawn gauge trails the real progress, and both
 * success and failure wait for it.
 */
#include "game/flow/download/download_screen.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/core/define/flags.h"
#include "game/core/define/jorvel.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/download/download_failure.h"
#include "game/flow/download/game_state_download.h"
#include "game/flow/game_main.h"
#include "game/flow/start_up/shared_steps.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/user_data.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

// The gauge runs after the real progress by this much a frame.
constexpr float kGaugeStep = 0.01f;
constexpr float kDesignHeight = 1383;
constexpr int kFirstDownloadStep = 1080;

// The comic: the values of its animator's "State", and its pace.
constexpr int kComicOpen = 1;
constexpr int kComicClosed = 2;
// Waited once before the comic opens and once after it closes, so the screen lasts at least six
// seconds however fast the download is.
constexpr float kCoverSeconds = 3;
constexpr float kPanelSeconds = 10;
constexpr float kTurnSeconds = 1;

struct DownloadInfo {
  std::vector<std::string> mLabels;
  GameStateManager::GameStateType mNextGameState = GameStateManager::GameStateType::City;
  std::vector<int> mGameStateParams;
};

Data::User::ActiionLogSaves& LogSave() { return *Data::UserData::Instance().mActionLogSaves; }

// A current state that is null or of another type makes the cast give null, which counts as not
// idle.
bool IsStateIdle() {
  const Ref<GameState> state = GameStateManager::Instance().GameState;
  const auto* download = dynamic_cast<const GameStateDownload*>(state.get());
  return download && download->CurrentState() == GameStateDownload::State::Idle;
}

// DownloadAsync sets the start time anew on each attempt, so the logged time covers the last one
// alone: 40 seconds that failed and then 25 that worked are logged as 25. The flag limits the
// first-download steps to one sending per player save.
void LogFinish() {
  const int64_t start = LogSave().mResourceDLStartTime;
  const int64_t end = LogSave().mResourceDLFinishTime = DateTimeUtil::NowSeconds();
  ActionLogManager::Send_download_finish({.time = end - start, .start_time = start, .end_time = end}, true);

  BitFlag& flags = Data::UserData::Instance().mPlayer->OtherFlag;
  if (flags.IsOn(Define::OtherFlag::Id::FirstResourceDownloaded)) return;
  ActionLogManager::Send_installs({.step = kFirstDownloadStep}, false);
  ActionLogManager::Send_step_new({.step = kFirstDownloadStep, .stage = {.stage_type = 1, .ev_id = 0}}, true);
  flags.On(Define::OtherFlag::Id::FirstResourceDownloaded);
}

}  // namespace

REGISTER_COMPONENT(DownloadScreen);

void DownloadScreen::Describe(ComponentFields<DownloadScreen>& f) {
  f("mWindow", &DownloadScreen::mWindow);
  f("mGauge", &DownloadScreen::mGauge);
  f("mProgress", &DownloadScreen::mProgress);
  f("mProgressSize", &DownloadScreen::mProgressSize);
  f("mDonwloadAnimation", &DownloadScreen::mDonwloadAnimation);
  f.Handler("OnApplyAspectChange", &DownloadScreen::OnApplyAspectChange);
}

void DownloadScreen::SetDownloadInfo(std::vector<std::string> labels, GameStateManager::GameStateType nextState,
                                     std::vector<int> params) {
  GameStatic<DownloadInfo>() = {std::move(labels), nextState, std::move(params)};
}

// Before the canvas is fitted, which changes it.
void DownloadScreen::Awake() { mWindowBaseHeight = mWindow->sizeDelta().y; }

// Adds to the window what the safe area has beyond the design height: with a base height of 1000,
// a safe area 1483 high gives 1483 - 1383 + 1000 = 1100.
void DownloadScreen::OnApplyAspectChange(Vector2 safeArea) {
  mWindow->SetSizeDelta({safeArea.x, safeArea.y - kDesignHeight + mWindowBaseHeight});
}

void DownloadScreen::Start() {
  mGauge->sceneObject().SetActive(false);
  mProgress->sceneObject().SetActive(false);
  mProgressSize->sceneObject().SetActive(false);
  SoundManager::Instance().PlayBGM(AddressableKeyEnum::JV_BGM_018);
  StartRoutine(KomaWait());
  StartRoutine(Run());
}

Task<> DownloadScreen::Run() {
  while (true) {
    co_await GetDownloadSizeCoroutine();
    SetState(State::START);
    co_await WaitUntil(IsStateIdle);
    SetState(State::DOWNLOADING);
    DownloadAsync();
    // A failure is told only once the gauge has caught up.
    do {
      co_await NextFrame();
      // The loop polls what the download handlers leave in the members. If an attempt fails at 0.4
      // with the gauge at 0.3, about ten more frames pass before the failure is told.
      UpdateProgress();
    } while (mShowProgress < (mError ? mCurProgress : 1));
    if (!mError) break;
    co_await ReportFailure();
    // The next attempt fills only what is left, so the gauge never falls back: after a failure at
    // 0.4, a second attempt that is half done stands at 0.4 + 0.6 * 0.5 = 0.7.
    mBaseProgress = mCurProgress;
  }
  co_await OnFinishDownload();
}

Task<> DownloadScreen::GetDownloadSizeCoroutine() {
  SetState(State::GET_DOWNLOAD_SIZE);
  // A try after a catalog that did not come, or came damaged, must ask for it again: without it every try would fail
  // at once, with no request made.
  co_await RefreshCatalog();
  const Completion<int64_t> size;
  ResManager::Instance().GetDownloadSizeAsync(GameStatic<DownloadInfo>().mLabels, size);
  mDonloadSize = co_await size;
  // Cleared before UpdateProgress, which would otherwise add the last attempt's share to a base
  // that already holds it. A stale mError would end the next wait in Run as a failure.
  mAddresCurProgress = 0;
  mError = false;
  UpdateProgress();
  mGauge->sceneObject().SetActive(true);
  mProgress->sceneObject().SetActive(true);
}

void DownloadScreen::DownloadAsync() {
  ++LogSave().mResourceLoadID;
  LogSave().mResourceDLSize = mDonloadSize;
  LogSave().mResourceDLErrorCount = 0;
  LogSave().mResourceDLStartTime = DateTimeUtil::NowSeconds();
  ActionLogManager::Send_download_start({}, true);

  const auto complete = [this] {
    // Set here too, so that Run can leave its loop even if the last progress report fell short of
    // 1.
    mAddresCurProgress = 1;
    Data::UserData::Instance().mCitys->CanVeiryResourceInInit = false;
  };
  AddressablePseudo& assets = AddressablePseudo::Instance();
  assets.DownloadThreadCount = AddressablePseudo::DEFAULT_DOWNLOAD_THREAD_COUNT;
  assets.DownloadDependenciesAsObservable(GameStatic<DownloadInfo>().mLabels)
      .Subscribe({.progress = Bind(this, [this](float progress) { mAddresCurProgress = progress; }),
                  .failed = Bind(this, [this](const DownloadError&) { mError = true; }),
                  .completed = Bind(this, complete)});
}

void DownloadScreen::UpdateProgress() {
  // Exactly 1 at the end, which a sum of the two shares need not be.
  mCurProgress = std::lerp(mBaseProgress, 1.0f, mAddresCurProgress);
  // Called once a frame during a download, so even one with nothing to fetch needs about a hundred
  // frames to fill the gauge.
  mShowProgress = std::min(mShowProgress + kGaugeStep, mCurProgress);
  mGauge->SetFillAmount(mShowProgress);
  mProgress->SetText(Format("{0:f1}%", mShowProgress * 100));
  const auto shownSize = static_cast<int64_t>(static_cast<float>(mDonloadSize) * mShowProgress);
  mProgressSize->SetText(Format("{0} / {1}", shownSize, mDonloadSize));
}

Task<> DownloadScreen::ReportFailure() {
  // Leaving DOWNLOADING also stops the comic's countdown, so no panel times out while the dialog
  // is open.
  SetState(State::ERROR);
  // The dialog, and with it the next attempt, waits until no download thread of this one is left.
  co_await WaitWhile([] { return AddressablePseudo::Instance().IsExistDownloadThread(); });
  ++LogSave().mResourceDLErrorCount;
  LogSave().mResourceDLStartTime = DateTimeUtil::NowSeconds();
  ActionLogManager::Send_download_error({.progress = mBaseProgress}, true);
  SetState(State::WAIT);
  co_await ShowDownloadFailure();
}

Task<> DownloadScreen::OnFinishDownload() {
  SetState(State::LOAD_REMOTE_DATA);
  // Raised before the master data is loaded, so that the comic can close during the load and not
  // after it.
  mFinishKomaRequest = true;
  LogFinish();
  co_await GameStateManager::Instance().LoadRemoteMasterDatas();
  SetState(State::WAIT);
  co_await WaitUntil([this] { return mAnimeEnd; });

  GameStateManager& states = GameStateManager::Instance();
  states.SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, GameStateManager::kFadeSeconds, GameStateManager::Mask::NONE,
                      GameStateManager::FadeType::TIPS);
  states.SetNextGameState(GameStatic<DownloadInfo>().mNextGameState);
  SetState(State::NEXT);
}

Task<> DownloadScreen::KomaWait() {
  co_await WaitSeconds(kCoverSeconds);
  mDonwloadAnimation->SetInteger("State", kComicOpen);
  while (true) {
    co_await TapOrTimeWait(kPanelSeconds);
    // The request also cuts the wait above short, so the comic closes here without turning another
    // panel.
    if (mFinishKomaRequest) break;
    mDonwloadAnimation->SetTrigger("Next");
    co_await WaitSeconds(kTurnSeconds);
  }
  mDonwloadAnimation->SetInteger("State", kComicClosed);
  co_await WaitSeconds(kCoverSeconds);
  mAnimeEnd = true;
}

// Only time spent downloading counts.
Task<> DownloadScreen::TapOrTimeWait(float seconds) {
  // A release counts only after a press seen during this wait, so a finger that was already down
  // when the panel appeared does not turn it.
  bool pressed = false;
  while (seconds > 0 && !mFinishKomaRequest) {
    pressed |= GameMain::Instance().mTouchDownTrg;
    if (pressed && GameMain::Instance().mTouchUpTrg) co_return;
    co_await NextFrame();
    if (mState == State::DOWNLOADING) seconds -= Time::deltaTime();
  }
}

}  // namespace jorvel
