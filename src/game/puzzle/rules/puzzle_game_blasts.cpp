// The areas that crushes, specials and boosters hit. Each only sends requests; the pieces do the rest.
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"

namespace jorvel {

using namespace Define::Puzzle;
using CrushInfo = PuzzleObject::CrushInfo;

namespace {

constexpr float kWaveTimePerCell = 0.075f;
constexpr float kMirrorBallRayTime = 0.25f;

// mTrgPos is the piece's own position and mCrushPos the cell that was hit; the two can differ for
// a piece larger than one cell.
CrushInfo HitOn(const PuzzleObject& piece, Vector2Int cell, const Blast& blast, CRUSHREASON reason) {
  return {.mTrgID = blast.trigger,
          .mTrgPos = piece.mBoardPos,
          .mCrushID = blast.crush,
          .mCrushPos = cell,
          .mCrushReason = reason};
}

// A colour piece scores as a group of one, 10 points; others get no score here. The result tells
// whether the piece took the request.
bool HitBySpecial(PuzzleObject& piece, Vector2Int cell, const Blast& blast, CRUSHREASON reason) {
  CrushInfo hit = HitOn(piece, cell, blast, reason);
  hit.mCrushScore = piece.IsColor() ? PuzzleUtil::CalNormalUnitScore(1) : 0;
  return piece.OnCrushRequest(hit, blast.delay, blast.fallWait);
}

}  // namespace

void PuzzleGame::CrushSide(const Blast& blast, Vector2Int cell, PO_KIND kind) {
  for (const Vector2Int& side : {Vector2Int(-1, 0), {1, 0}, {0, -1}, {0, 1}})
    RequestCrushSide(blast, cell + side, kind);
}

void PuzzleGame::RequestCrushSide(const Blast& blast, Vector2Int cell, PO_KIND kind) {
  // The overlay is asked first, because one that captures takes the hit alone and ends the loop
  // before the piece beneath is reached.
  for (PuzzleObject* piece : {mBoard.GetUpperOverlayPuzzleObject(cell), mBoard.GetPuzzleObject(cell)}) {
    if (!piece || piece == blast.source) continue;
    CrushInfo hit = HitOn(*piece, cell, blast, CRUSHREASON::SIDECRUSH);
    hit.mTrgPos = cell;
    hit.mSideCrushKind = kind;
    // The wait is passed on as what is left after the delay: a delay of 0.2 and a wait of 0.5
    // leave 0.3.
    piece->OnCrushRequest(hit, blast.delay, std::max(blast.fallWait - blast.delay, 0.0f));
    if (piece->IsCapture()) return;
  }
}

void PuzzleGame::CrushOverlay(const Blast& blast, Vector2Int cell) {
  if (PuzzleObject* overlay = mBoard.GetUpperOverlayPuzzleObject(cell)) {
    overlay->OnCrushRequest(HitOn(*overlay, cell, blast, CRUSHREASON::OVERLAY), blast.delay, blast.fallWait);
  }
}

void PuzzleGame::CrushSPEffect(const Blast& blast, Vector2Int cell) {
  PuzzleObject* overlay = mBoard.GetUpperOverlayPuzzleObject(cell);
  // A capturing overlay shields what lies beneath. Both pieces are looked up before either is hit,
  // so the first request cannot change who gets the second.
  PuzzleObject* beneath = overlay && overlay->IsCapture() ? nullptr : mBoard.GetPuzzleObject(cell);
  for (PuzzleObject* piece : {beneath, overlay}) {
    if (piece && piece != blast.source) HitBySpecial(*piece, cell, blast, CRUSHREASON::SPECIALPIECE_EFFECT);
  }
}

void PuzzleGame::CrushSP_StripeH(const Blast& blast, Vector2Int cell, float addTime) {
  CrushLine(blast, cell, {1, 0}, addTime);
}

void PuzzleGame::CrushSP_StripeV(const Blast& blast, Vector2Int cell, float addTime) {
  CrushLine(blast, cell, {0, 1}, addTime);
}

void PuzzleGame::CrushLine(const Blast& blast, Vector2Int cell, Vector2Int step, float addTime) {
  Blast front = blast;
  front.delay += addTime;
  // The starting cell is hit after one addTime, together with its direct neighbours.
  CrushSPEffect(front, cell);
  for (const Vector2Int& outward : {-step, step}) {
    for (int distance = 1; distance <= PUZZLE_MAX_WIDTH; ++distance) {
      // The later the hit, the shorter the wait, so that the whole line refills together.
      front.delay = blast.delay + static_cast<float>(distance) * addTime;
      // With no delay at the start, an addTime of 0.05 and a wait of 0.5, the third cell out is
      // hit at 0.15 and waits 0.35.
      front.fallWait = std::max(blast.fallWait - front.delay, 0.0f);
      CrushSPEffect(front, cell + outward * distance);
    }
  }
}

// Covers a square of 2 * distance + 1 cells a side, so 9 cells for a distance of 1. It centres on
// blast.source, which must not be null; CrushSPEffect leaves that piece itself out.
void PuzzleGame::CrushSP_Bomb(const Blast& blast, int distance) {
  for (int x = -distance; x <= distance; ++x) {
    for (int y = -distance; y <= distance; ++y) CrushSPEffect(blast, blast.source->mBoardPos + Vector2Int(x, y));
  }
}

void PuzzleGame::CrushSP_ColorAll(const Blast& blast, PO_KIND kind, bool mirrorBallEffect) {
  Blast each = blast;
  for (PuzzleObject* piece : mBoard.GetPuzzleObjects(kind)) {
    // Each piece gets a trigger number of its own, while the crush number stays that of the blast.
    each.trigger = PuzzleUtil::GetTriggerUniqueNumber();
    const bool taken = HitBySpecial(*piece, piece->mBoardPos, each, CRUSHREASON::SPECIALPIECE_EFFECT_RIRIVOBALL);
    if (taken && mirrorBallEffect) ShowMirrorBallHit(blast.source, *piece, 0);
  }
}

void PuzzleGame::CrushSP_RirivoBall(const Blast& blast) {
  if (IsMirrorBall(blast.source->Kind())) CrushSP_ColorAll(blast, ColorOfMirrorBall(blast.source->Kind()), true);
}

void PuzzleGame::CrushSPMix_StripexStripe(const Blast& blast, Vector2Int cell) {
  CrushSP_StripeH(blast, cell);
  CrushSP_StripeV(blast, cell);
}

void PuzzleGame::CrushSPMix_BombxStripe(const Blast& blast, Vector2Int cell) {
  for (const int offset : {-1, 0, 1}) CrushSP_StripeH(blast, cell + Vector2Int(0, offset));
  for (const int offset : {-1, 0, 1}) CrushSP_StripeV(blast, cell + Vector2Int(offset, 0));
}

// All change together, and then fire one after another.
void PuzzleGame::CrushSP_RirivoBallxOther(const PuzzleObject& ball, const MirrorBallMix& mix) {
  PieceList pieces = mBoard.GetPuzzleObjects(mix.color);
  // Pieces that already have a special form are left as they are. That can empty the list, and the
  // return below then also avoids a division by zero.
  std::erase_if(pieces, [](const PuzzleObject* piece) { return piece->IsSPForm(); });
  if (pieces.empty()) return;

  const float step = mix.delay / static_cast<float>(pieces.size());
  // With a mix.delay of 1 and 4 pieces the step is 0.25, and the waits are afterDelay plus 0.25,
  // 0.5, 0.75 and 1.
  float crushWait = mix.afterDelay + step;
  float rayDelay = 0;
  for (PuzzleObject* piece : pieces) {
    const CrushInfo cause = NewCause(piece->mBoardPos, CRUSHREASON::RIRIVOBALL_EFFECT_CHANGE);
    // Drawn before it is known whether the piece accepts, so these draws move the shared random
    // sequence on whatever the answer.
    const PO_KIND kind = PuzzleUtil::Pick(mix.kinds);
    const auto bonus =
        mix.bonus ? PuzzleUtil::Pick(MBCrushBonusKinds_MirrorBallxBomborMissile) : MBCRUSH_BONUS_KIND::NORMAL;
    if (piece->OnChangeKindAndCrushRequest(cause, kind, bonus, mix.delay, crushWait))
      ShowMirrorBallHit(&ball, *piece, rayDelay);
    crushWait += step;
    rayDelay += step / 2;
  }
  // By now crushWait is one step past the wait of the last piece.
  RefuseTapsFor(crushWait + mix.delay);
  mPresenter->PlaySound(mix.sound);
}

void PuzzleGame::CrushSP_RirivoBallxRirivoBall(const Blast& blast, Vector2Int start) {
  Blast wave = blast;
  for (int x = 0; x < PuzzleBoard::mFieldSize.x; ++x) {
    for (int y = 0; y < PuzzleBoard::mFieldSize.y; ++y) {
      wave.trigger = PuzzleUtil::GetTriggerUniqueNumber();
      // The wave spreads in a circle: from a start at 0, 0 the cell at 3, 4 lies 5 away and is hit
      // 0.375 later.
      wave.delay = blast.delay + kWaveTimePerCell * glm::distance(Vector2(x, y), Vector2(start));
      CrushSPEffect(wave, {x, y});
    }
  }
}

void PuzzleGame::ShowMirrorBallHit(const PuzzleObject* ball, const PuzzleObject& target, float delay) {
  if (IsSkipping()) return;
  const Vector3 at = PuzzleBoard::GetDefaultCoords(target.mBoardPos);
  if (ball)
    mPresenter->MakeMirrorBallLinkEffect(PuzzleBoard::GetDefaultCoords(ball->mBoardPos), at, delay, kMirrorBallRayTime);
  mPresenter->PlayEffect(AddressableKeyEnum::EF_MirrorBallSingleServant, at);
}

void PuzzleGame::SetSpringBomb(Vector2Int cell, int distance, float speed) {
  const CellRange reach{cell - distance, cell + distance};
  for (PuzzleObject* piece : mBoard.GetPuzzleObjects()) {
    // The centre has to be skipped: its offset has no length, so normalising it would give no
    // direction.
    if (piece->mBoardPos == cell || !reach.Contains(piece->mBoardPos)) continue;
    piece->SetSpring(Vector3(glm::normalize(Vector2(piece->mBoardPos - cell)) * speed, 0));
  }
}

}  // namespace jorvel
