// The bonus after a win: the specials left on the board go off, and each move left over turns a piece into a stripe.
// The two alternate until neither is left.
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"

namespace jorvel {

namespace {

constexpr float kSpecialInterval = 0.3f;
constexpr float kMoveInterval = 0.15f;
// A spark's flight from the counter. Its piece begins to change just before it lands.
constexpr float kSparkFlight = 1;
constexpr float kChangeLead = 0.2f;
constexpr float kPassTail = 0.25f;
constexpr int kSparksPerCountEffect = 4;

}  // namespace

// True when no special is left and the board rests.
bool PuzzleGame::RemindSPPOWait(float deltaTime) {
  mRemindSPPOWaitTime += deltaTime;
  if (mRemindSPPOWaitTime < kSpecialInterval) return false;
  mRemindSPPOWaitTime -= kSpecialInterval;

  PuzzleObject* special = mBoard.GetCrushableFirstSPPuzzleObject();
  if (special) FireSpecial(*special, false);
  return !special && mIsAllStop;
}

// Starts a pass. True when there is nothing to convert, which ends the bonus.
bool PuzzleGame::RemindMoveNumBonusWaitStart() {
  if (mMoveNum == 0) return true;
  PieceList pieces = mBoard.GetPuzzleObjects();
  std::erase_if(pieces, [](const PuzzleObject* piece) { return !piece->IsColor() || !piece->IsStay(); });
  mRemindMoveNumBonusWaitTime = 0;
  if (pieces.empty()) return mIsAllStop;

  pieces = PuzzleUtil::Shuffle(std::move(pieces));
  const int count = std::min(static_cast<int>(pieces.size()), mMoveNum);
  mMoveNum -= count;
  float start = 0;
  for (int i = 0; i < count; ++i, start += kMoveInterval) {
    PuzzleObject& piece = *pieces[i];
    AddMoveNumDisplayAddNums(1, start);
    MakeMoveNumBonusEffect(PuzzleBoard::GetDefaultCoords(piece.mBoardPos), start, i % kSparksPerCountEffect == 0);

    PuzzleObject::CrushInfo cause = NewCause(piece.mBoardPos, CRUSHREASON::REMAINDMOVEBONUS);
    cause.mIsNeedTextEffect = true;
    piece.OnChangeKindRequest(cause, {.kind = PuzzleUtil::Pick(PuzzleObject::RirivoBallxStripeTbl),
                                      .wait = start + kSparkFlight - kChangeLead,
                                      .score = PuzzleUtil::CalClearBonusChangeScore(++mRemindMoveNumBonusCounter)});
  }
  mRemindMoveNumBonusWaitTime = start + kSparkFlight + kPassTail;
  mRemindMoveNumBonusAnimWaitTime = start;
  mPresenter->MoveNumBonusAnimStart();
  return false;
}

// True when the pass is over.
bool PuzzleGame::RemindMoveNumBonusWait(float deltaTime) {
  const bool wasPulsing = mRemindMoveNumBonusAnimWaitTime > 0;
  mRemindMoveNumBonusAnimWaitTime -= deltaTime;
  if (wasPulsing && mRemindMoveNumBonusAnimWaitTime <= 0) mPresenter->MoveNumBonusAnimStop();
  mRemindMoveNumBonusWaitTime -= deltaTime;
  return mRemindMoveNumBonusWaitTime <= 0;
}

void PuzzleGame::MakeMoveNumBonusEffect(Vector3 target, float delay, bool countEffect) {
  if (IsSkipping()) return;
  AddPuzzleInvoke(delay, [this, target, countEffect] {
    if (!IsSkipping() && !mLastPuzzleSkip) mPresenter->FlyMoveBonus(target, kSparkFlight, countEffect);
  });
}

}  // namespace jorvel
