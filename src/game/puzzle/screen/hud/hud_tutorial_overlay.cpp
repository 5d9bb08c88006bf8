/*
 * Turns the spots named by a tutorial step into places on the HUD and passes them to the shared
 * `TutorialUIManager`, which does the drawing. `AnchorOf` finds the transform a spot refers to,
 * and `PlaceOf` turns that and the spot's offset into a position on the first effect layer.
 * Circle, box, cursor, arrows and window belong to the manager, so the calls that destroy them
 * need no handle. The two waits run as routines of the HUD and report through their callbacks.
 */
#include "game/puzzle/screen/hud/hud_tutorial_overlay.h"

#include "game/puzzle/pieces/puzzle_object.h"
#include "game/puzzle/screen/board/puzzle_object_go.h"
#include "game/puzzle/screen/hud/puzzle_fennick_gauge.h"
#include "game/puzzle/screen/hud/puzzle_hud_view.h"
#include "game/story/tutorial/tutorial_ui_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

TutorialUIManager& UI() { return TutorialUIManager::Instance(); }

}  // namespace

// Empty for the middle of the screen, and for something that is not on it.
Ref<Transform> HudTutorialOverlay::AnchorOf(const Spot& spot) const {
  // An empty part gives an empty transform, so a booster the bar does not show, or a piece without
  // a scene object, falls back to the layer's origin in `PlaceOf`.
  const auto transformOf = [](const auto& part) { return part ? Ref<Transform>(part->transform()) : nullptr; };
  switch (spot.anchor) {
    case Anchor::Screen: break;
    case Anchor::Conditions: return mHud->mConditionBase;
    case Anchor::Moves: return mHud->mSpringBase;
    case Anchor::FennickGauge: return mHud->mPuzzleFennickGauge->transform();
    case Anchor::Footer: return mHud->mFooterFrame;
    case Anchor::PointCrushIcon: return transformOf(mHud->GetBoosterIcon(Define::Item::BoosterId::BoosterPointCrush));
    // `spot.piece` itself is dereferenced unchecked, so a spot with this anchor must carry a
    // piece.
    case Anchor::Piece: return transformOf(static_cast<PuzzleObjectGO*>(spot.piece->GO()));
    case Anchor::Circle: return UI().circle();
  }
  return nullptr;
}

// The anchor's world position is converted into the layer's units before the offset is added, so
// offsets are in layer units too. An anchor at (120, -40) on the layer with an offset of (0, 50)
// gives (120, 10, 0). The anchor is read once: if it moves later, the place does not.
TutorialPlace HudTutorialOverlay::PlaceOf(const Spot& spot) const {
  const Ref<Transform> layer = mHud->mEffectParent1;
  const Ref<Transform> anchor = AnchorOf(spot);
  const Vector2 origin = anchor ? Vector2(layer->InverseTransformPoint(anchor->position())) : Vector2(0);
  return {.parent = layer, .position = Vector3(origin + spot.offset, 0)};
}

void HudTutorialOverlay::DisplayTutorialCircle(const Spot& spot, float scale, Done done) {
  UI().DisplayTutorialCircle(PlaceOf(spot), scale, done);
}

void HudTutorialOverlay::MoveTutorialCircle(const Spot& spot, float scale, float seconds, Done done) {
  // Only the position is passed, not the parent, so it is right only while the circle hangs on the
  // layer where `DisplayTutorialCircle` put it.
  UI().MoveAnimationTutorialCircle({.position = PlaceOf(spot).position, .scale = scale, .seconds = seconds}, done);
}

void HudTutorialOverlay::SetTutorialCircleArrow(Side side, bool shown) {
  if (side == Side::Left) return shown ? UI().EnableTutorialCircleArrowL() : UI().DisableTutorialCircleArrowL();
  shown ? UI().EnableTutorialCircleArrowR() : UI().DisableTutorialCircleArrowR();
}

void HudTutorialOverlay::ScaleAnimationTutorialCircle(float scale, float seconds, Done done) {
  UI().ScaleAnimationTutorialCircle(scale, seconds, done);
}

void HudTutorialOverlay::DestroyTutorialCircle() { UI().DestroyTutorialCircle(); }

void HudTutorialOverlay::DisplayTutorialBox(const Spot& spot, float scale, Done done) {
  UI().DisplayTutorialBox(PlaceOf(spot), scale, done);
}

void HudTutorialOverlay::ScaleAnimationTutorialBox(Vector2 scale, float seconds, Done done) {
  UI().ScaleAnimationTutorialBox(scale, seconds, done);
}

void HudTutorialOverlay::DestroyTutorialBox() { UI().DestroyTutorialBox(); }

void HudTutorialOverlay::DisplayTutorialCursor(const Spot& spot, Done done) {
  // One on the circle goes with it.
  const bool onCircle = spot.anchor == Anchor::Circle && UI().circle();
  // On the circle the offset is used as it is, in the circle's own units, since the circle is the
  // parent.
  UI().DisplayTutorialCursor(
      onCircle ? TutorialPlace{.parent = UI().circle(), .position = Vector3(spot.offset, 0)} : PlaceOf(spot), done);
}

void HudTutorialOverlay::DisplayTutorialArrowOnPuzzleItems() {
  for (const auto& item : mHud->mBoosterIcons) {
    // The icon's world position goes straight to the manager, without the conversion that
    // `PlaceOf` makes for spots.
    UI().AddTutorialArrowWorld({mHud->mEffectParent2, item->transform().position(), true, {0, 50, 0}},
                               TutorialUIManager::ARROWKIND::DOWN);
  }
}

void HudTutorialOverlay::DestroyTutorialCursor() { UI().DestroyTutorialCursor(); }

// Takes away every arrow the manager holds, not just those put over the boosters.
void HudTutorialOverlay::DestroyTutorialArrows() { UI().DestroyAllTutorialArrows(); }

void HudTutorialOverlay::SetTutorialWindow(const Speech& speech, Done opened) {
  // Only the height of the piece counts; the window stays at x 0. A piece at height 80 with
  // `speech.y` of 150 puts it at 230, and without a piece it is at 150. The height is measured on
  // the first effect layer but used on the second, so the two layers have to agree in origin and
  // scale.
  const float base = speech.above ? PlaceOf({.anchor = Anchor::Piece, .piece = speech.above}).position.y : 0;
  UI().SetTutorialWindow({.parent = mHud->mEffectParent2, .position = {0, base + speech.y, 0}},
                         {.text = LocalizeManager::GetWording(std::string(speech.wordingKey)),
                          .face = speech.face == FaceType::TW_SIDE ? TutorialWindow::FaceType::TW_SIDE
                                                                   : TutorialWindow::FaceType::TW_NORMAL,
                          .arrow = speech.arrow,
                          .filter = speech.filter},
                         opened);
}

void HudTutorialOverlay::DestroyTutorialWindow() { UI().DestroyTutorialWindow(); }

void HudTutorialOverlay::ButtonDisableFilterActive(bool active) { mHud->mButtonDisableFilter->SetActive(active); }

void HudTutorialOverlay::TapWait(Done tapped) {
  // The call returns at once; `tapped` runs later, from the HUD's routine, when the wait is over.
  mHud->StartRoutine([tapped]() -> Task<> {
    co_await TutorialUIManager::TapWait();
    tapped();
  });
}

void HudTutorialOverlay::TapOrTimeWait(float seconds, Done done) {
  mHud->StartRoutine([seconds, done]() -> Task<> {
    // Whether the tap or the time ended the wait is not passed on to `done`.
    co_await TutorialUIManager::TapOrTimeWait(seconds);
    done();
  });
}

}  // namespace jorvel
