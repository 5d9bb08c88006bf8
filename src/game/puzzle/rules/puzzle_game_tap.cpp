// From a tap to a move: a group is crushed or becomes a special, flowers are collected, specials fire or combine.
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"

namespace jorvel {

using namespace Define::Puzzle;
using CrushInfo = PuzzleObject::CrushInfo;

namespace {

// The HUD warns when the moves fall to this.
constexpr int kFewMoves = 5;
constexpr float kNewSpecialPause = 0.1f;

// Empty when the link's form makes no special, which tells MakeSPPOFromPO to leave the tap to the
// next handler. A mirror ball takes its kind from the link's first piece.
std::optional<PO_KIND> SpecialOf(const PieceList& link) {
  switch (PuzzleLinks::GetFormFromPOLink(&link)) {
    case PO_PICFORM::STRIPE_H: return PO_KIND::MISSILE_H;
    case PO_PICFORM::STRIPE_V: return PO_KIND::MISSILE_V;
    case PO_PICFORM::BOMB: return PO_KIND::BOMB;
    case PO_PICFORM::MIRRORBALL: return MirrorBallOf(link.front()->Kind());
    default: return std::nullopt;
  }
}

// For a link that gathers in its tapped piece.
CrushInfo GatheringCause(const PuzzleObject& tapped, const PieceList& link, CRUSHREASON reason, int scoreEach) {
  CrushInfo cause = PuzzleGame::NewCause(tapped.mBoardPos, reason);
  cause.mCrushScore = scoreEach;
  // A copy of the list, shared by all copies of the cause, so it stays as it was at the tap when
  // the links are rebuilt.
  cause.mScoreTimmingPOs = std::make_shared<const PieceList>(link);
  return cause;
}

// Only the upper overlay on the piece's own cell is looked at, and only CAGE2 counts; under any
// other overlay the piece is handled as usual.
bool IsInStrongCage(const PuzzleBoard& board, const PuzzleObject& piece) {
  const PuzzleObject* overlay = board.GetUpperOverlayPuzzleObject(piece.mBoardPos);
  return overlay && overlay->Kind() == PO_KIND::CAGE2;
}

}  // namespace

// Starts with the trigger and the crush on the same cell. Callers that hit a whole link then move
// mCrushPos from piece to piece and keep the numbers, which ties the hits to one tap.
CrushInfo PuzzleGame::NewCause(Vector2Int cell, CRUSHREASON reason) {
  return {.mTrgID = PuzzleUtil::GetTriggerUniqueNumber(),
          .mTrgPos = cell,
          .mCrushID = PuzzleUtil::GetCrushUniqueNumber(),
          .mCrushPos = cell,
          .mCrushReason = reason};
}

void PuzzleGame::ClickPuzzleObject(Vector2Int cell, PO_LAYER layer) {
  if (PuzzleObject* piece = mBoard.GetPuzzleObject(cell, layer)) OnClickPuzzleObject(*piece);
}

// A group of two or more goes to the first handler that takes it: a new special, then flowers,
// then a plain crush. A special combines if it can and fires alone if not. Each of these costs one
// move, whatever the size of the group, while a lone ordinary piece only wobbles and costs
// nothing.
void PuzzleGame::OnClickPuzzleObject(PuzzleObject& piece) {
  Stir();
  if (!AcceptsTap(piece) || !PassTutorialTapGate(piece)) return;

  const PieceList* link = mLinks.GetPOLink(piece);
  if (link && link->size() >= 2) {
    if (!MakeSPPOFromPO(piece, *link) && !CollectFlower(piece, *link)) CrushPOLink(piece, *link);
    return SpendMove();
  }
  if (!piece.IsClickSpecialPO()) return Wobble(piece);

  const PieceList* specials = mLinks.GetSPMixPOLink(piece);
  if (!specials || !MakeSPMix(piece, *specials)) FireSpecial(piece, true);
  // Only specials start this pause, and it is AcceptsTap that waits for it to run out.
  mInputSpanTime = SP_INPUT_SPAN;
  SpendMove();
}

// Everything must hold at once: input open, no compliment, combination or tutorial pending, a move
// left, and the piece itself at rest and reachable under its overlay. The overlay test takes the
// piece's size, as a large piece covers several cells.
bool PuzzleGame::AcceptsTap(const PuzzleObject& piece) const {
  const bool isOpen = mCanInput && mState != STATE::BOOSTER_SELECT && mComplimentRequest == COMPLIMENT::NONE &&
                      mInputSpanTime <= 0 && !IsExistSPMixEffect() && mTutorialRequests.empty();
  return isOpen && mMoveNum >= 1 && !mPresenter->IsBusyHud() && piece.IsStay() && !piece.IsNoClickTimerExist() &&
         mBoard.IsClickableOverlay(piece.mBoardPos, piece.Data().mSize);
}

void PuzzleGame::Wobble(PuzzleObject& piece) {
  piece.PlayAnimeOnce(PuzzleObject::PO_ANIMIDX::TAP);
  mPresenter->PlaySound(AddressableKeyEnum::JV_SE_047);
}

void PuzzleGame::SpendMove() {
  DecMoveNum(1);
  ClearStopFlag();
  mPresenter->PartnerCrushAnime();
  // The first landing of a move is always heard.
  mBoundSoundTimer = 0;
}

void PuzzleGame::DecMoveNum(int moves) {
  // Compared before and after, so the warning comes on crossing the limit: from 6 to 5 it sounds,
  // from 5 to 4 it does not.
  const bool hadPlenty = mMoveNum > kFewMoves;
  AddMoveNum(-moves);
  if (hadPlenty && mMoveNum <= kFewMoves) mPresenter->NoticeRemainMove();
}

// Counted rather than flagged, so refusals that overlap end with the last of them. The count is
// shared with running combinations.
void PuzzleGame::RefuseTapsFor(float seconds) {
  IncSPMixEffectCounter();
  AddPuzzleInvoke(seconds, [this] { DecSPMixEffectCounter(); });
}

// The tapped piece turns into the special and the rest of the link flies to it. A piece in a
// strong cage cannot leave its cell, so it is hit where it stands. Nothing is touched when false
// is returned, so the caller can still treat the link in another way.
bool PuzzleGame::MakeSPPOFromPO(PuzzleObject& tapped, const PieceList& link) {
  const std::optional<PO_KIND> special = SpecialOf(link);
  if (!special) return false;

  const int scoreEach = PuzzleUtil::CalNormalUnitScore(static_cast<int>(link.size()));
  CrushInfo cause = GatheringCause(tapped, link, CRUSHREASON::NORMAL, scoreEach);
  tapped.OnChangeKindRequest(cause, {.kind = *special, .score = scoreEach, .afterWait = kNewSpecialPause});
  for (PuzzleObject* piece : link) {
    if (piece == &tapped) continue;
    // Only the crush cell follows the piece; the trigger stays on the tapped cell.
    cause.mCrushPos = piece->mBoardPos;
    if (IsInStrongCage(mBoard, *piece)) {
      piece->OnCapturedCrushRequest(cause, 0);
    } else {
      piece->OnMaterialRequest(cause, tapped.localPosition, 0, NORMAL_CRUSH_FALLWAITTIME);
    }
  }
  return true;
}

// Reached only after MakeSPPOFromPO has declined, so a flower group whose form makes a special
// becomes one. The gathering gives no score, and the tapped flower is sent along with the others.
bool PuzzleGame::CollectFlower(PuzzleObject& tapped, const PieceList& link) {
  if (tapped.Kind() != PO_KIND::FLOWER) return false;
  const CrushInfo cause = GatheringCause(tapped, link, CRUSHREASON::NORMAL, 0);
  for (PuzzleObject* piece : link) piece->OnMaterialRequest(cause, tapped.localPosition, NORMAL_CRUSH_FALLWAITTIME, 0);
  // Skipping leaves out only the effect; the flowers are already gathered.
  if (IsSkipping()) return true;

  // The number and the place are captured by value, because the link and the tapped piece may have
  // changed by the time the effect is due.
  AddPuzzleInvoke(PuzzleObject::MATERIAL_MOVE_TIME,
                  [this, flowers = static_cast<int>(link.size()), at = tapped.localPosition] {
                    mPresenter->MakeFlowerCollectEffect(flowers, at);
                  });
  return true;
}

void PuzzleGame::CrushPOLink(PuzzleObject& tapped, const PieceList& link) {
  CrushInfo hit = NewCause(tapped.mBoardPos, CRUSHREASON::NORMAL);
  for (PuzzleObject* piece : link) {
    hit.mCrushPos = piece->mBoardPos;
    // The score for each piece depends on the size of the whole link, pieces that score nothing
    // included.
    hit.mCrushScore =
        piece->Data().isIgnoreLinkScore ? 0 : PuzzleUtil::CalNormalUnitScore(static_cast<int>(link.size()));
    if (IsInStrongCage(mBoard, *piece)) {
      piece->OnCapturedCrushRequest(hit, 0);
    } else {
      piece->OnCrushRequest(hit, 0, NORMAL_CRUSH_FALLWAITTIME);
    }
  }
}

bool PuzzleGame::MakeSPMix(PuzzleObject& tapped, const PieceList& link) {
  const auto [kind, color] = PuzzleLinks::GetSPMixKindFromPOLink(link);
  // Returns before any piece is asked to do anything, so OnClickPuzzleObject can fire the tapped
  // special alone.
  if (kind == PO_SPMIXKIND::NONE) return false;

  const CrushInfo cause = GatheringCause(tapped, link, CRUSHREASON::NONE, SPMIX_MATUNITSCORE);
  tapped.OnSPMixRequest(cause, kind, color);
  for (PuzzleObject* piece : link) {
    if (piece != &tapped) piece->OnMaterialRequest(cause, tapped.localPosition, 0, NORMAL_CRUSH_FALLWAITTIME, &tapped);
  }
  mCounters.AddMakeSPMixNum(kind, static_cast<int>(link.size()));
  // Keeps the highest kind made so far, which relies on the order of PO_SPMIXKIND.
  mComplimentSPMIXKind = std::max(mComplimentSPMIXKind, kind);
  return true;
}

void PuzzleGame::FireSpecial(PuzzleObject& special, bool textEffect) {
  CrushInfo hit = NewCause(special.mBoardPos, CRUSHREASON::SPECIALPIECE_CLICK);
  hit.mIsNeedTextEffect = textEffect;
  special.OnCrushRequest(hit, 0, NORMAL_CRUSH_FALLWAITTIME);
}

}  // namespace jorvel
