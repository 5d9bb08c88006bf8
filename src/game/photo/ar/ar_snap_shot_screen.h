// The AR snapshot scene: the camera screen, which waits for the tracking kit and then offers a camera switch and a zoom
// slider, and the edit screen beside it; `ARSnapShotSceneManager` switches between the two.
//
// Where the kit reports that its camera cannot start, as on every machine without one, the camera screen says so.
// Back is taken while the screen waits for the kit as well as once it is ready, so the player is never held there.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class AREditScreen;
class ARSnapShotSceneManager;
class InstantTrackManager;
class Slider;

class ARSnapShotScreen : public Component {
 public:
  enum class Mode { NONE = -1 };
  enum class State { INIT, WAIT_INIT_TRACKING, IDLE, BACK, WAIT };

  void SetState(State state) { mState = state; }
  State CurrentState() const { return mState; }
  bool IsBusy() const { return mState != State::IDLE; }
  Mode CurrentMode() const { return mMode; }

  void OnClick_Back();
  void OnClick_CameraChange();
  void OnClick_ZoomValueChanged(float value);
  void OnApplyAspectChange() {}
  void Activate(bool /*flag*/) {}

  static void Describe(ComponentFields<ARSnapShotScreen>& f);

 private:
  void Start() override;
  Task<> WaitForTracking();
  bool MayLeave() const { return mState == State::IDLE || mState == State::WAIT_INIT_TRACKING; }

  Ref<ARSnapShotSceneManager> mScreenManager;
  Ref<InstantTrackManager> mTrackingManager;
  Ref<Slider> mZoomSlider;
  // Says that the camera cannot start, with a way back.
  Ref<SceneObject> mCameraErrorWindow;
  Mode mMode = Mode::NONE;
  State mState = State::INIT;
};

class ARSnapShotSceneManager : public Component {
 public:
  enum class SCREEN { NONE = -1, SHOT, EDIT };

  void ChangeScreen(SCREEN screen);

  static void Describe(ComponentFields<ARSnapShotSceneManager>& f);

 private:
  void ShowShot() { ChangeScreen(SCREEN::SHOT); }
  void ShowEdit() { ChangeScreen(SCREEN::EDIT); }

  Ref<ARSnapShotScreen> mShotScreen;
  Ref<AREditScreen> mEditScreen;
  SCREEN mCrrentScreen = SCREEN::NONE;
};

}  // namespace jorvel
