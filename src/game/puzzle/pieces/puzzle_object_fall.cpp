// A piece's fall, and the bounce and the spring that its picture adds. `frames` is the step in thirtieths of a second.
#include "game/puzzle/board/fall_search.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"

namespace jorvel {

using namespace Define::Puzzle;

namespace {

Vector2 CoordsOf(Vector2Int cell) { return PuzzleBoard::GetDefaultCoords(cell); }

// The midpoint of the two cells, where a piece passes into or out of a warp.
Vector2 EdgeBetween(Vector2Int cell, Vector2Int neighbour) { return (CoordsOf(cell) + CoordsOf(neighbour)) / 2.0f; }

}  // namespace

void PuzzleObject::MoveStateStay() {
  // A failed search is remembered with the board's revision, and a resting piece doesn't search
  // again until that number changes.
  const uint64_t revision = mPG->Board().Revision();
  if (revision == mBlockedAtRevision || !mIsMovable || !mData->isMovable) return;
  if (GetMoveTargetCheck()) return StartMove();
  mBlockedAtRevision = revision;
}

// Plans the fall that is open now. False when there is none.
bool PuzzleObject::GetMoveTargetCheck() {
  FallSearch(mPG->Board(), mData->mSize, this).SearchMoveTarget(mBoardPos, mData->isCollectable, mMoveInfoList);
  return !mMoveInfoList.empty();
}

// Replaces any plan with this single step and starts at once, without a search.
void PuzzleObject::SetFirstMoveInfo(const MoveInfo& step) {
  mMoveInfoList.assign(1, step);
  StartMove();
}

// Needs a plan with at least one step, since TakeLandingCell reads the last one.
void PuzzleObject::StartMove() {
  // Kept before TakeLandingCell puts the piece elsewhere on the board: the piece ahead must be
  // looked up from the old cell.
  const Vector2Int from = mBoardPos;
  TakeLandingCell();
  BeginSegment();
  mMoveDist = 0;

  // A column falls together.
  const PuzzleObject* ahead = FallSearch(mPG->Board(), mData->mSize, this).GetFallBlockPO(from);
  // When the piece ahead is moving, its speed is copied and the next MoveStateMove skips gravity
  // once, so the two keep the same speed.
  mVelocityAdjustedFrame = ahead && ahead->mMoveState == MOVE_STATE::MOVE;
  mVelocity = mVelocityAdjustedFrame ? ahead->mVelocity : MOVE_INIT_SPEED;
  mMoveState = MOVE_STATE::MOVE;
}

// At once, so that the pieces behind can follow.
void PuzzleObject::TakeLandingCell() {
  // On the board the piece is at its goal from here on; only its picture still travels.
  MakeMoveInfoDetailList();
  const MoveInfo& last = mMoveInfoList.back();
  mPG->Board().RemovePuzzleObject(mBoardPos, mLayer);
  mPG->Board().PutPuzzleObject(*this, last.distpos, mLayer, last.collectable);
}

// Turns steps into straight segments. A plain step gives one; a warp step gives two, one into the
// entrance and one out of the exit.
void PuzzleObject::MakeMoveInfoDetailList() {
  mMoveInfoDetailList.clear();
  mNextSegment = 0;
  for (const MoveInfo& step : mMoveInfoList) {
    MoveInfoDetail whole{.startpos = CoordsOf(step.startpos),
                         .distpos = CoordsOf(step.distpos),
                         .grvdir = step.grvdir,
                         .collectable = step.collectable};
    if (!step.warp) {
      mMoveInfoDetailList.push_back(whole);
      continue;
    }
    const auto [entrance, exit] = mPG->Board().GetWarpInfo(step.warpindex);
    whole.warpindex = step.warpindex;
    whole.warpmask = true;

    MoveInfoDetail& in = mMoveInfoDetailList.emplace_back(whole);
    in.distpos = EdgeBetween(entrance->mBoardPos, entrance->mBoardPos + GravityTbl[step.grvdir]);
    // Only the second half ends in a cell, so only it can collect.
    in.collectable = false;

    MoveInfoDetail& out = mMoveInfoDetailList.emplace_back(whole);
    out.startpos = EdgeBetween(exit->mBoardPos, exit->mBoardPos - GravityTbl[exit->mGravityDir]);
    // The exit may point another way, and the bounce at the end follows this direction.
    out.grvdir = exit->mGravityDir;
    // Marks the exit half, at whose start BeginSegment plays the warp animation.
    out.warp = true;
  }
}

void PuzzleObject::BeginSegment() {
  const MoveInfoDetail& segment = mPlayingMoveInfoDetail = mMoveInfoDetailList[mNextSegment++];
  mMoveTgDist = glm::distance(segment.startpos, segment.distpos);
  // Start and end must differ, as their distance is the divisor.
  mMoveVector = (segment.distpos - segment.startpos) / mMoveTgDist;
  if (mGO) mGO->SetWarpMask(segment.warpmask);
  if (segment.warp) mPG->Presenter().PlayWarpingAnimation(segment.warpindex);
}

void PuzzleObject::MoveStateMove(float frames) {
  if (!std::exchange(mVelocityAdjustedFrame, false)) mVelocity += GRAVITY * frames;
  mVelocity = std::min(mVelocity, MOVE_SPEED_MAX);
  mMoveDist += mVelocity * frames;

  // One step may cross several segments. What is left over carries on: 130 moved on a segment of
  // 100 starts the next one at 30.
  while (mMoveDist >= mMoveTgDist) {
    if (mNextSegment == mMoveInfoDetailList.size()) {
      // At the end of the plan a further fall is looked for first, so a piece with a way on keeps
      // its speed and doesn't bounce.
      if (!GetMoveTargetCheck()) return EndMove();
      TakeLandingCell();
    }
    mMoveDist -= mMoveTgDist;
    BeginSegment();
  }
  localPosition = PuzzleUtil::WithDepth(mPlayingMoveInfoDetail.startpos + mMoveVector * mMoveDist);
}

void PuzzleObject::EndMove() {
  const MoveInfoDetail& last = mPlayingMoveInfoDetail;
  localPosition = PuzzleUtil::WithDepth(last.distpos);
  if (last.collectable) OnCollectRequest(PuzzleUtil::GetTriggerUniqueNumber(), mBoardPos, 0, 0);
  if (mGO) mGO->SetWarpMask(false);

  mBoundFlag = true;
  mBoundGrv = last.grvdir;
  // Points against the fall, so a faster landing bounces higher.
  mBoundVelocity = GravityV3Tbl[last.grvdir] * (-mVelocity * BOUND_MUL);
  mPG->PlaySE_Bound();
  mMoveState = MOVE_STATE::MOVEEND;
}

void PuzzleObject::UpdateBound(float frames) {
  mBoundVelocity += BoundGrvTbl[mBoundGrv] * frames;
  mBoundPosition += mBoundVelocity * frames;
  // Negative while the picture is still on the side it bounced to. Once it is back at or past its
  // place, the bounce ends and the offset is cleared.
  if (glm::dot(mBoundPosition, GravityV3Tbl[mBoundGrv]) < 0) return;
  mBoundPosition = {};
  mBoundFlag = false;
}

void PuzzleObject::SetSpring(Vector3 velocity) {
  // A push during a spring adds to the speed left; otherwise it starts afresh.
  mSpringVelocity = mSpringFlag ? mSpringVelocity + velocity : velocity;
  mSpringFlag = true;
}

void PuzzleObject::UpdateSpring(float frames) {
  // Halved once per call, whatever the length of the step: 4 goes to 2, 1, then 0.5, which counts
  // as settling.
  mSpringVelocity /= 2;
  const bool settling = glm::length(mSpringVelocity) <= 0.5f;
  if (settling) mSpringVelocity = {};

  mSpringPosition += mSpringVelocity * frames;
  if (glm::length(Vector2(mSpringPosition)) > SPRING_MAX_MAGNITUDE)
    mSpringPosition = glm::normalize(mSpringPosition) * SPRING_MAX_MAGNITUDE;
  if (!settling) return;

  // After the speed is gone the offset shrinks by a quarter per call and snaps to zero at length 1
  // or less: from 4 that takes five calls.
  mSpringPosition *= 0.75f;
  if (glm::length(mSpringPosition) > 1) return;
  mSpringPosition = {};
  mSpringFlag = false;
}

}  // namespace jorvel
