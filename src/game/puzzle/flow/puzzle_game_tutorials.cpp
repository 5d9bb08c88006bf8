// Which tutorials a board asks for, and the states that show them.
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/flow/tutorial_records.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/story/tutorial_flags.h"

namespace jorvel {

using Define::City::TimeZone;
using Define::Puzzle::TUTORIAL_KIND;
using Define::Puzzle::TutorialData;
using Flag = Define::TutorialFlag::Id;

namespace {

// Gathers the tutorials that a board calls for into lists, then shows them and marks them as seen.
// Pictures and scripts have separate lists, and so do general lessons and pieces. The two main
// checks clear and fill these lists; the final check must follow them, since it adds its picture
// only when they asked for none. All pictures share one popup, whereas scripts run one at a time
// in two successive states, general before piece. The flags are saved as lessons are finished,
// which keeps them out of later checks.
constexpr int kNever = std::numeric_limits<int>::max();

// A script runs on the first plays of its stage. A player who has missed it gets a picture from that stage number on.
struct Lesson {
  Flag id;
  STutorialKind script;
  int stageId;
  // By default no stage number gets this far, so a missed lesson brings no picture by itself.
  int pictureFrom = kNever;
};
// PUZZLE_FENNICK, for example, runs its script on stage 1001004 until that is cleared by day.
// Elsewhere a player who has not seen it gets the picture from displayid 5 on, and nothing at
// displayid 4.
constexpr Lesson kLessons[] = {
    {Flag::PUZZLE_FIRST_TAP, STutorialKind::FirstTap, 1001001},
    {Flag::PUZZLE_SP, STutorialKind::SP, 1001002},
    {Flag::PUZZLE_UNITED, STutorialKind::UNITED, 1001003},
    {Flag::PUZZLE_FENNICK, STutorialKind::FENNICK, 1001004, 5},
    {Flag::PUZZLE_BOOSTER, STutorialKind::PUZZLEITEM, 1001006, 7},
};

// Anywhere but on its stage, a piece is introduced by a picture.
struct PieceLesson {
  TUTORIAL_KIND kind;
  STutorialKind script;
  int stageId;
};
constexpr PieceLesson kPieceLessons[] = {
    {TUTORIAL_KIND::WOODBOX, STutorialKind::WOODBOX, 1001005},
    {TUTORIAL_KIND::DOLL, STutorialKind::DOLL, 1001008},
    {TUTORIAL_KIND::BUBBLE, STutorialKind::BUBBLE, 1001012},
};

// When the point crush is taught.
constexpr int kPointCrushFirstDisplayId = 7;
constexpr int kPointCrushLastDisplayId = 90;
constexpr int kPointCrushLastStageId = 1002030;
constexpr int kPointCrushMostMoves = 9;
constexpr std::array kPointCrushGoals{PO_CONDITION_KIND::WOODBOX, PO_CONDITION_KIND::BUBBLE, PO_CONDITION_KIND::CAGE,
                                      PO_CONDITION_KIND::COLOR_WOODBOX};

bool IsUnseen(Flag id) { return !ThePlayer().TutorialFlag.IsOn(id); }
// Each kind has its own bit in the player's flags: a kind with the value 3 gives 1 << 3, which is
// 8. Changing the order of the enum would change what saved flags mean.
int BitOf(TUTORIAL_KIND kind) { return 1 << static_cast<int>(kind); }

bool IsCleared(int stageId, TimeZone timeZone) {
  return Data::UserData::Instance().mStages->GetPuzzleStageSave(stageId, timeZone)->IsClear();
}

// A cleared stage no longer runs its script, even if the lesson is still unseen.
bool CheckTutorialStage(int stageId, TimeZone timeZone) {
  return ThePlayer().mCurrentStageID == stageId && !IsCleared(stageId, timeZone);
}

// Each gives null for a tutorial that has no script.
const Lesson* LessonOf(Flag id) {
  const auto found = std::ranges::find(kLessons, id, &Lesson::id);
  return found != std::end(kLessons) ? found : nullptr;
}
const PieceLesson* LessonOf(TUTORIAL_KIND kind) {
  const auto found = std::ranges::find(kPieceLessons, kind, &PieceLesson::kind);
  return found != std::end(kPieceLessons) ? found : nullptr;
}

const TutorialData& PicturesOf(Flag id) { return Define::TutorialFlag::TutorialDataTbl.at(id); }
const TutorialData& PicturesOf(TUTORIAL_KIND kind) { return Define::Puzzle::PieceTutorialDataTbl.at(kind); }

void LogPictures(const TutorialData& pictures) {
  // One record stands for the whole set, under the number of its first page, so the page list must
  // not be empty.
  TutorialRecords::SendTutorialLog(pictures.pagelist.front().velmoProgressNo, false);
}

// The list must not be empty; both callers test that first. The element is copied before the
// erase, which would leave a reference to it invalid.
template <class T>
T TakeFirst(std::vector<T>& list) {
  const T first = list.front();
  list.erase(list.begin());
  return first;
}

// The goal that lacks one piece, when nothing else is missing.
std::optional<PO_CONDITION_KIND> LastGoal(const PuzzleGame& game) {
  std::optional<PO_CONDITION_KIND> last;
  for (const auto& goal : game.StageRules().mClearConditions) {
    const int remaining = game.Counters().Remaining(goal.ConditionKind);
    if (remaining == 0) continue;
    // Remaining counts of 0, 1, 0 give the middle goal. Counts of 1, 1 or a single 2 give nothing,
    // and so does a board with every goal met.
    if (remaining > 1 || last) return std::nullopt;
    last = goal.ConditionKind;
  }
  return last;
}

// Null unless there is just one, and it is at rest. Only the pieces that count for the goal when crushed are looked
// at, of every kind and layer that the goal takes.
const PuzzleObject* OnlyPieceFor(const PuzzleBoard& board, PO_CONDITION_KIND goal) {
  PieceList pieces;
  for (const PO_KIND kind : PuzzleUtil::GetPOKindFromPOConditionKinds(goal)) {
    for (const PO_LAYER layer : {PO_LAYER::NORMAL, PO_LAYER::OVERLAY}) {
      std::ranges::copy(board.GetPuzzleObjects(kind, layer), std::back_inserter(pieces));
    }
  }
  // The size is tested first, so front is not reached on an empty list.
  return pieces.size() == 1 && pieces.front()->IsStay() ? pieces.front() : nullptr;
}

}  // namespace

void PuzzleGame::CheckTutorialConditions() {
  mTutorialRequests.clear();
  mSequenceTutorialRequests.clear();
  // Reset ahead of the return for a test play, so that nothing from an earlier board stays
  // requested.
  mNeedCheckPointCrushTutorialCheck = mFirstExitTutorialRequest = false;
  const GameMain::StaticData& current = GameMain::Statics();
  if (current.StageEditorTestPlay) return;
  // Without a stage the number is 0, which is below each lesson's picture number and below the
  // point crush's range.
  const int displayId = current.mStage ? current.mStage->displayid : 0;

  for (const Lesson& lesson : kLessons) {
    if (!IsUnseen(lesson.id)) continue;
    // The script is tried first, so a lesson is never requested both as a script and as a picture
    // in this loop.
    if (CheckTutorialStage(lesson.stageId, TimeZone::Day)) {
      mSequenceTutorialRequests.push_back(lesson.id);
    } else if (displayId >= lesson.pictureFrom) {
      mTutorialRequests.push_back(lesson.id);
    }
  }
  mFirstExitTutorialRequest = !ThePlayer().OtherFlag.IsOn(Define::OtherFlag::Id::PlayedFirstPuzzle);
  // This only permits the later check during the play: the lesson is unseen, its last stage is not
  // cleared by day, and displayid lies from 7 to 90 inclusive.
  mNeedCheckPointCrushTutorialCheck = IsUnseen(Flag::PUZZLE_POINTCRASH) &&
                                      !IsCleared(kPointCrushLastStageId, TimeZone::Day) &&
                                      displayId >= kPointCrushFirstDisplayId && displayId <= kPointCrushLastDisplayId;

  const auto requestPicture = [this](Flag id, bool applies) {
    // PUZZLE_UNITED can also be in the script list; the script then wins and its picture is
    // dropped.
    if (applies && IsUnseen(id) && !std::ranges::count(mSequenceTutorialRequests, id)) mTutorialRequests.push_back(id);
  };
  const auto combines = [](const PieceList& specials) { return specials.size() >= 2; };
  // A link with at least two special pieces is enough, wherever it lies on the board.
  requestPicture(Flag::PUZZLE_UNITED, std::ranges::any_of(mLinks.SPMixPOLinks(), combines));
  requestPicture(Flag::PUZZLE_GRAVITY, !mGravityLines.empty());
  requestPicture(Flag::PUZZLE_WARP, mBoard.IsExistWarp());
  requestPicture(Flag::PRESENTCARNIVAL, GameMain::Instance().mPuzzlePresentCarnivalValidStage);
}

void PuzzleGame::CheckTutorialPOs() {
  mPieceTutorialRequests.clear();
  mPieceSequenceTutorialRequests.clear();
  if (GameMain::Statics().StageEditorTestPlay) return;

  // Kinds are marked in this local copy as they are met, so three unseen pieces of one kind make
  // one request. The player's own flags change only once the tutorial has been shown.
  BitFlag known = ThePlayer().PuzzlePieceTutorialFlag;
  for (const PuzzleObject* piece : mPObjList) {
    const TUTORIAL_KIND kind = piece->Data().TutorialKind;
    // Pieces already crushed or destroyed are passed over, as the player could not find them on
    // the board.
    if (piece->mDestroyed || piece->mCrushed || kind == TUTORIAL_KIND::NONE || known.IsOn(BitOf(kind))) continue;
    known.On(BitOf(kind));
    const PieceLesson* lesson = LessonOf(kind);
    const bool scripted = lesson && CheckTutorialStage(lesson->stageId, TimeZone::Day);
    (scripted ? mPieceSequenceTutorialRequests : mPieceTutorialRequests).push_back(kind);
  }
}

void PuzzleGame::CheckTutorialConditionsFinal() {
  if (GameMain::Statics().StageEditorTestPlay || !IsUnseen(Flag::MAP_DEADLINE2)) return;
  // This warning gives way to any other picture and, staying unseen, can be asked for on a later
  // board.
  if (!mTutorialRequests.empty() || !mPieceTutorialRequests.empty()) return;
  const int64_t soon = DateTimeUtil::NowSeconds() + Define::TutorialFlag::THR_DEADLINE2_REMAINTIME;
  if (Data::UserData::Instance().mItem->GetEarliestItemDeadline() <= soon) {
    mTutorialRequests.push_back(Flag::MAP_DEADLINE2);
  }
}

bool PuzzleGame::CheckTutorial_PointCrush() {
  // Only 1 to 9 moves left qualify, and a win already clinched needs no help.
  if (!mNeedCheckPointCrushTutorialCheck || mClinchedWin || mMoveNum < 1 || mMoveNum > kPointCrushMostMoves) {
    return false;
  }
  const auto goal = LastGoal(*this);
  if (!goal || !std::ranges::count(kPointCrushGoals, *goal)) return false;
  // The target is stored even when it is null, so a failed search also clears an older one.
  mScripts.mPointCrushTutorialTargetPO = OnlyPieceFor(mBoard, *goal);
  return mScripts.mPointCrushTutorialTargetPO != nullptr;
}

bool PuzzleGame::PassTutorialTapGate(PuzzleObject& piece) { return mScripts.PassTap(piece); }

// The request lists are only read here. They stay filled until the popup closes, when they tell
// which lessons to log and mark.
void PuzzleGame::EnterTutorial() {
  std::vector<FlowPresenter::TutorialPage> pages;
  for (const Flag id : mTutorialRequests) std::ranges::copy(PicturesOf(id).pagelist, std::back_inserter(pages));
  for (const TUTORIAL_KIND kind : mPieceTutorialRequests) {
    std::ranges::copy(PicturesOf(kind).pagelist, std::back_inserter(pages));
  }
  mPresenter->OpenTutorialImagePopup(std::move(pages), Bind(this, [this] { StartRoutine(ClosePictureTutorials()); }));
}

Task<> PuzzleGame::ClosePictureTutorials() {
  ++Data::UserData::Instance().mActionLogSaves->mTutorialPassedCount;
  // Holds the wait for the boosters' display, which must not begin until everything has been
  // saved.
  std::optional<Completion<>> boostersShown;
  // The exchange empties the member before the loop starts, so the same requests cannot be handled
  // a second time.
  for (const Flag id : std::exchange(mTutorialRequests, {})) {
    LogPictures(PicturesOf(id));
    ThePlayer().TutorialFlag.On(id);
    if (id == Flag::PUZZLE_BOOSTER) boostersShown = TutorialRecords::GrantFirstBoosters(*mPresenter);
    // Leaves the power one short of its threshold, so that a single point more fills it right
    // after the lesson.
    if (id == Flag::PUZZLE_FENNICK) mFennickPower = Define::Puzzle::FENNICKPOWER_THR - 1;
  }
  for (const TUTORIAL_KIND kind : std::exchange(mPieceTutorialRequests, {})) {
    LogPictures(PicturesOf(kind));
    ThePlayer().PuzzlePieceTutorialFlag.On(BitOf(kind));
  }
  // Saved as they are closed, with the boosters that the boosters' pages give: a close during the play that follows
  // neither shows them again nor gives the boosters twice.
  UserDataManager::Instance().Save();
  // The save is already done, so a close while the boosters are being shown loses neither them nor
  // the flags.
  if (boostersShown) co_await *boostersShown;
  ResumePlay();
}

// Runs at most one script each time the state is entered. Afterwards the flow moves on to the
// piece scripts, and does not return for the rest of the list.
void PuzzleGame::EnterSequenceTutorial() {
  if (mSequenceTutorialRequests.empty()) return ChangeState(STATE::SEQUENCE_TUTORIAL_PIECE);
  StartRoutine(StartSequenceTutorial(TakeFirst(mSequenceTutorialRequests)));
}

Task<> PuzzleGame::StartSequenceTutorial(Flag id) {
  if (id == Flag::PUZZLE_POINTCRASH) {
    // It gives a booster away, so it must not come again however it ends.
    ThePlayer().TutorialFlag.On(id);
    UserDataManager::Instance().Save();
    co_await mScripts.Run(STutorialKind::POINTCRASH);
  } else if (const Lesson* lesson = LessonOf(id)) {
    // An id without a script falls through and is simply marked as seen, so it cannot block the
    // flow.
    co_await mScripts.Run(lesson->script);
  }
  // Saved as it ends, so that a close in the play after it does not teach it again.
  ThePlayer().TutorialFlag.On(id);
  UserDataManager::Instance().Save();
  // The point crush has gone on into the booster's states, which return to the play themselves.
  if (mState == STATE::SEQUENCE_TUTORIAL) ChangeState(STATE::SEQUENCE_TUTORIAL_PIECE);
}

void PuzzleGame::EnterSequenceTutorialPiece() {
  // This is the last tutorial state, so an empty list leads back to the play.
  if (mPieceSequenceTutorialRequests.empty()) return ResumePlay();
  StartRoutine(StartPieceSequenceTutorial(TakeFirst(mPieceSequenceTutorialRequests)));
}

Task<> PuzzleGame::StartPieceSequenceTutorial(TUTORIAL_KIND kind) {
  if (const PieceLesson* lesson = LessonOf(kind)) co_await mScripts.Run(lesson->script);
  // Marked only after the script has ended: a close in the middle leaves the piece unseen, and its
  // lesson can come again.
  ThePlayer().PuzzlePieceTutorialFlag.On(BitOf(kind));
  UserDataManager::Instance().Save();
  ResumePlay();
}

}  // namespace jorvel
