/*
 * Finds the HUD view under the canvas, starts it with the game, and passes the presenter's calls
 * on to its counters and the Fennick gauge. The getters give the places that flying things start
 * from or aim at. Parts that can be hidden go through one check, so a caller gets an empty
 * reference and must test for it.
 */
#include "game/puzzle/screen/hud/hud_presenter.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"
#include "game/puzzle/screen/hud/puzzle_fennick_gauge.h"
#include "game/puzzle/screen/popups/boosters/puzzle_booster_use_popup.h"
#include "game/puzzle/screen/puzzle_game_screen.h"

namespace jorvel {
namespace {

// Looks at the whole chain of parents, so a part that is itself active under a hidden parent also
// counts as not shown.
Ref<Transform> IfShown(Component& part) {
  if (!part.sceneObject().activeInHierarchy()) return nullptr;
  return part.transform();
}

}  // namespace

// mHud is declared before mOverlay in the class, and so is set by the time the overlay is built
// from it. Keep that order.
HudPresenter::HudPresenter(PuzzleGame& game, PuzzleGameScreen& screen, Transform& canvas)
    : mPG(game),
      mGameScreen(screen),
      mHudCanvas(canvas),
      mHud(canvas.sceneObject().GetComponentInChildren<PuzzleHudView>(true)),
      mOverlay(mHud) {
  mHud->Init(game);
}

Ref<Transform> HudPresenter::GetConditionIconGO(PO_KIND kind) const {
  return mHud->GetConditionIconGO(PuzzleUtil::GetPOConditionKind(kind));
}
Ref<Transform> HudPresenter::GetMoveNum() const { return mHud->mMoveLimit->transform(); }
Ref<Transform> HudPresenter::GetFennickGauge() const { return IfShown(*mHud->mPuzzleFennickGauge); }
Ref<Transform> HudPresenter::GetEventPointIconGO() const { return IfShown(*mHud->mEventPointIcon); }

void HudPresenter::BoosterUISetTutorialFlag(bool locked) { mHud->mBoosterUseUI->mTutorial = locked; }

void HudPresenter::FennickGaugeEnable(bool enable) { mHud->mPuzzleFennickGauge->sceneObject().SetActive(enable); }
void HudPresenter::FennickPowerStart() { mHud->mPuzzleFennickGauge->FennickPowerStart(); }
void HudPresenter::FennickGaugeNormalAnime() { mHud->mPuzzleFennickGauge->fixAnimeMode = false; }

// The fixed mode stays on after the clip has been started, until FennickGaugeNormalAnime clears
// it.
void HudPresenter::FennickGaugeWinAnime() {
  mHud->mPuzzleFennickGauge->fixAnimeMode = true;
  mHud->mPuzzleFennickGauge->ChangeAnime(Define::Anime::FKGAUGE_ANIMIDX::START, false);
}

}  // namespace jorvel
