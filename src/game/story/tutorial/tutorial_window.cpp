/*
 * Runs the speech balloon from opening to its own destruction. `SetWindow` dresses it with an
 * empty text, places it and plays the opening move; the text, the marker and `opened` come when
 * that move ends. `CloseWindow` empties the text, plays the exit, calls back and destroys the
 * object. The marker spins in a routine of its own until `TextArrowFinish` stops it.
 */
#include "game/story/tutorial/tutorial_window.h"

#include "engine/prefab/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

constexpr float kMoveSeconds = 0.25f;
constexpr float kOffScreen = 1000;
constexpr float kClosedScale = 0.05f;

}  // namespace

REGISTER_COMPONENT(TutorialWindow);

// Sets the position outright before adding `offset`, so applying the same place twice gives the
// same result. `TutorialUIManager` relies on this: it places the window after loading, and
// `SetWindow` places it again.
void TutorialPlace::ApplyTo(Transform& overlay) const {
  if (!isWorld) return overlay.SetLocalPosition(position);
  overlay.SetPosition(position);
  overlay.SetLocalPosition(overlay.localPosition() + offset);
}

void TutorialWindow::Describe(ComponentFields<TutorialWindow>& f) {
  f("mWindow", &TutorialWindow::mWindow);
  f("mCharacters", &TutorialWindow::mCharacters).Required();
  f("mText", &TutorialWindow::mText);
  f("mFilter", &TutorialWindow::mFilter);
  f("mWaitingMarker", &TutorialWindow::mWaitingMarker);
}

void TutorialWindow::SetWindow(const TutorialPlace& place, const Speech& speech, Callback<> opened) {
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_003, {.port = SoundManager::Port::SE1});
  sceneObject().SetActive(true);
  SetFilter(speech.filter);
  TextArrowFinish();
  SetFace(speech.face);
  SetText("");
  place.ApplyTo(transform());

  const auto speak = Bind(this, [this, speech, opened] {
    if (speech.arrow) TextArrowStart();
    SetText(speech.text);
    opened();
  });
  switch (speech.open) {
    case OpenType::None: return speak();
    case OpenType::Scale:
      mWindow->SetLocalScale({kClosedScale, kClosedScale, 1});
      mWindow->TweenScale(1, kMoveSeconds).Unscaled().OnComplete(speak);
      return;
    case OpenType::FromRight:
      // Jumps 1000 to the right of its place and slides back by the same distance: local x 200
      // becomes 1200, then 200 again. It must therefore follow `ApplyTo`.
      transform().SetLocalPosition(transform().localPosition() + Vector3(kOffScreen, 0, 0));
      transform().TweenLocalMoveX(-kOffScreen, kMoveSeconds).Relative().Unscaled().OnComplete(speak);
      return;
  }
}

void TutorialWindow::CloseWindow(CloseType type, Callback<> closed) {
  const auto end = Bind(this, [this, closed] {
    // The callback runs while the window still exists; destruction comes last.
    closed();
    sceneObject().Destroy();
  });
  sceneObject().SetActive(true);
  if (type == CloseType::None) return end();
  SetText("");
  Tween exit = type == CloseType::Scale ? transform().TweenScale(0, kMoveSeconds)
                                        : transform().TweenLocalMoveX(-kOffScreen, kMoveSeconds).Relative();
  exit.Unscaled().OnComplete(end);
}

void TutorialWindow::SetFace(FaceType face) {
  // Shows the figure whose index equals the face and hides the other. `Length` matches neither, so
  // it would hide both.
  for (size_t i = 0; i < mCharacters.size(); ++i) mCharacters[i]->SetActive(i == static_cast<size_t>(face));
}

void TutorialWindow::SetText(const std::string& text) { mText->SetText(text); }

void TutorialWindow::TextArrowStart() {
  // Stops a marker that is already spinning, so that two routines never drive the same scale.
  mTextArrowCoroutine.Stop();
  mTextArrowCoroutine = StartRoutine(SpinMarker());
}

void TutorialWindow::TextArrowFinish() {
  mTextArrowCoroutine.Stop();
  mWaitingMarker->SetActive(false);
}

Task<> TutorialWindow::SpinMarker() {
  mWaitingMarker->SetActive(true);
  // The sine of the angle as width looks like a turn about the upright axis, one per second: 0 at
  // the start, full at 0.25 s, edge-on at 0.5 s, mirrored at 0.75 s. The loop has no end of its
  // own.
  for (float turns = 0;; turns += Time::unscaledDeltaTime()) {
    mWaitingMarker->transform().SetLocalScale({std::sin(glm::radians(360 * turns)), 1, 1});
    co_await NextFrame();
  }
}

}  // namespace jorvel
