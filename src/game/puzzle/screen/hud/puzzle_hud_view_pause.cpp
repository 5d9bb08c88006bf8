/*
 * Stops play for the pause and resume popups, and asks for confirmation before the player gives up
 * a stage. Both popups open through ShowPaused, which pauses the puzzle first and leaves it to
 * their callbacks to let play go on. A choice to retry or return to the map goes from the pause
 * popup to ConfirmGivingUp, which picks one of two dialogs by what the player stands to lose. Only
 * the OK of that dialog acts on the puzzle and closes the pause popup.
 */
#include "engine/prefab/fields.h"
#include "game/flow/game_main.h"
#include "game/puzzle/flow/stage_events.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/screen/hud/puzzle_hud_view.h"
#include "game/puzzle/screen/hud/stage_entry.h"
#include "game/puzzle/screen/popups/pause_popup.h"
#include "game/puzzle/screen/results/lose_popups.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

// Giving up would end a winning streak, or forfeit event points.
bool IsSomethingAtStake(const PuzzleGame& game) {
  const GameMain& main = GameMain::Instance();
  // An event counts only if this play was started as part of it and there is something to lose. A
  // valid streak of 0 wins with 0 points gives false; a valid carnival stage with 5 points gives
  // true.
  return (main.mPuzzleBoostRushValidStage && main.mPuzzleBoostRushWinCount > 0) ||
         (main.mPuzzlePresentCarnivalValidStage && game.mEventPoint > 0);
}

std::string Warning(bool retry) {
  std::string body = LocalizeManager::GetWording(retry ? "PUZZLE_CONFIRM_RETRY_BODY" : "PUZZLE_CONFIRM_GOTO_MAP_BODY");
  // This text is used only when nothing is at stake, so here the first bonus is still pending
  // while no event points have been collected.
  if (GameMain::Instance().mPuzzlePresentCarnivalFirstBonus)
    body += "\n\n" + LocalizeManager::GetWording("COMMON_LOST_CONFIRM_01");
  return body;
}

}  // namespace

REGISTER_COMPONENT(ResumePopup);

void ResumePopup::Describe(ComponentFields<ResumePopup>& f) {
  f.Base<PopupBase>();
  f.Handler("OnClick_Close", &ResumePopup::OnClick_Close);
}

void ResumePopup::OnClick_Close() {
  mCloseCallBack();
  Close();
}

// mPG is tested first because the later tests read through it.
bool PuzzleHudView::CanPause() const { return mPG && !mPopupShowing && mPG->IsPuzzlePlaying() && !mPG->IsPause; }

Task<> PuzzleHudView::ShowPaused(Key key, Callback<PopupBase&> init) {
  // Paused before the wait, so that the board stands still while the popup is being opened.
  mPG->OnPause(true);
  const PopupResult result =
      co_await PopupManager::Instance().ShowAndWait(key, PopupManager::CloseType::Close, [init](PopupBase& popup) {
        // The canvas is switched before the popup is set up, and switched back by its OnClose, so
        // each change is paired with one return.
        PopupManager::Instance().ChangeCanvas("FrontCanvas");
        init(popup);
        popup.OnClose.Add(&popup, [] { PopupManager::Instance().ChangeLastCanvas(); });
      });
  // A popup that failed to show cannot run the callback that would resume play, so the pause is
  // lifted here. mPG is tested again because the puzzle may have gone during the wait.
  if (result == PopupResult::Failed && mPG) mPG->OnPause(false);
}

void PuzzleHudView::OnClickPause() {
  if (!CanPause()) return;
  StartRoutine(ShowPaused(Key::PausePopup, Bind(this, [this](PopupBase& popup) {
                            // Captures by reference only because it is used within this call. The
                            // callback that it returns outlives the call, so that one holds the
                            // choice and a Ref to the popup by value.
                            const auto ask = [&](WayOut way) {
                              return Bind(this,
                                          [this, way, pause = Ref<PopupBase>(popup)] { ConfirmGivingUp(way, pause); });
                            };
                            const GameMain::StaticData& current = GameMain::Statics();
                            dynamic_cast<PausePopup&>(popup).InitPopup(
                                current.mPuzzleStageParData, mOldPOConditionKindNums, StageEvents::StageNumber(),
                                current.mPuzzleTimeZone, GameMain::Instance().PuzzleJorvelMode(), ask(WayOut::Retry),
                                ask(WayOut::Map), Bind(this, [this] { mPG->OnPause(false); }));
                          })));
}

void PuzzleHudView::OpenResumePopup() {
  if (!CanPause()) return;
  StartRoutine(ShowPaused(Key::ResumePopup, Bind(this, [this](PopupBase& popup) {
                            dynamic_cast<ResumePopup&>(popup).InitPopup(
                                Bind(this, [this] { mPG->OnResumePopup(false); }));
                          })));
}

void PuzzleHudView::ConfirmGivingUp(WayOut way, Ref<PopupBase> pause) {
  const bool retry = way == WayOut::Retry;
  // Copied into whichever dialog opens, so it carries its own values. The puzzle hears of the
  // choice before the pause popup closes.
  const auto giveUp = [this, retry, pause] {
    retry ? mPG->OnClickPauseRetry() : mPG->OnClickPauseMap();
    pause->Close();
  };
  // Exactly one dialog opens: the one for losses when a streak or points would go, or else the
  // plain confirmation below.
  if (IsSomethingAtStake(*mPG)) {
    // The dialog shows the button of the way out that the player chose.
    const auto mode = retry ? PuzzleLostConfirmPopup::MODE::PAUSE_RETRY : PuzzleLostConfirmPopup::MODE::PAUSE_MAP;
    const auto confirm = [this, giveUp, mode](PuzzleLostConfirmPopup& popup) {
      const auto ok = [giveUp, &popup] {
        giveUp();
        popup.Close();
      };
      popup.InitPopup(mode, mPG, ok, {});
    };
    PopupManager::Instance().Show<PuzzleLostConfirmPopup>(Key::PuzzleLostConfirmPopup, PopupManager::CloseType::Back,
                                                          Bind(this, confirm));
    return;
  }

  const auto ask = [this, retry, giveUp](CommonPopup& popup) {
    using enum CommonPopup::ButtonType;
    popup.InitPopup(retry ? OkAndClose : OkAndCancel, retry ? LocalizeManager::GetWording("PUZZLE_RETRY") : "",
                    Warning(retry));
    popup.OnOK.Add(this, [retry, giveUp] {
      giveUp();
      // A retry stays with the stage, so only the way to the map counts as leaving it.
      // LogFirstPlay itself ignores later stages and repeated calls.
      if (!retry) StageEntry::LogFirstPlay(ActionLog::FunnelPlace::Puzzle);
    });
  };
  PopupManager::Instance().Show<CommonPopup>(retry ? Key::PauseRetryPopup : Key::GotoMapConfirmPopup,
                                             PopupManager::CloseType::Back, Bind(this, ask));
}

}  // namespace jorvel
