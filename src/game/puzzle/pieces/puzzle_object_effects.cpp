// Which effect and which sound go with each thing that a piece does. None of it touches the rules.
#include "game/puzzle/puzzle_game.h"

namespace jorvel {

using namespace Define::Puzzle;
using enum AddressableKeyEnum;

namespace {

// A stripe's effect is drawn upright.
constexpr float kLyingDown = 90;
// When the first event point reaches its counter, and each further one after it.
constexpr float kFirstPointFlight = 1.15f;
// Three points arrive at 1.15, 1.25 and 1.35.
constexpr float kPointInterval = 0.1f;

// CrashOf uses the kind itself as the index, so the colours must stand in the order of the first
// kinds, starting from 0.
constexpr std::array kPieceCrashes{Ef_Explosion_PieceCrashColorRed,    Ef_Explosion_PieceCrashColorGreen,
                                   Ef_Explosion_PieceCrashColorBlue,   Ef_Explosion_PieceCrashColorYellow,
                                   Ef_Explosion_PieceCrashColorOrange, Ef_Explosion_PieceCrashColorPurple};
// Same order of colours as above, but indexed by the colour that POColorTbl gives for the box.
constexpr std::array kBoxCrashes{Ef_Explosion_WoodenBoxColorRed,    Ef_Explosion_WoodenBoxColorGreen,
                                 Ef_Explosion_WoodenBoxColorBlue,   Ef_Explosion_WoodenBoxColorYellow,
                                 Ef_Explosion_WoodenBoxColorOrange, Ef_Explosion_WoodenBoxColorPurple};

struct Crash {
  AddressableKeyEnum effect;
  AddressableKeyEnum sound;
  // Left empty, it is handed on as it is, with no port chosen here.
  std::optional<Define::Jorvel::Port> port = {};
};

// Picks by the first test that fits. A kind that fits none gets the wooden box's effect and sound,
// so a new kind of obstacle needs a line of its own to look different.
Crash CrashOf(const PuzzleObject& piece) {
  const PO_KIND kind = piece.Kind();
  if (piece.IsColor()) {
    // The form changes only the sound; the effect follows the colour.
    return {kPieceCrashes[static_cast<int>(kind)], piece.Form() == PO_FORM::MOVEPLUS ? JV_SE_060 : JV_SE_046,
            Define::Jorvel::Port::SE2};
  }
  if (IsBetween(kind, PO_KIND::BUBBLE1, PO_KIND::BUBBLE3)) return {Ef_Explosion_SoapBubble, JV_SE_079};
  // Any capture other than CAGE1 gets the second cage's effect.
  if (piece.IsCapture()) return {kind == PO_KIND::CAGE1 ? Ef_Explosion_Cage : Ef_Explosion_Cage2, JV_SE_081};
  if (IsBetween(kind, PO_KIND::CHOCOCHIPCOOKIE1, PO_KIND::CHOCOCHIPCOOKIE3)) return {Ef_Explosion_JamCookie, JV_SE_082};
  if (piece.IsColorWoodBox()) return {kBoxCrashes[static_cast<int>(POColorTbl.at(kind))], JV_SE_080};
  if (piece.IsColorJamCookie()) return {Ef_Explosion_JamCookie, JV_SE_123};
  return {Ef_Explosion_WoodenBox, JV_SE_080};
}

}  // namespace

// False without a picture or while the game is skipping. The effect methods ask this first, so
// both sound and effect drop out together.
bool PuzzleObject::ShowsEffects() const { return mGO && !mPG->IsSkipping(); }

void PuzzleObject::PlayEffect(AddressableKeyEnum effect, Vector3 position, AddressableKeyEnum sound,
                              float degrees) const {
  if (!ShowsEffects()) return;
  mPG->Presenter().PlayEffect(effect, position, degrees);
  // kNoKey means a silent effect.
  if (sound != kNoKey) mPG->Presenter().PlaySound(sound);
}

// Calls the presenter directly, as PlayEffect has no way to pass a port. The effect sits where the
// piece is drawn now, with its depth set to 0, and not at the centre of its cell.
void PuzzleObject::MakeCrushEffect() const {
  if (!ShowsEffects()) return;
  const Crash crash = CrashOf(*this);
  mPG->Presenter().PlayEffect(crash.effect, {localPosition.x, localPosition.y, 0});
  mPG->Presenter().PlaySound(crash.sound, crash.port);
}

void PuzzleObject::MakeChangeEffect(bool sound) const {
  PlayEffect(Ef_ChangePiece, DisplayPosition(), sound ? JV_SE_049 : kNoKey);
}

void PuzzleObject::MakeChangeSPPieceEffect() const { PlayEffect(Ef_ChangePiece2, DisplayPosition(), JV_SE_049); }

void PuzzleObject::MakeStripeEffect(bool horizontal, bool sound) const {
  // A horizontal stripe is the upright effect turned by 90 degrees.
  PlayEffect(Ef_Missile, CellPosition(), sound ? JV_SE_051 : kNoKey, horizontal ? kLyingDown : 0);
}

// Whether to show it is decided now, not when the delay is over.
void PuzzleObject::MakeStripeBonusEffect(bool horizontal, Vector2Int cell, float delay) const {
  if (!ShowsEffects()) return;
  // The callback holds the game and copies of the values, but not the piece, which may be gone by
  // the time it runs.
  mPG->AddPuzzleInvoke(delay, [game = mPG, horizontal, cell] {
    game->Presenter().PlayEffect(Ef_MissileBonus, PuzzleBoard::GetDefaultCoords(cell), horizontal ? kLyingDown : 0);
    game->Presenter().PlaySound(JV_SE_051);
  });
}

void PuzzleObject::MakeBombAndStripeEffect(bool horizontal) const {
  // Each direction has an effect of its own here, so nothing is turned.
  PlayEffect(horizontal ? EF_BombandMissileSide : EF_BombandMissileVertical, CellPosition(), JV_SE_051);
}

void PuzzleObject::MakeBombEffect() const { PlayEffect(Ef_Bomb, CellPosition(), JV_SE_052); }

void PuzzleObject::MakeMirrorBallEffect(PO_KIND kind, bool sound) const {
  // The table is read before PlayEffect checks whether effects are shown, so the kind needs an
  // entry even while skipping.
  PlayEffect(MirrorBallEffectTbl.at(kind), CellPosition(), sound ? JV_SE_053 : kNoKey);
}

void PuzzleObject::MakeSPMixEffect() const {
  using enum PO_SPMIXKIND;
  // A bonus changes the picture only for two bombs; the other mixes look the same with or without
  // it.
  switch (mSPMixKind) {
    case BOMBxSTRIPE:
    case BOMBxSTRIPE_BNS1: return PlayEffect(EF_BombxMissile, CellPosition(), JV_SE_055);
    case BOMBxBOMB: return PlayEffect(Ef_BombxBomb, DisplayPosition(), JV_SE_056);
    case BOMBxBOMB_BNS1:
    case BOMBxBOMB_BNS2: return PlayEffect(Ef_BombxBombPlus, DisplayPosition(), JV_SE_056);
    case MIRRORBALLxSTRIPE:
    case MIRRORBALLxSTRIPE_BNS1:
    case MIRRORBALLxBOMB:
    // Silent, because FireMirrorBallMix hands the mix's own sound along with the blast.
    case MIRRORBALLxBOMB_BNS1: return MakeMirrorBallEffect(mSPMixMirrorBallColor, false);
    case MIRRORBALLxMIRRORBALL: return PlayEffect(EF_MirrorBallDouble, CellPosition(), JV_SE_059);
    // Two stripes make a cross: one lying and silent, one upright that carries the sound for both.
    default: MakeStripeEffect(true, false); return PlayEffect(Ef_Missile, CellPosition(), JV_SE_054);
  }
}

void PuzzleObject::MakeMaterialEffect() const {
  // The target must be set in mMatEffectTargetPos beforehand.
  if (ShowsEffects()) mPG->Presenter().FlyMaterial(*this, mMatEffectTargetPos, MATERIAL_MOVE_TIME);
}

void PuzzleObject::MakeCollectEffectS() const {
  if (ShowsEffects()) mPG->Presenter().FlyCrushedToGoal(*this);
}

void PuzzleObject::MakeCollectEffect() const {
  if (ShowsEffects()) mPG->Presenter().FlyCollectedToGoal(*this);
}

void PuzzleObject::MakeBarrierMakerEffect(Vector2Int target) const {
  if (!ShowsEffects()) return;
  // Must pair makers and bubbles as CrushBubbleMaker does, or the flying bubble would differ from
  // the one that lands.
  const std::string_view sprite = mKind == PO_KIND::BUBBLE_MAKER1 ? SPRNAME_BUBBLE1 : SPRNAME_BUBBLE2;
  mPG->Presenter().FlyBubble(*this, sprite, PuzzleBoard::GetDefaultCoords(target));
  mPG->Presenter().PlaySound(JV_SE_096);
}

void PuzzleObject::MakePotPointEffect() const {
  if (!ShowsEffects()) return;
  mPG->Presenter().FlySeedToGoal(*this);
  mPG->Presenter().PlaySound(JV_SE_093);
}

void PuzzleObject::MakeGetPCBoxEffect() const {
  if (!ShowsEffects()) return;
  mPG->Presenter().OpenPresentBox(*this);
  mPG->Presenter().PlaySound(JV_SE_042);
}

// Gives the arrival time of each point, for the caller to raise the shown counter by. The list is
// empty when there are no points, when effects are off or when the presenter starts no flight, so
// the caller then queues nothing.
std::vector<float> PuzzleObject::MakeEventPointEffect(int points) const {
  std::vector<float> arrivals;
  if (points <= 0 || !ShowsEffects() || !mPG->Presenter().FlyEventPoints(*this, points)) return arrivals;
  for (int i = 0; i < points; ++i) arrivals.push_back(kFirstPointFlight + kPointInterval * static_cast<float>(i));
  return arrivals;
}

}  // namespace jorvel
