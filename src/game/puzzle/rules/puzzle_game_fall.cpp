// The pieces' share of a step: they act and fall, the board notices when it rests, and the spawn points refill it.
#include "game/puzzle/puzzle_game.h"

namespace jorvel {

using namespace Define::Puzzle;
using SPSpawnData = PuzzleStageData::SPSpawnData;

namespace {

constexpr float kRestDelay = 0.01f;
constexpr float kBoundSoundInterval = 1;

// The cell one gravity step on from the spawn point, where a new piece is placed.
Vector2Int EntryCell(const PuzzleBgObject& point) { return point.mBoardPos + GravityTbl[point.mGravityDir]; }

}  // namespace

// What the stage's special spawns ask of one step's refill.
struct PuzzleGame::RefillPlan {
  // The kinds that are kept topped up and are short now, first to last.
  std::deque<const SPSpawnData*> requests;
  // The weighted kinds that must not be drawn.
  KindList ignored;
};

// The order matters. Pieces move first, so a cell they free is refilled in the same step, and the
// links and counts are checked last, so they take in the new pieces.
void PuzzleGame::UpdatePuzzleObjects(float deltaTime) {
  mIsAllStopTrg = false;
  UpdatePuzzleObject(deltaTime);
  if (mIsAllStopTrg) mBoard.mBoardDirty = true;
  FillPuzzleObjectCheck();
  mLinks.CheckAllSPMixPOLinking(false, true);
  mLinks.CheckAllPOLinking(false, true);
  mCounters.CheckPONum(mPObjList);
  mCounters.CheckCrushNumDiff(mHooks);
  mCounters.CheckMakeSPNumDiff(mHooks);
}

void PuzzleGame::UpdatePuzzleObject(float deltaTime) {
  // Both flags start out true, so a board without pieces counts as at rest.
  bool allAtRest = true;
  mIsAllStayState = true;
  // By index, since a bubble maker adds to the list.
  for (size_t i = 0; i < mPObjList.size(); ++i) {
    // Refers to the piece itself and not to its slot in the list, so it stays valid when Update()
    // makes the list grow. A piece added that way is updated in this same step.
    PuzzleObject& piece = *mPObjList[i];
    piece.Update(deltaTime);
    allAtRest &= piece.IsStay();
    mIsAllStayState &= piece.IsStayState();
  }
  // Removal waits until all pieces have been updated. ReleasePiece() only puts the piece into the
  // pool, so mDestroyed can still be read after it.
  std::erase_if(mPObjList, [&](PuzzleObject* piece) {
    if (piece->mDestroyed) ReleasePiece(*piece);
    return piece->mDestroyed;
  });

  const bool resting = allAtRest && mPOStopTimer <= 0;
  if (!resting) mPOStopTimer = allAtRest ? mPOStopTimer - deltaTime : kRestDelay;
  // True only in the step in which the rest begins. It needs the previous mIsAllStop and so must
  // come before the line that overwrites it.
  mIsAllStopTrg = resting && !mIsAllStop;
  mIsAllStop = resting;
}

void PuzzleGame::ReleasePiece(PuzzleObject& piece) {
  if (PuzzleObjectView* view = piece.GO()) {
    // Detached before the view is destroyed, so the pooled piece keeps no pointer to it.
    piece.DetachGO();
    mPresenter->DestroyPuzzleObjectGO(*view);
  }
  mPuzzleObjectPool.push_back(&piece);
}

void PuzzleGame::UpdatePuzzleObjectGO() {
  for (const PuzzleObject* piece : mPObjList) {
    if (piece->GO()) piece->GO()->UpdatePosition();
  }
}

void PuzzleGame::RefreshLinks(bool show) {
  mLinks.CheckAllSPMixPOLinking(true, show);
  mLinks.CheckAllPOLinking(true, show);
  mCounters.CheckPONum(mPObjList);
}

// The timer starts again only when a sound is played, so many pieces landing together make a
// single sound.
void PuzzleGame::PlaySE_Bound() {
  if (mBoundSoundTimer > 0) return;
  mBoundSoundTimer = kBoundSoundInterval;
  mPresenter->PlaySound(AddressableKeyEnum::JV_SE_048);
}

void PuzzleGame::FillPuzzleObjectCheck() {
  std::optional<RefillPlan> plan;
  for (const PuzzleBgObject* point : mBoard.SpawnPoints()) {
    if (!mBoard.IsPlacable(EntryCell(*point), PO_LAYER::NORMAL)) continue;
    // Made at the first free spawn point, so a step without one costs nothing. All points of the
    // step share the plan, which keeps a request from being served twice.
    if (!plan) plan = PlanRefill();
    Spawn(*point, *plan);
  }
}

PuzzleGame::RefillPlan PuzzleGame::PlanRefill() const {
  const bool boxesMayCome =
      !mClinchedWin && mCounters.mPOColorNum + mCounters.mPOSPKindNum >= PRESENTCARNIVAL_CAN_PC_FILL_PONUM;
  RefillPlan plan;
  // Each LIMIT kind gets at most one request per step, however short it is: with one piece present
  // and a limit of three, the second comes in this step and the third in a later one. Once the win
  // is clinched none is requested.
  for (const auto& [kind, rule] : mSPSpawnDicts) {
    if (rule.SpawnKind == PO_SPAWN_KIND::LIMIT) {
      if (!mClinchedWin && CountTowardLimit(kind) < rule.ExistMaxNum && !IsSpawnedOut(rule))
        plan.requests.push_back(&rule);
    } else if (!boxesMayCome && IsBetween(kind, PO_KIND::PCBOX1, PO_KIND::PCBOX3)) {
      plan.ignored.push_back(kind);
    }
  }
  IgnoreKindsAtTheirLimit(plan);
  return plan;
}

void PuzzleGame::IgnoreKindsAtTheirLimit(RefillPlan& plan) const {
  for (const auto& [kind, rule] : mSPSpawnDicts) {
    // For a weighted kind an ExistMaxNum of zero means no cap.
    const bool isCapped = rule.SpawnKind == PO_SPAWN_KIND::RATIO && rule.ExistMaxNum > 0;
    if (isCapped && CountTowardLimit(kind) >= rule.ExistMaxNum) plan.ignored.push_back(kind);
  }
}

// Kinds listed as a family share their limit: with two of one member and one of another, each of
// them counts as three.
int PuzzleGame::CountTowardLimit(PO_KIND kind) const {
  const auto family = PoLimitCountSameKindTbl.find(kind);
  if (family == PoLimitCountSameKindTbl.end()) return mCounters.mPOKindNums[kind];
  int count = 0;
  for (const PO_KIND member : family->second) count += mCounters.mPOKindNums[member];
  return count;
}

bool PuzzleGame::IsSpawnedOut(const SPSpawnData& rule) const {
  // A SpawnMaxNum of zero means that the kind never runs out.
  return rule.SpawnMaxNum > 0 && mCounters.mSpawnNums[rule.Kind] >= rule.SpawnMaxNum;
}

PO_KIND PuzzleGame::ChooseSpawn(const PuzzleBgObject& point, RefillPlan& plan) const {
  // Drawn up front because it is the answer whenever no request can be served. A point with
  // mIsBannedSpawnFall takes no requests at all.
  const PO_KIND drawn = mSpawnTable.GetRandomPOKind(point.mIsBannedSpawnFall, plan.ignored);
  if (point.mIsBannedSpawnFall || plan.requests.empty()) return drawn;

  // Only the first request is looked at. If it cannot be served here it stays in front and the
  // later ones wait behind it. IsSpawnedOut() is asked again, as a spawn earlier in this step may
  // have used up the number.
  const SPSpawnData& request = *plan.requests.front();
  // Two flowers from one point would arrive as a ready pair.
  if (IsSpawnedOut(request) || (request.Kind == PO_KIND::FLOWER && &point == mLastMagnetSpawnPoint)) return drawn;
  plan.requests.pop_front();
  return request.Kind;
}

void PuzzleGame::Spawn(const PuzzleBgObject& point, RefillPlan& plan) {
  const PO_KIND chosen = ChooseSpawn(point, plan);
  const PO_KIND kind = mSpawnTable.GetSpawnRandomKindExchange(chosen);
  // The caller tested the entry cell without a size, but the chosen kind may need more room. If it
  // does not fit, a request already taken from the plan is made anew by the plan of a later step.
  if (!mBoard.IsPlacable(EntryCell(point), PO_LAYER::NORMAL, DataOf(kind).mSize)) return;

  PuzzleObject& piece = CreatePuzzleObject(kind, PO_FORM::NORMAL, EntryCell(point), PO_LAYER::NORMAL);
  // On the board the piece already holds the entry cell, but it is drawn from the spawn point, so
  // that it is seen moving in.
  piece.localPosition = PuzzleBoard::GetDefaultCoords(point.mBoardPos);
  if (piece.GO()) piece.GO()->UpdatePosition();
  piece.SetFirstMoveInfo({.startpos = point.mBoardPos, .distpos = EntryCell(point), .grvdir = point.mGravityDir});
  mCounters.AddSpawnNum(chosen, kind);
  ClearStopFlag();

  // Looked up by the kind chosen, not by the one it was exchanged for, since the limits belong to
  // the spawn rule.
  const auto rule = mSPSpawnDicts.find(chosen);
  if (rule == mSPSpawnDicts.end()) return;
  if (IsSpawnedOut(rule->second)) mSpawnTable.RemovePORatio(chosen);
  if (kind == PO_KIND::FLOWER) mLastMagnetSpawnPoint = &point;
  // This piece may have filled a cap, which the remaining points of the step must respect.
  IgnoreKindsAtTheirLimit(plan);
}

}  // namespace jorvel
