// A piece's birth, its step, and what it passes on to its view.
#include "game/puzzle/pieces/puzzle_object.h"

#include "game/puzzle/puzzle_game.h"

namespace jorvel {

using namespace Define::Puzzle;

namespace {

// clear() leaves the capacity alone, and the move hands that storage on, so a reused piece need
// not allocate its lists again.
template <class T>
std::vector<T> Emptied(std::vector<T>& list) {
  list.clear();
  return std::move(list);
}

}  // namespace

// The lists are rescued first, as the assignment replaces every member, the view pointer included:
// a view has to be set again afterwards. The order below matters too: CellPosition() reads
// mBoardPos, and InitCrayons() reads mKind.
void PuzzleObject::Init(PO_KIND kind, PO_FORM form, Vector2Int pos, PO_LAYER layer, float birthDelay) {
  // Only the lists' storage is kept.
  PuzzleObject fresh(*mPG);
  fresh.mDamageIDs = Emptied(mDamageIDs);
  fresh.mMoveInfoList = Emptied(mMoveInfoList);
  fresh.mMoveInfoDetailList = Emptied(mMoveInfoDetailList);
  *this = std::move(fresh);

  mKind = kind;
  mData = &mPG->DataOf(kind);
  mForm = form;
  mBoardPos = pos;
  mLayer = layer;
  localPosition = CellPosition();
  mBirthDelayTimer = birthDelay;
  InitCrayons();
  if (IsBanana()) mHp = BANANA_NUM;
}

void PuzzleObject::InitCrayons() {
  if (!IsCrayon()) return;
  const int count = IsKind(PO_KIND::CRAYON_6_SAME, PO_KIND::CRAYON_6_DIFF) ? CRAYON_6_NUM : CRAYON_6_SIDE_NUM;
  if (mKind == PO_KIND::CRAYON_3_SAME || mKind == PO_KIND::CRAYON_6_SAME) {
    // The colour is drawn once and repeated, so all the crayons match; the other branch asks for a
    // whole set of colours.
    mCrayonColors.assign(count, mPG->Spawns().GetRandomPOKind(true));
  } else {
    mCrayonColors = mPG->Spawns().GetRandomCrayonColors(count);
  }
}

// A state that raises mStateChange has its successor run within the same step, with the same
// deltaTime. The movement tests are in sequence for a like reason: a piece can start, move and
// come to rest in one step.
void PuzzleObject::Update(float deltaTime) {
  if (mDestroyed) return;
  do {
    mStateChange = false;
    RunState(deltaTime);
  } while (mStateChange && !mDestroyed);
  if (mDestroyed) return;

  const float frames = deltaTime / kReferenceFrame;
  if (mMoveState == MOVE_STATE::STAY) MoveStateStay();
  if (mMoveState == MOVE_STATE::MOVE) MoveStateMove(frames);
  if (mMoveState == MOVE_STATE::MOVEEND) mMoveState = MOVE_STATE::STAY;
  if (mBoundFlag) UpdateBound(frames);
  if (mSpringFlag) UpdateSpring(frames);
}

void PuzzleObject::SetKind(PO_KIND kind) {
  // The early return also keeps mCrushed, so setting the same kind again does not let the piece be
  // counted twice.
  if (kind == mKind) return;
  mKind = kind;
  mData = &mPG->DataOf(kind);
  mCrushed = false;
}

bool PuzzleObject::ExistCrayonColor(PO_KIND color) const {
  return std::ranges::find(mCrayonColors, color) != mCrayonColors.end();
}

bool PuzzleObject::CanFennickTarget() const {
  if (!IsStay() || !mData->isSPCrushable || IsSP()) return false;
  return !IsBubbleMaker() || (mFunctionEnable && mPG->IsCanMakeBubbleMaker());
}

void PuzzleObject::SetGO(PuzzleObjectView* view) {
  mGO = view;
  if (mGO) mGO->SetLogic(this);
}

void PuzzleObject::DetachGO() {
  // The pointer is cleared before the view is told, so the piece already has no view when
  // SetLogic() runs.
  if (mGO) std::exchange(mGO, nullptr)->SetLogic(nullptr);
}

void PuzzleObject::SetDisplay(bool shown) {
  if (mGO) mGO->SetShown(shown);
}

void PuzzleObject::DefaultDisplay() {
  localPosition = CellPosition();
  ResetDisplay();
}

void PuzzleObject::ResetDisplay() {
  if (mGO) mGO->ResetDisplay();
}

void PuzzleObject::ChangePic(PO_PICFORM form) {
  if (mGO) mGO->ChangePic(form);
}

void PuzzleObject::PreSPMixEffect(bool enable) {
  if (mGO) mGO->PreSPMixEffect(enable);
}

bool PuzzleObject::IsWaitAnime() const {
  using enum PO_ANIMIDX;
  const PO_ANIMIDX now = GetNowAnime();
  // Without a view the animation is NONE, which counts as waiting.
  return now == NONE || now == WAIT || now == TAP || now == OFFWAIT || now == APPEAL;
}

void PuzzleObject::ChangeAnime(PO_ANIMIDX index, Callback<> finished, bool force) {
  if (!ShowsEffects()) return finished();
  // A resting piece has its animator switched off by mToRest, so any other animation has to switch
  // it on first.
  if (index != PO_ANIMIDX::WAIT) mGO->AnimatorEnable(true);
  mGO->ChangeAnime(index, std::move(finished), force);
}

void PuzzleObject::PlayAnimeOnce(PO_ANIMIDX index, bool force) {
  if (!mGO) return;
  // Made once: the idle hint plays this every few seconds on a resting board, which should allocate nothing.
  if (!mBackToWait) mBackToWait = Bind(mPG, [this] { ChangeWaitAnime(); });
  ChangeAnime(index, mBackToWait, force);
}

void PuzzleObject::ChangeWaitAnime(bool force) {
  if (!mGO) return;
  if (mKind == PO_KIND::BUBBLE_MAKER1)
    mGO->ChangeBaseSprite(mFunctionEnable ? SPRNAME_BUBBLE_MAKER1_ON : SPRNAME_BUBBLE_MAKER1_OFF);
  if (mKind == PO_KIND::BUBBLE_MAKER2)
    mGO->ChangeBaseSprite(mFunctionEnable ? SPRNAME_BUBBLE_MAKER2_ON : SPRNAME_BUBBLE_MAKER2_OFF);
  // The sprite is chosen above this return, so that a maker that is off shows its off picture.
  // OFFWAIT gets no callback, so the animator is not put to rest after it.
  if (!mFunctionEnable) return ChangeAnime(PO_ANIMIDX::OFFWAIT, {}, force);

  // An idle piece costs no animation.
  if (!mToRest) {
    // The view is tested again because it may have been detached while the animation played.
    mToRest = Bind(mPG, [this] {
      if (mGO) mGO->AnimatorEnable(false);
    });
  }
  ChangeAnime(PO_ANIMIDX::WAIT, mToRest, force);
}

}  // namespace jorvel
