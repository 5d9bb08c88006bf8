// What surrounds a play: its music, the pause, giving up, the board's way out, and what an outside driver may ask.
#include "engine/scene/random.h"
#include "game/core/lifetime/game_static.h"
#include "game/events/present_carnival_data.h"
#include "game/flow/game_main.h"
#include "game/puzzle/flow/stage_events.h"
#include "game/puzzle/puzzle_game.h"
#include "game/save/events/event_save.h"

namespace jorvel {

using namespace Define::Puzzle;

namespace {

// Draws the music of a play, slides the board away, stops and restarts the clock, and answers
// whether a tap would crush anything now. The chosen speed lives in GameMain and a pause changes
// only the engine's own scale, so that resuming can read the speed back. Giving up ends the
// streak, books the loss, lifts the pause and then leaves, in that order.
constexpr Vector3 boardMoveR{1300, 0, 0};
constexpr float boardMoveYD = -1200;
constexpr float kSlideSeconds = 0.5f;
// Bounds the redraws: a list of one track could never yield a different one.
constexpr int kMostTrackDraws = 10;

constexpr std::array kStageTracks{AddressableKeyEnum::JV_BGM_008, AddressableKeyEnum::JV_BGM_009,
                                  AddressableKeyEnum::JV_BGM_010, AddressableKeyEnum::JV_BGM_011,
                                  AddressableKeyEnum::JV_BGM_012};
constexpr std::array kSpecialModeTracks{AddressableKeyEnum::JV_BGM_014, AddressableKeyEnum::JV_BGM_021,
                                        AddressableKeyEnum::JV_BGM_022, AddressableKeyEnum::JV_BGM_025};

// Both stage lists share the first index, so a place just used in one is also avoided in the
// other.
struct LastTracks {
  // No draw gives -1, so the first track is taken whatever it is.
  int LastBgmIdx = -1;
  // The present carnival has a list of its own.
  int PCLastBgmIdx = -1;
};

// Avoids the last one, which it updates.
template <class Tracks>
auto DrawTrack(const Tracks& tracks, int& last) {
  const int previous = last;
  // Draws at least once and at most ten times; if all ten hit the previous index, the track
  // repeats.
  for (int draw = 0; draw == 0 || (last == previous && draw < kMostTrackDraws); ++draw) {
    last = EngineRandom::Range(0, static_cast<int>(tracks.size()));
  }
  return tracks[last];
}

std::string ChooseTrack() {
  LastTracks& last = GameStatic<LastTracks>();
  const auto& carnival = GameMain::Statics().mPresentCarnivalData;
  // The check for an empty list matters, as the draw needs at least one track to index.
  if (GameMain::Instance().mPuzzlePresentCarnivalValidStage && carnival && !carnival->PlayBGM.empty()) {
    return DrawTrack(carnival->PlayBGM, last.PCLastBgmIdx);
  }
  const AddressableKeyEnum track = GameMain::Instance().PuzzleJorvelMode()
                                       ? DrawTrack(kSpecialModeTracks, last.LastBgmIdx)
                                       : DrawTrack(kStageTracks, last.LastBgmIdx);
  return std::string(AddressableKeyHelper::GetAddress(track));
}

}  // namespace

void PuzzleGame::PlayStageBGM() { mPresenter->PlayBGM(ChooseTrack()); }

void PuzzleGame::HideStage(Done finished, bool retry) {
  // A retry moves the board by -1200 along y, any other exit by -1300 along x.
  mPresenter->SlideBoard(retry ? Vector3(0, boardMoveYD, 0) : -boardMoveR, kSlideSeconds, std::move(finished));
}

void PuzzleGame::SetPuzzleTimeScale(TIMESCALE scale) {
  GameMain::Instance().PuzzleTimeScale = scale;
  RestoreTimeScale();
}

void PuzzleGame::RestoreTimeScale() { Time::SetTimeScale(TimeScaleTbl[GameMain::Instance().PuzzleTimeScale]); }

void PuzzleGame::OnPause(bool pause) {
  IsPause = pause;
  pause ? Time::SetTimeScale(0) : RestoreTimeScale();
}

void PuzzleGame::OnApplicationPause(bool paused) {
  // Time spent in the background is left out of the play time that the records report.
  if (!paused) return mPlayTimeStopwatch.Start();
  mPlayTimeStopwatch.Stop();
  mPresenter->OpenResumePopup();
}

void PuzzleGame::GiveUp(STATE next) {
  // Comes before the loss is booked, because LoseProcess saves and the ended streak must be in
  // that save.
  ClearBoostRushCount();
  LoseProcess(RESULT::GIVEUP);
  OnPause(false);
  LeavePlay(next);
}

void PuzzleGame::ClearBoostRushCount() {
  if (const auto streak = StageEvents::RunningBoostRush()) {
    // The saved streak and the copy in GameMain are zeroed together so that they do not disagree.
    streak->mWinCount = GameMain::Instance().mPuzzleBoostRushWinCount = 0;
  }
}

std::vector<PuzzleGame::ConditionNum> PuzzleGame::GetClearConditionNums() const {
  std::vector<ConditionNum> goals;
  // Without rules there are no goals to report, and the list is empty.
  if (!mStageRules) return goals;
  for (const auto& goal : mStageRules->mClearConditions) {
    const auto& counts = goal.NeedNum > 0 ? mCounters.mConditionCrushNums : mCounters.mPOConditionKindNums;
    goals.push_back({counts[goal.ConditionKind], goal});
  }
  return goals;
}

bool PuzzleGame::CanClickTimingForEvaluation() const {
  return mIsAllStayState && mIsAllStop && IsPuzzlePlaying() && !IsPause && mCanInput && !IsExistSPMixEffect() &&
         !mPresenter->IsBusyHud();
}

bool PuzzleGame::CanCrushPOForEvaluation(const PuzzleObject* piece) const {
  if (!piece || !piece->IsStay() || !mBoard.IsClickableOverlay(piece->mBoardPos)) return false;
  // A linked group of one is refused: at least two pieces must go together.
  const PieceList* link = mLinks.GetPOLink(*piece);
  return link && link->size() > 1;
}

bool PuzzleGame::CanCrushFlowerForEvaluation(const PuzzleObject* piece) const {
  return piece && piece->Kind() == PO_KIND::FLOWER && CanCrushPOForEvaluation(piece);
}

}  // namespace jorvel
