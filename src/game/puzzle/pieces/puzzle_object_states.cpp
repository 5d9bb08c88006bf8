// The requests that a piece takes, and the states in which it carries them out.
#include "engine/tween/ease.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"

namespace jorvel {

using namespace Define::Puzzle;

namespace {

constexpr float kChangeTime = 0.25f;
constexpr float kNoClickAfterChange = 0.2f;
constexpr float kCollectTime = 0.25f;
constexpr float kGlideTime = 0.5f;
constexpr float kBirdDelay = 0.75f;
// Until a piece has reached its goal's icon.
constexpr float kCrushedFlight = 0.75f;
constexpr float kCollectedFlight = 1;
constexpr float kBouquetFlight = 1.7f;

}  // namespace

bool PuzzleObject::Minds(CRUSHREASON reason) const {
  switch (reason) {
    case CRUSHREASON::SIDECRUSH: return mData->isSideCrushable;
    case CRUSHREASON::OVERLAY: return mData->isOverlayCrushable;
    case CRUSHREASON::SPECIALPIECE_EFFECT:
    case CRUSHREASON::SPECIALPIECE_EFFECT_RIRIVOBALL: return mData->isSPCrushable;
    default: return true;
  }
}

// False when this blast has hit that cell of the piece before.
bool PuzzleObject::TakeDamageID(const CrushInfo& hit) {
  // The id joins the blast with the cell it struck, so a piece of several cells can take one blast
  // once in each. Asking also records the hit, so callers ask last, when nothing else can refuse
  // it.
  const int id = PuzzleUtil::GetDamageID(hit.mCrushID, hit.mCrushPos.x, hit.mCrushPos.y);
  if (std::ranges::find(mDamageIDs, id) != mDamageIDs.end()) return false;
  mDamageIDs.push_back(id);
  return true;
}

bool PuzzleObject::OnCrushRequest(const CrushInfo& hit, float wait, float afterWait, bool additive) {
  if (!Minds(hit.mCrushReason)) return false;
  if (hit.mCrushReason == CRUSHREASON::SIDECRUSH && IsCrayon() && !ExistCrayonColor(hit.mSideCrushKind)) return false;
  // The copy is queued whether or not the piece can take the hit now, and the return value does
  // not tell of it. It carries no score or text, so a replay from `StateStay` does not pay the
  // blast's score again. If the same hit is also taken below, the copy has the same damage id and
  // is refused on replay while that id is still listed.
  if (additive && IsAddtiveDamageable()) {
    CrushInfo& queued = mAddtiveCrushInfos.emplace_back(hit);
    queued.mCrushScore = 0;
    queued.mIsNeedTextEffect = false;
  }
  // `IsStay` comes first: a busy piece must not note the id, or the same blast would be refused
  // when it is tried again later.
  if (!IsStay() || !TakeDamageID(hit)) return false;

  mCrushInfo = hit;
  mCrushAfterWaitTimer = afterWait;
  mIsMovable = false;
  Begin(STATE::CRUSHWAIT, wait);
  return true;
}

// The hit is spent on what covers the piece: `StateCapturedCrush` passes it to the overlay, and
// the piece returns to STAY, movable again and not counted as crushed.
bool PuzzleObject::OnCapturedCrushRequest(const CrushInfo& hit, float wait) {
  if (!Minds(hit.mCrushReason) || !IsStay() || !TakeDamageID(hit)) return false;
  mCrushInfo = hit;
  mIsMovable = false;
  Begin(STATE::CAPTUREDCRUSHWAIT, wait);
  return true;
}

// Only the plan is stored here. Kind and form are replaced in `StateChange`, so until then bonus,
// count and flight use the old ones. Asking for the present kind does nothing, even if `formReset`
// would have cleared the form.
void PuzzleObject::OnChangeKindRequest(const CrushInfo& cause, const KindChange& change) {
  if (change.kind == mKind) return;
  mCrushInfo = cause;
  mFeatureKind = change.kind;
  mFeatureForm = change.formReset ? PO_FORM::NORMAL : mForm;
  mChangeScore = change.score;
  mChangeAnime = change.anime;
  mChangeAfterTimer = change.afterWait;
  mChangeAndCrushTimer = 0;
  Begin(STATE::CHANGEWAIT, change.wait);
}

void PuzzleObject::OnChangeFormRequest(PO_FORM form, CRUSHREASON reason, float wait, bool anime) {
  if (form == mForm) return;
  mCrushInfo.mCrushReason = reason;
  mFeatureKind = mKind;
  mFeatureForm = form;
  mChangeAnime = anime;
  Begin(STATE::CHANGEWAIT, wait);
}

// `StateChange` starts the crush itself by going straight to CRUSHWAIT with `crushWait`. It does
// not pass through `OnCrushRequest`, so neither `Minds` nor the damage ids can refuse it.
bool PuzzleObject::OnChangeKindAndCrushRequest(const CrushInfo& cause, PO_KIND kind, MBCRUSH_BONUS_KIND bonus,
                                               float wait, float crushWait) {
  // One that is already on its way out must not come back.
  if (kind == mKind || mCrushed) return false;
  mCrushInfo = cause;
  mFeatureKind = kind;
  mFeatureForm = PO_FORM::NORMAL;
  mCrushBonusKind = bonus;
  mChangeAndCrush = true;
  mChangeAndCrushTimer = crushWait;
  mChangeAfterTimer = 0;
  mIsMovable = false;
  Begin(STATE::CHANGEWAIT, wait);
  return true;
}

// With a `bind`, `StateMaterial` holds this piece until that one is destroyed or has left its mix.
// It reads `mDestroyed` through a plain pointer, so the bound piece must stay allocated for as
// long as it is held here.
void PuzzleObject::OnMaterialRequest(const CrushInfo& cause, Vector3 target, float wait, float afterWait,
                                     const PuzzleObject* bind) {
  mCrushInfo = cause;
  mMatEffectTargetPos = target;
  mSPMixBind = bind;
  mCrushAfterWaitTimer = afterWait;
  mIsMovable = false;
  Begin(STATE::MATERIALWAIT, wait);
}

void PuzzleObject::OnSPMixRequest(const CrushInfo& cause, PO_SPMIXKIND kind, PO_KIND mirrorBallColor) {
  mCrushInfo = cause;
  mCrushInfo.mIsNeedTextEffect = true;
  mSPMixKind = kind;
  mSPMixMirrorBallColor = mirrorBallColor;
  mIsMovable = false;
  ChangeState(STATE::SPMIXWAIT);
}

void PuzzleObject::OnCollectRequest(int trigger, Vector2Int triggerPos, int score, float wait) {
  mCrushInfo = {.mTrgID = trigger, .mTrgPos = triggerPos, .mCrushScore = score, .mIsNeedTextEffect = true};
  mCrushAfterWaitTimer = 0;
  mIsMovable = false;
  Begin(STATE::COLLECTWAIT, wait);
}

void PuzzleObject::OnShuffleRequest(float wait, std::function<void()> finished) {
  mShuffleFinishCallback = std::move(finished);
  mIsMovable = false;
  Begin(STATE::SHUFFLEWAIT, wait);
}

// Asking again for the state that is already running only restarts its timer, since `ChangeState`
// then returns early.
void PuzzleObject::Begin(STATE state, float wait) {
  mWaitTimer = wait;
  ChangeState(state);
}

// The new state runs in this same step.
void PuzzleObject::ChangeState(STATE state) {
  if (state == mState) return;
  mState = state;
  mStateChange = true;
}

// STAY, BIRTH and WAIT run on each call; the others first use up `mWaitTimer`, so a handler marks
// the end of its state's wait, not the start. With steps of 1/30, a CHANGE begun with 0.25 has
// about 0.017 left after seven deductions and runs `StateChange` on the eighth. A handler that
// keeps its state, as `StateMaterial` may, is simply called again, the timer being spent.
void PuzzleObject::RunState(float deltaTime) {
  if (mState == STATE::STAY) return StateStay(deltaTime);
  if (mState == STATE::BIRTH) return StateBirth(deltaTime);
  if (mState == STATE::WAIT) return UpdateGlide(deltaTime);

  mWaitTimer -= deltaTime;
  if (mWaitTimer > 0) return;
  switch (mState) {
    case STATE::CHANGEWAIT: return StateChangeWait();
    case STATE::CHANGE: return StateChange();
    case STATE::CHANGEAFTERWAIT: return ChangeState(STATE::STAY);
    case STATE::MATERIALWAIT: return StateMaterialWait();
    case STATE::MATERIAL: return StateMaterial();
    case STATE::CRUSHWAIT: return Begin(STATE::CRUSH, 0);
    case STATE::CRUSH: return StateCrush();
    case STATE::CAPTUREDCRUSHWAIT: return Begin(STATE::CAPTUREDCRUSH, 0);
    case STATE::CAPTUREDCRUSH: return StateCapturedCrush();
    case STATE::SPMIXWAIT: return Begin(STATE::SPMIX, MATERIAL_MOVE_TIME);
    case STATE::SPMIX: return StateSPMix();
    case STATE::SPMIXAFTERWAIT: return Begin(STATE::DESTROYWAIT, 0);
    case STATE::COLLECTWAIT: return StateCollectWait();
    case STATE::COLLECT: return Begin(STATE::DESTROYWAIT, mCrushAfterWaitTimer);
    case STATE::SHUFFLEWAIT: return StateShuffleWait();
    case STATE::SHUFFLE: return StateShuffle();
    case STATE::DESTROYWAIT: return mPG->DestroyPuzzleObject(*this);
    default: return;
  }
}

void PuzzleObject::StateBirth(float deltaTime) {
  mBirthDelayTimer -= deltaTime;
  SetDisplay(mBirthDelayTimer <= 0);
  if (mBirthDelayTimer > 0) return;
  ChangeWaitAnime();
  ChangeState(STATE::STAY);
}

void PuzzleObject::StateStay(float deltaTime) {
  // At most one queued hit is taken: it moves the piece out of STAY, and the rest wait for its
  // return. Refused ones are dropped. The hit is moved into a local because `erase` destroys the
  // element, and `additive` is false so that a replay does not queue itself again.
  while (!mAddtiveCrushInfos.empty()) {
    const CrushInfo hit = std::move(mAddtiveCrushInfos.front());
    mAddtiveCrushInfos.erase(mAddtiveCrushInfos.begin());
    if (OnCrushRequest(hit, 0, NORMAL_CRUSH_FALLWAITTIME, false)) break;
  }
  if (mNoClickTimer > 0) mNoClickTimer -= deltaTime;
}

void PuzzleObject::StateChangeWait() {
  // Must run before `StateChange` overwrites `mForm`, since the bonus is that of the old form.
  if (mFeatureForm != mForm) ApplyFormBonus();
  // The tapped piece of a group counts as crushed, although it stays as the special.
  if (mCrushInfo.mCrushReason == CRUSHREASON::NORMAL) {
    AddCrushNum();
    FlyToGoal();
    mPG->CrushSide(SameBlast(NORMAL_CRUSH_FALLWAITTIME), mBoardPos, mKind);
    mPG->CrushOverlay(SameBlast(NORMAL_CRUSH_FALLWAITTIME), mBoardPos);
  }
  Begin(STATE::CHANGE, mChangeAnime ? kChangeTime : 0);
}

void PuzzleObject::StateChange() {
  // `ShowChange` may count the piece and fly it to its goal, which must happen under the old kind,
  // so it comes before `SetKind`. `IsSP` and `AddMakeSPNum` below need the new one.
  const bool organic = ShowChange();
  SetKind(mFeatureKind);
  mForm = mFeatureForm;
  // The exchange empties the score, so that a later change of form, which sets none, does not pay
  // it again.
  if (mChangeScore > 0) AddScore(std::exchange(mChangeScore, 0), mCrushInfo.mTrgID, mCrushInfo.mTrgPos);
  ResetDisplay();
  if (IsSP()) mPG->AddMakeSPNum(mKind, mForm, 1, organic);

  if (mChangeAndCrush) {
    if (mGO && mCrushBonusKind != MBCRUSH_BONUS_KIND::NORMAL) {
      mGO->ChangeBaseSprite(mCrushBonusKind == MBCRUSH_BONUS_KIND::STRIPE_SIDE ? SPRNAME_BOMBANDMISSILE_SIDE
                                                                               : SPRNAME_BOMBANDMISSILE_VERTICAL);
    }
    return Begin(STATE::CRUSHWAIT, mChangeAndCrushTimer);
  }
  mNoClickTimer = kNoClickAfterChange;
  if (mChangeAfterTimer <= 0) return ChangeState(STATE::STAY);
  mWaitTimer = mChangeAfterTimer;
  ChangeStateNextProccess(STATE::CHANGEAFTERWAIT);
}

// What goes with a change for its reason. True when the new piece counts as made by play.
bool PuzzleObject::ShowChange() {
  switch (mCrushInfo.mCrushReason) {
    case CRUSHREASON::RIRIVOBALL_EFFECT_CHANGE:
      AddCrushNum();
      FlyToGoal();
      [[fallthrough]];
    case CRUSHREASON::NONE: MakeChangeEffect(true); return false;
    case CRUSHREASON::PREBOOSTER:
      MakeChangeEffect(false);
      mPG->Presenter().PlaySound(AddressableKeyEnum::JV_SE_061);
      return false;
    case CRUSHREASON::REMAINDMOVEBONUS: MakeChangeSPPieceEffect(); return true;
    // Reasons without a case of their own strike the overlay here and then share the effect below.
    // NORMAL enters after this call because `StateChangeWait` has already struck the overlay for
    // it.
    default: mPG->CrushOverlay(SameBlast(NORMAL_CRUSH_FALLWAITTIME), mBoardPos); [[fallthrough]];
    case CRUSHREASON::NORMAL:
    case CRUSHREASON::FENNICKPOWER: MakeChangeEffect(true); return true;
  }
}

void PuzzleObject::StateMaterialWait() {
  AddCrushNum();
  AddCrushScore();
  if (mKind == PO_KIND::FLOWER) {
    mPG->AddConditionKindDisplayAddNums(mKind, 1, kBouquetFlight);
  } else {
    FlyToGoal();
    mPG->AddFennickPower(FENNICKPOWER_ADDER);
    if (mCrushInfo.mCrushReason == CRUSHREASON::NORMAL) mPG->CrushSide(SameBlast(0), mBoardPos, mKind);
    mPG->CrushOverlay(SameBlast(0), mBoardPos);
  }
  ApplyFormBonus();
  MakeMaterialEffect();
  SetDisplay(false);
  Begin(STATE::MATERIAL, MATERIAL_MOVE_TIME);
}

void PuzzleObject::StateMaterial() {
  // Asked again on each run; `mCrushAfterWaitTimer` starts to count only once the bound piece lets
  // go.
  if (mSPMixBind && !mSPMixBind->mDestroyed && mSPMixBind->IsSPMixState()) return;
  mSPMixBind = nullptr;
  Begin(STATE::DESTROYWAIT, mCrushAfterWaitTimer);
}

void PuzzleObject::StateCapturedCrush() {
  mPG->CrushOverlay(SameBlast(0), mBoardPos);
  PlayAnimeOnce(PO_ANIMIDX::TAP);
  mIsMovable = true;
  ChangeState(STATE::STAY);
}

void PuzzleObject::StateCollectWait() {
  AddCrushNum();
  AddCrushScore();
  mPG->AddConditionKindDisplayAddNums(mKind, 1, kCollectedFlight);
  mPG->Presenter().PlaySound(mData->mSize == PO_SIZE::X1Y1 ? AddressableKeyEnum::JV_SE_088
                                                           : AddressableKeyEnum::JV_SE_089);
  MakeCollectEffect();
  SetDisplay(false);
  Begin(STATE::COLLECT, kCollectTime);
}

void PuzzleObject::StateShuffleWait() {
  ChangeAnime(PO_ANIMIDX::FLOAT, {}, true);
  MovePiece({0, 0, localPosition.z - 1}, &PuzzleObject::ArriveInMiddle);
}

void PuzzleObject::ArriveInMiddle() { Begin(STATE::SHUFFLE, 0); }

void PuzzleObject::StateShuffle() {
  // The picture is redrawn and the cell's position read only now, so a kind or cell given to the
  // piece on its way to the middle shows from here on.
  ResetDisplay();
  ChangePic(PuzzleLinks::GetFormFromPOLink(mPG->Links().GetPOLink(*this)));
  MovePiece(CellPosition(), &PuzzleObject::ArriveHome);
}

void PuzzleObject::ArriveHome() {
  PlayAnimeOnce(PO_ANIMIDX::FLOATEND, true);
  mIsMovable = true;
  ChangeState(STATE::STAY);
  // The callback is taken out before it is called, and after STAY is set. It therefore finds the
  // piece at rest, and may ask for another shuffle without having its new callback wiped.
  if (const auto finished = std::exchange(mShuffleFinishCallback, nullptr)) finished();
}

void PuzzleObject::MovePiece(Vector3 target, void (PuzzleObject::*arrived)()) {
  // While the game is skipping, the glide starts with its whole time spent, so the first
  // `UpdateGlide` lands it.
  mGlide = {.from = localPosition, .to = target, .elapsed = mPG->IsSkipping() ? kGlideTime : 0, .arrived = arrived};
  ChangeState(STATE::WAIT);
}

void PuzzleObject::UpdateGlide(float deltaTime) {
  mGlide.elapsed += deltaTime;
  // InOutBack goes below 0 and above 1 near its ends, and the unclamped lerp keeps that swing. At
  // an elapsed 0.25 of 0.5 the piece is halfway.
  localPosition = LerpUnclamped(mGlide.from, mGlide.to, EvaluateEase(Ease::InOutBack, mGlide.elapsed / kGlideTime));
  if (mGlide.elapsed < kGlideTime) return;
  localPosition = mGlide.to;
  (this->*mGlide.arrived)();
}

// What a form gives when the piece goes, or loses it.
void PuzzleObject::ApplyFormBonus() {
  if (mForm == PO_FORM::MOVEPLUS) mPG->AddMoveNum(MOVEPLUS_ADD_NUM);
  if (mForm == PO_FORM::FENNICK) mPG->CrushSP_Fennick(*this, FENNICK_TG_NUM, kBirdDelay);
}

void PuzzleObject::AddCrushNum() {
  // `mCrushed` lets the piece count once, however many of its states come here.
  // `OnChangeKindAndCrushRequest` reads the same flag to refuse a piece that has been counted.
  if (!std::exchange(mCrushed, true)) mPG->AddCrushNum(mKind, mForm, 1);
}

void PuzzleObject::AddCrushScore() {
  AddScore(mCrushInfo.mCrushScore + mData->UnitScore, mCrushInfo.mTrgID, mCrushInfo.mTrgPos);
}

// The number is shown at `cell`, and gathers all that the trigger scores there.
void PuzzleObject::AddScore(int score, int trigger, Vector2Int cell) {
  // Added before the test below, so the score counts even when effects are not shown.
  mPG->AddScore(score);
  if (!ShowsEffects()) return;
  mPG->Presenter().MakeLinkScoreDisplay({
      .score = score,
      .key = PuzzleUtil::GetDamageID(trigger, cell.x, cell.y),
      .position = PuzzleBoard::GetDefaultCoords(cell),
      .piece = this,
      .together = mCrushInfo.mScoreTimmingPOs,
      .textEffect = mCrushInfo.mIsNeedTextEffect,
  });
}

void PuzzleObject::FlyToGoal() {
  if (!mPG->IsInhaled(mKind)) return;
  mPG->AddConditionKindDisplayAddNums(mKind, 1, kCrushedFlight);
  MakeCollectEffectS();
}

}  // namespace jorvel
