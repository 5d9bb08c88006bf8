#include "game/puzzle/screen/hud/hud_presenter.h"

#include "game/core/not_built_yet.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/screen/puzzle_game_screen.h"

namespace jorvel {

HudPresenter::HudPresenter(PuzzleGame& game, PuzzleGameScreen& screen, Transform& canvas)
    : mPG(game), mGameScreen(screen), mHudCanvas(canvas) {}

Ref<Transform> HudPresenter::GetConditionIconGO(PO_KIND) const { return nullptr; }
Ref<Transform> HudPresenter::GetMoveNum() const { return nullptr; }
Ref<Transform> HudPresenter::GetFennickGauge() const { return nullptr; }
Ref<Transform> HudPresenter::GetEventPointIconGO() const { return nullptr; }

bool HudPresenter::IsHudLoading() const { return false; }

void HudPresenter::PrepareHud(int, Done done) {
  NotBuiltYet("PuzzleHudView");
  done();
}

void HudPresenter::UnloadHud() {}
void HudPresenter::MakeEfCount() {}

}  // namespace jorvel
