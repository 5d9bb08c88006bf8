/*
 * Drives the camera screen and the switch between it and the edit screen. The start hides the
 * slider and the error window, then runs `WaitForTracking`, which brings the screen to IDLE once
 * the kit is ready. `mState` is shared between that task and the clicks: back sets it to BACK, and
 * the waiting task ends when it sees this.
 */
#include "game/photo/ar/ar_snap_shot_screen.h"

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "engine/ui/widgets/slider.h"
#include "game/core/define/jorvel.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/photo/ar/ar_edit_screen.h"
#include "game/photo/ar/instant_track_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
REGISTER_COMPONENT(ARSnapShotScreen);
REGISTER_COMPONENT(ARSnapShotSceneManager);

void ARSnapShotScreen::Describe(ComponentFields<ARSnapShotScreen>& f) {
  f("mScreenManager", &ARSnapShotScreen::mScreenManager);
  f("mTrackingManager", &ARSnapShotScreen::mTrackingManager);
  f("mZoomSlider", &ARSnapShotScreen::mZoomSlider);
  f("mCameraErrorWindow", &ARSnapShotScreen::mCameraErrorWindow);
  f.Handler("OnClick_Back", &ARSnapShotScreen::OnClick_Back);
  f.Handler("OnClick_CameraChange", &ARSnapShotScreen::OnClick_CameraChange);
  f.Handler("OnClick_ZoomValueChanged", &ARSnapShotScreen::OnClick_ZoomValueChanged);
}

void ARSnapShotScreen::Start() {
  if (mZoomSlider) mZoomSlider->sceneObject().SetActive(false);
  if (mCameraErrorWindow) mCameraErrorWindow->SetActive(false);
  EveryFrameOfWhere(this, [] {
    return GameMain::Instance().BackKeyTrg() && PopupManager::Instance().GetActivePopupCount() == 0;
  }).Subscribe(this, [this] { OnClick_Back(); });
  StartTask(WaitForTracking());
}

// The kit reports from within the game's frames, so the screen looks at what it said after each frame that runs, and
// keeps none busy while it waits: without a camera, for as long as the player stays.
Task<> ARSnapShotScreen::WaitForTracking() {
  mState = State::WAIT_INIT_TRACKING;
  // Without a manager the state stays at waiting, so the camera switch is ignored while back still
  // works.
  if (!mTrackingManager) co_return;
  mTrackingManager->Init();
  // True only until the window is open. Without the `activeSelf` test a lasting error would end
  // the wait below again and again.
  const auto errorUnshown = [this] {
    return mCameraErrorWindow && mTrackingManager->HasCameraError() && !mCameraErrorWindow->activeSelf();
  };
  for (;;) {
    // Tested first after each wait, so a screen that the player has left is not set back to IDLE
    // by a kit that becomes ready late.
    if (mState != State::WAIT_INIT_TRACKING) co_return;
    if (mTrackingManager->IsInitialized()) break;
    if (errorUnshown()) mCameraErrorWindow->SetActive(true);
    co_await WaitUntilTimeless([this, errorUnshown] {
      return mState != State::WAIT_INIT_TRACKING || mTrackingManager->IsInitialized() || errorUnshown();
    });
  }
  if (mCameraErrorWindow) mCameraErrorWindow->SetActive(false);
  if (mZoomSlider) {
    const float maxZoom = mTrackingManager->MaxZoomValue();
    mZoomSlider->SetMaxValue(maxZoom);
    // A maximum of 1 leaves nothing to zoom, so the slider stays hidden; with 4 it shows and runs
    // up to 4.
    mZoomSlider->sceneObject().SetActive(maxZoom > 1);
  }
  mState = State::IDLE;
}

void ARSnapShotScreen::OnClick_Back() {
  if (!MayLeave()) return;
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_004, {.port = Define::Jorvel::Port::AUTO_SE1});
  mState = State::BACK;
  GameStateManager& states = GameStateManager::Instance();
  states.SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, GameStateManager::kFadeSeconds, GameStateManager::Mask::NONE,
                      GameStateManager::FadeType::TIPS, GameStateManager::TipsDisplay::PuzzleOther);
  states.SetNextGameState(GameStateManager::GameStateType::ARMenu, false, true);
}

void ARSnapShotScreen::OnClick_CameraChange() {
  // Busy includes the wait for the kit, so the manager is not asked to switch before it is
  // initialized.
  if (IsBusy() || !mTrackingManager) return;
  mTrackingManager->ChangeCameraPosition();
}

void ARSnapShotScreen::OnClick_ZoomValueChanged(float /*value*/) {
  if (mTrackingManager && mZoomSlider) mTrackingManager->ChangeZoomLevel(mZoomSlider->value());
}

void ARSnapShotSceneManager::Describe(ComponentFields<ARSnapShotSceneManager>& f) {
  f("mShotScreen", &ARSnapShotSceneManager::mShotScreen);
  f("mEditScreen", &ARSnapShotSceneManager::mEditScreen);
  f.Handler("ShowShot", &ARSnapShotSceneManager::ShowShot);
  f.Handler("ShowEdit", &ARSnapShotSceneManager::ShowEdit);
}

void ARSnapShotSceneManager::ChangeScreen(SCREEN screen) {
  // Closes the edit screen by the old value, so this comes before `mCrrentScreen` is overwritten.
  // From EDIT to EDIT it is closed and opened again. The edit screen accepts either call only in
  // its Init and Back states.
  if (mCrrentScreen == SCREEN::EDIT && mEditScreen) mEditScreen->Activate(false, nullptr);
  mCrrentScreen = screen;
  if (screen == SCREEN::EDIT && mEditScreen) mEditScreen->Activate(true, nullptr);
}

}  // namespace jorvel
