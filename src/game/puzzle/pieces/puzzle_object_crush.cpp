// What each kind of piece does when a hit takes effect.
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"

namespace jorvel {

using namespace Define::Puzzle;
using Define::Jorvel::Port;

namespace {

// How long each special keeps its cell, and how long its blast takes to hit.
constexpr float kStripeTime = 0.5f;
// A bomb set off with a stripe uses kStripeTime in place of this.
constexpr float kBombTime = 0.2f;
constexpr float kBombDelay = 0.05f;
constexpr float kMirrorBallDelay = 1.5f;
// Added to the delay above: a mirror ball holds its cell for 1.5 + 0.5 = 2.
constexpr float kMirrorBallFallWait = 0.5f;
constexpr float kFlowerTime = 0.25f;
// Until a part has reached its goal's icon, or a bubble its cell.
constexpr float kPartFlight = 1.25f;
constexpr float kSeedFlight = 1.85f;
constexpr float kBubbleFlight = 0.5f;
// Indexed by the kind's distance from PCBOX1, so the order here must follow the order of the
// kinds.
constexpr std::array kPresentBoxPoints{3, 5, 9};

}  // namespace

// Sends the hit to the handler for the piece's kind. The order of the tests matters: the kinds
// that return early do their own counting, and those that get past them are counted once here
// before their handler runs.
void PuzzleObject::StateCrush() {
  // These count part by part, or not at all.
  if (mKind == PO_KIND::DANDELION) return CrushDandelion();
  if (IsCrayon()) return CrushCrayon();
  if (IsBubbleMaker()) return CrushBubbleMaker();
  if (IsBanana()) return CrushBanana();
  // Goes ahead of the shared counting because a hit from beside in the wrong colour must leave no
  // trace in count or score.
  if (IsColorWoodBox() || IsColorJamCookie()) return CrushColoredObstacle();

  AddCrushNum();
  AddCrushScore();
  FlyToGoal();
  if (IsMissile(mKind)) return CrushMissile();
  if (mKind == PO_KIND::BOMB) return CrushBomb();
  if (IsMirrorBall(mKind)) return CrushMirrorBall();
  if (IsKind(PO_KIND::WOODBOX1, PO_KIND::CAGE2) || IsKind(PO_KIND::CHOCOCHIPCOOKIE1, PO_KIND::CHOCOCHIPCOOKIE3))
    return CrushObstacle();
  if (mKind == PO_KIND::FLOWER) return CrushFlower();
  if (IsPresentCarnivalBox()) return CrushPresentBox();
  // What no test above has caught, the ordinary coloured pieces among them.
  CrushPlainPiece();
}

// Fires along the row or column of the piece, with a bomb of distance 1 on top when a bonus is
// set.
void PuzzleObject::CrushMissile() {
  const bool horizontal = mKind == PO_KIND::MISSILE_H;
  const bool withBomb = mCrushBonusKind != MBCRUSH_BONUS_KIND::NORMAL;
  withBomb ? MakeBombAndStripeEffect(horizontal) : MakeStripeEffect(horizontal, true);

  // Stripe and bomb share this one blast, and so one crush number.
  const Blast blast = NewBlast(0, kStripeTime);
  horizontal ? mPG->CrushSP_StripeH(blast, mBoardPos) : mPG->CrushSP_StripeV(blast, mBoardPos);
  // The overlay on the piece's own cell belongs to the hit that set the missile off, so it gets
  // that hit's number and not the new one.
  mPG->CrushOverlay(SameBlast(0), mBoardPos);
  if (withBomb) mPG->CrushSP_Bomb(blast, 1);
  Vanish(kStripeTime);
}

void PuzzleObject::CrushBomb() {
  const bool withStripe = mCrushBonusKind != MBCRUSH_BONUS_KIND::NORMAL;
  // With a stripe the bomb takes the stripe's timing, no delay and 0.5, so that both strike
  // together. Alone it waits 0.05 and has a fall wait of 0.2.
  const Blast blast = withStripe ? NewBlast(0, kStripeTime) : NewBlast(kBombDelay, kBombTime);
  mPG->CrushSP_Bomb(blast, 1);
  mPG->CrushOverlay(SameBlast(0), mBoardPos);
  if (withStripe) {
    const bool horizontal = mCrushBonusKind == MBCRUSH_BONUS_KIND::STRIPE_SIDE;
    MakeBombAndStripeEffect(horizontal);
    horizontal ? mPG->CrushSP_StripeH(blast, mBoardPos) : mPG->CrushSP_StripeV(blast, mBoardPos);
  } else {
    MakeBombEffect();
  }
  // The cell is held for the fall wait alone, 0.5 or 0.2. The delay is not added.
  Vanish(blast.fallWait);
}

void PuzzleObject::CrushMirrorBall() {
  MakeMirrorBallEffect(mKind, true);
  // Taps come back after 1.5, while the ball still holds its cell until 2.
  mPG->RefuseTapsFor(kMirrorBallDelay);
  const Blast blast = NewBlast(kMirrorBallDelay, kMirrorBallFallWait);
  // Only a tapped ball hits its neighbours. They get the new blast's numbers but a delay of 0, so
  // they don't wait for the ball's own 1.5.
  if (mCrushInfo.mCrushReason == CRUSHREASON::SPECIALPIECE_CLICK) {
    mPG->CrushSide({blast.trigger, blast.crush, this, 0, NORMAL_CRUSH_FALLWAITTIME}, mBoardPos, mKind);
  }
  mPG->CrushSP_RirivoBall(blast);
  mPG->CrushOverlay(SameBlast(NORMAL_CRUSH_FALLWAITTIME), mBoardPos);
  Vanish(kMirrorBallDelay + kMirrorBallFallWait);
}

void PuzzleObject::CrushObstacle() {
  MakeCrushEffect();
  // A kind with an entry in the table has a weaker stage to turn into. One without is at its last
  // stage and goes.
  PODamageTransTbl.contains(mKind) ? Degrade() : Vanish(mCrushAfterWaitTimer);
}

void PuzzleObject::CrushColoredObstacle() {
  // A hit from beside counts only in the obstacle's own colour. Otherwise the piece is freed to
  // move and goes back to rest, unscored. Other crush reasons skip the colour test.
  if (mCrushInfo.mCrushReason == CRUSHREASON::SIDECRUSH && mCrushInfo.mSideCrushKind != POColorTbl.at(mKind)) {
    mIsMovable = true;
    return ChangeState(STATE::STAY);
  }
  // The crush number rises only at the last stage, while the score below is added at every stage.
  if (!PODamageTransTbl.contains(mKind)) AddCrushNum();
  AddCrushScore();
  CrushObstacle();
}

void PuzzleObject::CrushFlower() {
  mPG->Presenter().PlaySound(AddressableKeyEnum::JV_SE_088);
  MakeCollectEffect();
  Vanish(kFlowerTime);
}

void PuzzleObject::CrushDandelion() {
  PlayAnimeOnce(PO_ANIMIDX::SHAKE);
  // When no more seeds are needed the piece just shakes: no seed, no score.
  if (mPG->IsNeedDandeLionSeed()) {
    mPG->AddDandeLionSeed(1);
    // Scored with the unit score of the seed, not of the dandelion.
    AddScore(mPG->DataOf(PO_KIND::DANDELION_SEED).UnitScore, mCrushInfo.mTrgID, mBoardPos);
    mPG->AddConditionKindDisplayAddNums(PO_KIND::DANDELION_SEED, 1, kSeedFlight);
    MakePotPointEffect();
  }
  ChangeState(STATE::STAY);
}

void PuzzleObject::CrushCrayon() {
  const int count = static_cast<int>(mCrayonColors.size());
  // The search for a colour runs back from the end, so the last match goes: with red, blue, red
  // and a red hit, index 2. It ends at -1 without a match, and then nothing is counted or removed.
  int index = count - 1;
  if (mCrushInfo.mCrushReason == CRUSHREASON::SIDECRUSH) {
    while (index >= 0 && mCrayonColors[index] != mCrushInfo.mSideCrushKind) --index;
    if (index >= 0) mPG->Presenter().PlaySound(AddressableKeyEnum::JV_SE_122, Port::SE2);
  } else {
    // The front row goes first.
    index = PuzzleUtil::Random(count > CRAYON_6_SIDE_NUM ? CRAYON_6_SIDE_NUM : 0, count);
  }
  if (index >= 0) {
    CountOnePart();
    mCrayonColors.erase(mCrayonColors.begin() + index);
    // The picture gets the index that the crayon had before it was erased from the list.
    if (mGO) mGO->CrushCrayon(index);
  }

  if (mGO && mCrayonColors.empty()) mGO->AllCrushCrayon();
  FinishPart(!mCrayonColors.empty());
}

void PuzzleObject::CrushBanana() {
  mPG->Presenter().PlaySound(AddressableKeyEnum::JV_SE_078, Port::SE2);
  // Keeps the points from dropping below zero and counts a part only when one was there. From 2
  // the piece shakes and stays; from 1 it reaches 0 and vanishes.
  if (mHp > 0) {
    --mHp;
    CountOnePart();
  }
  if (mGO) mHp > 0 ? mGO->CrushBanana() : mGO->AllCrushBanana();
  FinishPart(mHp > 0);
}

void PuzzleObject::CountOnePart() {
  AddCrushNum();
  AddCrushScore();
  mPG->AddConditionKindDisplayAddNums(mKind, 1, kPartFlight);
  // The piece may stay for its other parts, so the mark comes off after each one.
  mCrushed = false;
}

void PuzzleObject::FinishPart(bool partsLeft) {
  if (partsLeft) {
    PlayAnimeOnce(PO_ANIMIDX::SHAKE);
    return ChangeState(STATE::STAY);
  }
  // The overlay is hit only once the last part is gone.
  mPG->CrushOverlay(SameBlast(0), mBoardPos);
  MakeCrushEffect();
  Vanish(mCrushAfterWaitTimer);
}

void PuzzleObject::CrushBubbleMaker() {
  // Comes first, so that the early return below also leaves the maker at rest. A maker is never
  // used up here, nor counted.
  ChangeState(STATE::STAY);
  if (!mFunctionEnable || !mPG->IsCanMakeBubbleMaker()) return;
  PlayAnimeOnce(PO_ANIMIDX::SHAKE);
  const PO_KIND kind = mKind == PO_KIND::BUBBLE_MAKER1 ? PO_KIND::BUBBLE1 : PO_KIND::BUBBLE2;
  // Null means that no bubble was placed, and then none is shown flying.
  if (const PuzzleObject* bubble = mPG->MakeRandomPlacePO(kind, PO_LAYER::OVERLAY, OverlayLayers, kBubbleFlight)) {
    MakeBarrierMakerEffect(bubble->mBoardPos);
  }
}

void PuzzleObject::CrushPresentBox() {
  const int basePoints = kPresentBoxPoints[static_cast<int>(mKind) - static_cast<int>(PO_KIND::PCBOX1)];
  // The fraction is cut off: 5 points at a rate of 1.5 give 7.
  const int points = static_cast<int>(mPG->EventPointRate() * static_cast<float>(basePoints));
  mPG->AddEventPoint(points);
  // The points are already added above. This only times the shown counter, one point per arrival,
  // and does nothing when no flight is shown.
  for (const float arrival : MakeEventPointEffect(points)) mPG->AddEventPointDisplayAddNums(1, arrival);
  MakeGetPCBoxEffect();

  MakeBombEffect();
  mPG->CrushSP_Bomb(NewBlast(kBombDelay, mCrushAfterWaitTimer), 1);
  mPG->CrushOverlay(SameBlast(0), mBoardPos);
  Vanish(mCrushAfterWaitTimer);
}

void PuzzleObject::CrushPlainPiece() {
  if (mForm != PO_FORM::FENNICK) mPG->AddFennickPower(FENNICKPOWER_ADDER);
  const CRUSHREASON reason = mCrushInfo.mCrushReason;
  // Blasts from stripes and bombs don't spread to the neighbours; a plain match or a mirror ball's
  // hit does, unless an overlay on the cell bans links.
  const bool hitsNeighbours = reason == CRUSHREASON::NORMAL || reason == CRUSHREASON::SPECIALPIECE_EFFECT_RIRIVOBALL;
  if (hitsNeighbours && !mPG->Board().IsExistLinkBanOverlay(mBoardPos)) mPG->CrushSide(SameBlast(0), mBoardPos, mKind);
  mPG->CrushOverlay(SameBlast(0), mBoardPos);
  ApplyFormBonus();
  MakeCrushEffect();
  Vanish(mCrushAfterWaitTimer);
}

// Becomes the next weaker kind within this step.
void PuzzleObject::Degrade() {
  mCrushed = false;
  mIsMovable = true;
  // Keeps the trigger of the hit but takes a fresh crush number, so the change of kind counts as a
  // crush of its own.
  const CrushInfo cause{
      .mTrgID = mCrushInfo.mTrgID, .mTrgPos = mCrushInfo.mTrgPos, .mCrushID = PuzzleUtil::GetCrushUniqueNumber()};
  OnChangeKindRequest(cause, {.kind = PODamageTransTbl.at(mKind), .anime = false});
}

// The picture goes at once, while the piece waits in DESTROYWAIT for the given time.
void PuzzleObject::Vanish(float after) {
  SetDisplay(false);
  Begin(STATE::DESTROYWAIT, after);
}

// A blast of the piece's own, which may hit again what the blast that set it off has hit.
Blast PuzzleObject::NewBlast(float delay, float fallWait) const {
  return {mCrushInfo.mTrgID, PuzzleUtil::GetCrushUniqueNumber(), this, delay, fallWait};
}

// Passes on the blast that hit the piece.
Blast PuzzleObject::SameBlast(float fallWait) const {
  return {mCrushInfo.mTrgID, mCrushInfo.mCrushID, this, 0, fallWait};
}

}  // namespace jorvel
