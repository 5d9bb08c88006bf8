// Covering and uncovering the screen, with the overlay that the fade's type asks for.
#include "engine/ui/canvas_group.h"
#include "game/flow/fade/fade.h"
#include "game/flow/game_state_manager.h"

namespace jorvel {
namespace {

// The least length of a fade, so that one asked for with 0 seconds still has a positive time to
// run.
constexpr float kShortestFade = 0.03f;

}  // namespace

void GameStateManager::SetFadeParam(Color color, float seconds, Mask mask, FadeType type, TipsDisplay tips) {
  SetFadeOutParam(color, seconds, mask);
  SetFadeInParam(color, seconds, mask);
  fadeType = type;
  tipsDisplay = tips;
}

void GameStateManager::SetFadeOutParam(Color color, float seconds, Mask /*mask*/) {
  fadeOutColor = color;
  fadeOutTime = seconds;
}

void GameStateManager::SetFadeInParam(Color color, float seconds, Mask /*mask*/) {
  fadeInColor = color;
  fadeInTime = seconds;
}

void GameStateManager::FadeOut(Color color, float seconds, Mask mask) {
  // With no cover to move, the end is reported inside this very call, so a caller has to subscribe
  // to mOnFadeFinish beforehand to hear of it.
  if (!mFade) return FinishFade(FadeExecType::FadeOut);
  // This also drops the FinishFade at the end of the earlier routine: a fade that is replaced
  // midway is not reported as finished.
  mFadeRoutine.Stop();
  mFadeRoutine = StartRoutine(FadeOutScreen(color, std::max(seconds, kShortestFade), mask));
}

void GameStateManager::FadeIn(Color color, float seconds, Mask mask) {
  if (!mFade) return FinishFade(FadeExecType::FadeIn);
  mFadeRoutine.Stop();
  mFadeRoutine = StartRoutine(FadeInScreen(color, std::max(seconds, kShortestFade), mask));
}

Task<> GameStateManager::FadeOutScreen(Color color, float seconds, Mask mask) {
  BeginFade(color, mask);
  // The picture must be in place before the cover moves, or it would pop in halfway. Each case has
  // to see to it that this is set, since the fade waits on it; CreatePicture does so even when the
  // prefab does not load.
  const Completion<> placed;
  switch (fadeType) {
    case FadeType::NORMAL: HideOverlays(); [[fallthrough]];
    case FadeType::LOADING:
      co_await NextFrame();
      placed.Set();
      break;
    case FadeType::TIPS: CreateTips(tipsDisplay, placed); break;
    case FadeType::DAYTONIGHT: CreateDayNight(true, placed); break;
    case FadeType::NIGHTTODAY: CreateDayNight(false, placed); break;
    case FadeType::JORVEL: CreateJorvel(placed); break;
  }
  co_await placed;

  // Taken once, so that the overlays shown at the end are the ones tweened here, even if fadeType
  // changes in between.
  const std::vector<Ref<CanvasGroup>> overlays = Overlays();
  for (const Ref<CanvasGroup>& overlay : overlays) {
    overlay->sceneObject().SetActive(true);
    overlay->TweenFade(1, seconds).Unscaled();
  }
  const Completion<> covered;
  mFade->FadeOut(seconds, covered);
  co_await covered;
  for (const Ref<CanvasGroup>& overlay : overlays) ShowOverlay(*overlay, true);
  FinishFade(FadeExecType::FadeOut);
}

Task<> GameStateManager::FadeInScreen(Color color, float seconds, Mask mask) {
  BeginFade(color, mask);
  if (fadeType == FadeType::NORMAL) HideOverlays();
  if (fadeType != FadeType::LOADING) ShowOverlay(*mFadeLoadingObject, false);
  // CreateDayNight left the picture standing still. It now plays to its end on the covered screen,
  // before anything is uncovered.
  if (fadeType == FadeType::DAYTONIGHT || fadeType == FadeType::NIGHTTODAY) {
    const Completion<> played;
    StartDayNightAnime(played);
    co_await played;
  }
  co_await NextFrame();

  for (const Ref<CanvasGroup>& overlay : Overlays()) overlay->TweenFade(0, seconds).Unscaled();
  const Completion<> uncovered;
  mFade->FadeIn(seconds, uncovered);
  co_await uncovered;
  // All of them, since the type may have changed while the screen was covered.
  HideOverlays();
  // This removes the day, night and special mode pictures as well, because DeleteTips goes through
  // DeletePicture.
  DeleteTips();
  FinishFade(FadeExecType::FadeIn);
}

void GameStateManager::BeginFade(Color color, Mask mask) {
  IsFadeFinished = false;
  mFadeImage->UpdateFadeColor(color);
  // The mask's value is an index into the list. An empty list leaves the current texture in place,
  // and an index past the end makes at() throw.
  if (!fadeMask.empty()) mFadeImage->UpdateMaskTexture(fadeMask.at(static_cast<size_t>(mask)));
}

void GameStateManager::FinishFade(FadeExecType ended) {
  // Both flags are set before the listeners are told, so they already read the finished state.
  IsFadeout = ended == FadeExecType::FadeOut;
  IsFadeFinished = true;
  mOnFadeFinish.OnNext(ended);
}

std::vector<Ref<CanvasGroup>> GameStateManager::Overlays() const {
  if (fadeType == FadeType::NORMAL) return {};
  if (fadeType == FadeType::LOADING) return {mFadeLoadingObject};
  return {mPictureParentCG, mLoadingText};
}

void GameStateManager::HideOverlays() {
  for (const auto& overlay : {mFadeLoadingObject, mPictureParentCG, mLoadingText}) ShowOverlay(*overlay, false);
}

// One that is hidden is also inactive, so that its animation costs nothing during play.
void GameStateManager::ShowOverlay(CanvasGroup& overlay, bool shown) {
  // A tween still running would go on changing the alpha set below.
  Tweens::Of(overlay).Kill();
  overlay.SetAlpha(shown ? 1 : 0);
  overlay.sceneObject().SetActive(shown);
}

}  // namespace jorvel
