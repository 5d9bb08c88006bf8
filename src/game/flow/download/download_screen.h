// The screen of the Download state: it fetches the bundles of some labels behind a gauge and a comic, tries again
// after a failure, loads the master data, and goes on to the state that its caller chose.
//
//   DownloadScreen::SetDownloadInfo(labels, GameStateType::City);
//   GameStateManager::Instance().SetNextGameState(GameStateType::Download);
#pragma once

#include "game/flow/game_state_manager.h"

namespace jorvel {

class Animator;
class Text;

class DownloadScreen : public Component {
 public:
  enum class State { INIT, GET_DOWNLOAD_SIZE, START, DOWNLOADING, LOAD_REMOTE_DATA, NEXT, WAIT, ERROR };

  static void SetDownloadInfo(std::vector<std::string> labels, GameStateManager::GameStateType nextState,
                              std::vector<int> params = {});

  void SetState(State state) { mState = state; }
  bool IsBusy() const { return mState != State::INIT; }
  void OnApplyAspectChange(Vector2 safeArea);

  static void Describe(ComponentFields<DownloadScreen>& f);

 private:
  void Awake() override;
  void Start() override;

  Task<> Run();
  Task<> GetDownloadSizeCoroutine();
  void DownloadAsync();
  void UpdateProgress();
  Task<> ReportFailure();
  Task<> OnFinishDownload();

  Task<> KomaWait();
  Task<> TapOrTimeWait(float seconds);

  Ref<Transform> mWindow;
  Ref<Image> mGauge;
  Ref<Text> mProgress;
  Ref<Text> mProgressSize;
  Ref<Animator> mDonwloadAnimation;

  State mState = State::INIT;
  float mWindowBaseHeight = 0;
  // Of this attempt.
  int64_t mDonloadSize = 0;
  float mAddresCurProgress = 0;
  bool mError = false;
  // Shares of the whole: done by earlier attempts, done by now, and drawn.
  float mBaseProgress = 0;
  float mCurProgress = 0;
  float mShowProgress = 0;

  bool mFinishKomaRequest = false;
  bool mAnimeEnd = false;
};

}  // namespace jorvel
