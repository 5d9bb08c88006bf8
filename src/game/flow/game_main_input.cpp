// The one place where the game reads the first finger and the back key.
#include "engine/input/input.h"
#include "engine/scene/updates.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/story/demo/story_demo_manager.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {
namespace {

constexpr float kReferenceFrameSeconds = 1.0f / 30;
// A finger that moves further than this within one frame is dragging.
constexpr float kDragPixels = 10;

}  // namespace

float GameMain::FrameDeltaMul() { return Time::deltaTime() / kReferenceFrameSeconds; }

// Between the player's moves there is nothing to sample: once a frame without them has cleared what the last one
// left, the input wakes this again (WakeOnInput in Start).
void GameMain::Update() {
  const bool samples = mInputEnable && mTouchDisableTimer == 0;
  mTouchDisableTimer = std::max(mTouchDisableTimer - Time::deltaTime(), 0.0f);

  const Input& input = Input::Get();
  SampleTouch(samples && !input.touches().empty() ? &input.touches().front() : nullptr);
  const bool backKeyWasHeld = std::exchange(BackKeyCnd, samples && input.backKeyHeld());
  mBackKeyTrg = BackKeyCnd && !backKeyWasHeld;
  if (input.touches().empty() && !input.backKeyHeld() && mTouchDisableTimer == 0) RestUpdates(*this);
}

void GameMain::SampleTouch(const Touch* touch) {
  const TouchPhase phase = touch ? touch->phase : TouchPhase::Canceled;
  mTouchPosOld = mTouchPos;
  if (touch) mTouchPos = touch->position;
  mTouchCnd = touch && touch->isDown();
  mTouchDownTrg = phase == TouchPhase::Began;
  mTouchUpTrg = phase == TouchPhase::Ended;
  mTouchDragDeltaPos = phase == TouchPhase::Moved ? mTouchPosOld - mTouchPos : Vector2(0);

  const bool drags = glm::length(mTouchDragDeltaPos) > kDragPixels;
  mTouchWasDrag = phase != TouchPhase::Canceled && (mTouchWasDrag || drags);
  if (drags || !mTouchCnd) {
    mTouchTimeSec = 0;
  } else if (!mTouchDownTrg) {
    mTouchTimeSec += Time::deltaTime();
  }
}

bool GameMain::BackKeyTrg() const {
  // A story covers the screen and its popups, and has the key to itself.
  if (StoryDemoManager::HasInstance() && StoryDemoManager::Instance().IsPlaying()) return false;
  if (!mBackKeyTrg || !GameStateManager::Instance().IsBusy()) return mBackKeyTrg;
  return PopupManager::HasInstance() && PopupManager::Instance().IsCurrentPopupConnectionError();
}

}  // namespace jorvel
