// What the tapped special of a combination fires, once the others have flown into it.
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"

namespace jorvel {

using namespace Define::Puzzle;

namespace {

constexpr float kFallWait = 0.5f;
constexpr float kWideCrossDelay = 0.15f;
constexpr float kWideCrossTime = 0.8f;
constexpr int kBigBombDistance = 3;
constexpr float kBigBombDelay = 1.633333f;
constexpr float kBigBombFallWait = 0.3f;
constexpr float kMirrorBallDelay = 1.5f;
constexpr float kTwoMirrorBallsDelay = 3;

// Works on a copy, so the trigger and crush numbers stay the same and the caller's blast is
// unchanged.
Blast Timed(Blast blast, float delay, float fallWait) {
  blast.delay = delay;
  blast.fallWait = fallWait;
  return blast;
}

}  // namespace

void PuzzleObject::StateSPMix() {
  // The stripes and bombs fired from this blast, bonuses included, share its crush number.
  const Blast blast = NewBlast(0, kFallWait);
  AddCrushNum();
  AddCrushScore();
  MakeSPMixEffect();
  // Everything is fired now, with later hits held back by their delays. The result only says how
  // long the piece waits afterwards.
  const float duration = FireSPMix(blast);
  SetDisplay(false);
  Begin(STATE::SPMIXAFTERWAIT, duration);
}

// Gives how long the piece keeps its cell.
float PuzzleObject::FireSPMix(Blast blast) {
  using enum PO_SPMIXKIND;
  switch (mSPMixKind) {
    case BOMBxSTRIPE:
    case BOMBxSTRIPE_BNS1:
      mPG->CrushSPMix_BombxStripe(Timed(blast, kWideCrossDelay, kWideCrossTime), mBoardPos);
      // The bonus stripe's fall wait includes its own delay, but the time returned below stays 0.8
      // with or without it.
      if (mSPMixKind == BOMBxSTRIPE_BNS1) {
        CrushSPMix_BombxStripeBonus(
            Timed(blast, BOMBSTRIPE_BONUS_EFFECT_DELAYTIME, BOMBSTRIPE_BONUS_EFFECT_DELAYTIME + kWideCrossTime));
      }
      mPG->RefuseTapsFor(kWideCrossTime);
      return kWideCrossTime;

    case BOMBxBOMB:
    case BOMBxBOMB_BNS1:
    case BOMBxBOMB_BNS2: {
      // Without a bonus the whole takes about 1.63 + 0.3 = 1.93, with one about 2.13.
      const float fallWait = mSPMixKind == BOMBxBOMB ? kBigBombFallWait : kFallWait;
      const float duration = kBigBombDelay + fallWait;
      mPG->CrushSP_Bomb(Timed(blast, kBigBombDelay, fallWait), kBigBombDistance);
      // The bonus stripes go off with the bomb, but their fall wait is the full duration.
      if (mSPMixKind != BOMBxBOMB) CrushSPMix_BombxBombBonus(Timed(blast, kBigBombDelay, duration));
      mPG->RefuseTapsFor(duration);
      return duration;
    }

    case MIRRORBALLxSTRIPE:
    case MIRRORBALLxSTRIPE_BNS1:
      FireMirrorBallMix(RirivoBallxStripeTbl, mSPMixKind == MIRRORBALLxSTRIPE_BNS1, AddressableKeyEnum::JV_SE_057);
      // The piece stays for 1.5 + 0.5 = 2, while taps are refused for the first 1.5 only.
      return kMirrorBallDelay + kFallWait;

    case MIRRORBALLxBOMB:
    case MIRRORBALLxBOMB_BNS1:
      FireMirrorBallMix(RirivoBallxBombTbl, mSPMixKind == MIRRORBALLxBOMB_BNS1, AddressableKeyEnum::JV_SE_058);
      return kMirrorBallDelay + kFallWait;

    case MIRRORBALLxMIRRORBALL:
      mPG->CrushSP_RirivoBallxRirivoBall(Timed(blast, kTwoMirrorBallsDelay, kFallWait), mBoardPos);
      // Covers the delay and the wait after it, 3 + 0.5 = 3.5.
      mPG->RefuseTapsFor(kTwoMirrorBallsDelay + kFallWait);
      return kFallWait;

    // Two stripes, with or without a bonus.
    default:
      mPG->CrushSPMix_StripexStripe(blast, mBoardPos);
      if (mSPMixKind == STRIPExSTRIPE_BNS1) {
        CrushSPMix_StripexStripeBonus(
            Timed(blast, STRIPE_BONUS_EFFECT_DELAYTIME, STRIPE_BONUS_EFFECT_DELAYTIME + kFallWait));
      }
      return kFallWait;
  }
}

void PuzzleObject::FireMirrorBallMix(std::span<const PO_KIND> kinds, bool bonus, AddressableKeyEnum sound) {
  mPG->RefuseTapsFor(kMirrorBallDelay);
  // Passes the piece itself and not the blast from StateSPMix, along with the colour to go for and
  // the kinds from the mix's table.
  mPG->CrushSP_RirivoBallxOther(*this, {mSPMixMirrorBallColor, kinds, bonus, kMirrorBallDelay, kFallWait, sound});
}

// Takes a row or column right beside the piece, and only one with placeable ground.
void PuzzleObject::CrushSPMix_StripexStripeBonus(const Blast& blast) { FireBonusStripe(blast, 1, true); }

// Two cells away, since the wide cross covers more; the line itself isn't tested for ground.
void PuzzleObject::CrushSPMix_BombxStripeBonus(const Blast& blast) { FireBonusStripe(blast, 2, false); }

// One more stripe, along a random one of the rows and columns at that distance which lies on the board.
void PuzzleObject::FireBonusStripe(const Blast& blast, int distance, bool needsPlayableLine) {
  static constexpr std::array<Vector2Int, 4> kSides{{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};
  const PuzzleBoard& board = mPG->Board();
  // Shuffled, and the first side that fits wins. If none fits, no stripe is fired.
  for (const Vector2Int& side : PuzzleUtil::Shuffle(kSides)) {
    const Vector2Int cell = mBoardPos + side * distance;
    // A side that differs in y leads to another row, so the stripe runs along it: from (4, 3),
    // side (0, 1) at distance 2 gives cell (4, 5) and a stripe along row 5.
    const bool horizontal = side.x == 0;
    const bool playable =
        horizontal ? board.IsExistPlacableBgHorizontal(cell.y) : board.IsExistPlacableBgVertical(cell.x);
    if (!board.IsInPlacableIdxArea(cell) || (needsPlayableLine && !playable)) continue;

    // Uses the blast's own delay, so that picture and hit come together.
    MakeStripeBonusEffect(horizontal, cell, blast.delay);
    return horizontal ? mPG->CrushSP_StripeH(blast, cell) : mPG->CrushSP_StripeV(blast, cell);
  }
}

void PuzzleObject::CrushSPMix_BombxBombBonus(const Blast& blast) {
  // Both stripes are always fired; chance decides only which goes first.
  for (const bool horizontal : PuzzleUtil::Shuffle(std::array{true, false})) {
    horizontal ? mPG->CrushSP_StripeH(blast, mBoardPos) : mPG->CrushSP_StripeV(blast, mBoardPos);
  }
}

}  // namespace jorvel
