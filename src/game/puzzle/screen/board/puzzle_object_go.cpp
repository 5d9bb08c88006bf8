/*
 * Dresses pooled views for their pieces, keeps sprites, sorting order, collider and position in
 * step with the piece, and strips the view again before it is parked. SetLogic has to come before
 * Setup, whose Init steps read the piece directly; after ToRecycle the view has no piece, and taps
 * and updates do nothing. Animations are requested through an integer of the animator, and the
 * clip's end event runs the one stored callback.
 */
#include "game/puzzle/screen/board/puzzle_object_go.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider_2d.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_renderer.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"
#include "game/puzzle/screen/board/piece_parts.h"
#include "game/puzzle/screen/board/puzzle_board_view.h"
#include "game/ui/animation/animator_parameter.h"

namespace jorvel {

using namespace Define::Puzzle;
using AnimatorParameter::PuzzleObjectGOAnimator;
using Key = AddressableKeyEnum;

namespace {

// On a bird piece, the hint of a mirror ball and those of the other specials are drawn smaller.
constexpr Vector3 FKPIECE_PICSCALE_SP0{0.8f, 0.8f, 1};
constexpr Vector3 FKPIECE_PICSCALE_SP1{0.85f, 0.85f, 1};
constexpr int kBananas = 6;

// The reference is emptied before the effect goes back, because the pool may hand the same object
// to another piece, and a reference kept here would then act on that piece's effect.
void GiveBack(Ref<PuzzlePoolObject>& effect) {
  if (effect) std::exchange(effect, nullptr)->DestroyObject();
}

template <class Holder>
void Discard(Ref<Holder>& holder) {
  if (!holder) return;
  holder->sceneObject().SetActive(false);
  std::exchange(holder, nullptr)->sceneObject().Destroy();
}

}  // namespace

REGISTER_COMPONENT(PuzzleObjectGO);
REGISTER_COMPONENT(PuzzleObjectGOEffect);

void PuzzleObjectGOBase::Describe(ComponentFields<PuzzleObjectGOBase>& f) {
  f("mBaseSpriteRender", &PuzzleObjectGOBase::mBaseSpriteRender);
  f("mPicSpriteRender", &PuzzleObjectGOBase::mPicSpriteRender);
  f("mAnimator", &PuzzleObjectGOBase::mAnimator);
  f.ClipEvent("OnFinishAnimationTrigger", &PuzzleObjectGOBase::OnFinishAnimationTrigger);
}

PuzzleObjectGOBase::Anime PuzzleObjectGOBase::GetNowAnime() const {
  // A request counts at once, so that a second one in the same frame can take it back.
  const int requested = mAnimator->GetInteger(PuzzleObjectGOAnimator::AnimRequestHash);
  return static_cast<Anime>(requested != 0 ? requested : mAnimator->GetInteger(PuzzleObjectGOAnimator::AnimIdxHash));
}

// An accepted request replaces the stored callback, so that of the animation it interrupts is not
// run. A dropped request also drops the `finished` it came with, so a caller that depends on its
// callback has to pass `force`.
void PuzzleObjectGOBase::ChangeAnime(Anime index, Callback<> finished, bool force) {
  if (!force && index == GetNowAnime()) return;
  mAnimator->SetInteger(PuzzleObjectGOAnimator::AnimRequestHash, static_cast<int>(index));
  OnFinishAnimation = std::move(finished);
}

void PuzzleObjectGOBase::OnFinishAnimationTrigger() {
  // A copy, since the callback may replace itself.
  const Callback<> finished = OnFinishAnimation;
  // The callback stays stored after the call, so it runs again at each further end event until
  // ChangeAnime or ToRecycle replaces it.
  finished();
}

void PuzzleObjectGO::Describe(ComponentFields<PuzzleObjectGO>& f) {
  f.Base<PuzzleObjectGOBase>();
  f("mCollider", &PuzzleObjectGO::mCollider);
}

void PuzzleObjectGO::Setup(PuzzleBoardView& board) {
  mBoard = board;
  // ToRecycle leaves the animator enabled, so switching it off here puts the base sprite's
  // transform back to rest before bottles, bananas and effects are parented to it.
  AnimatorEnable(false);
  SetWarpMask(false);
  ResetDisplay();
  InitCrayons();
  InitBanana();
  InitPresentCarnivalEffect();
  UpdatePosition();
}

void PuzzleObjectGO::ToRecycle() {
  GiveBack(mPreSPMixEffect);
  GiveBack(mPresentCarnivalEffect);
  Discard(mBottoleParent);
  Discard(mBananaParent);
  OnFinishAnimation = {};
  mLogic = nullptr;
  // Only an enabled animator starts afresh when it is put away.
  SetShown(true);
  AnimatorEnable(true);
}

void PuzzleObjectGO::ResetDisplay() {
  if (!mLogic) return;
  const PuzzleObject::PuzzleObjectData& data = mLogic->Data();
  mBaseSpriteRender->SetSprite(data.baseSprites[static_cast<size_t>(mLogic->Form())]);
  ShowPic(PO_PICFORM::NORMAL);

  const int order = OrderInLayerTbl[mLogic->mLayer] + data.sortingOrderOffset;
  mBaseSpriteRender->SetSortingOrder(order);
  mPicSpriteRender->SetSortingOrder(order + 1);

  const Vector2 cells = data.Size();
  mCollider->SetSize(PuzzleBoard::mCellSize * cells);
  // The transform lies on the first cell of a large piece, so the collider is moved to the middle
  // of its block: by half a cell each way for 2 by 2 cells, and not at all for a single cell.
  mCollider->SetOffset(PuzzleBoard::mCellSize * (cells - 1.0f) / 2.0f);
  mCollider->SetEnabled(mLogic->mLayer == PO_LAYER::NORMAL);
}

void PuzzleObjectGO::UpdatePosition() {
  if (!mLogic) return;
  const Vector3 position = mLogic->DisplayPosition();
  if (position != transform().localPosition()) transform().SetLocalPosition(position);
  const float alpha = EntranceAlpha();
  mBaseSpriteRender->SetAlpha(alpha);
  mPicSpriteRender->SetAlpha(alpha);
}

// A new piece fades in as it leaves its spawn point, which lies outside the board's frame.
float PuzzleObjectGO::EntranceAlpha() const {
  if (mLogic->IsStop()) return 1;
  const Vector2 place = Vector2(mLogic->localPosition) / PuzzleBoard::mCellSize + Vector2(PuzzleBoard::mFieldSize / 2);
  const Vector2 cell = glm::round(place);
  const PuzzleBgObject* ground = mLogic->Game().Board().GetPuzzleBgObject(cell);
  if (!ground || ground->mKind != BG_KIND::SPAWNPOINT) return 1;
  // At the centre of the spawn cell the piece is invisible, a quarter of a cell away it is at 0.5,
  // and half a cell away it is opaque. From there on rounding picks the neighbouring cell, so
  // along a row or column the fade ends without a jump.
  return std::min(2 * glm::distance(place, cell), 1.0f);
}

void PuzzleObjectGO::ChangeBaseSprite(std::string_view name) {
  mBaseSpriteRender->SetSprite(PuzzleUtil::GetPuzzleSprite(name));
}

void PuzzleObjectGO::ChangePic(PO_PICFORM form) {
  if (mLogic && form != mPicForm) ShowPic(form);
}

// Does its work even when the form is unchanged, unlike ChangePic. ResetDisplay needs that, since
// a reused view can still carry the former piece's emblem under the same form.
void PuzzleObjectGO::ShowPic(PO_PICFORM form) {
  mPicForm = form;
  mPicSpriteRender->SetSprite(mLogic->Data().picSpriteTable[static_cast<size_t>(form)]);
  mPicSpriteRender->SetEnabled(mPicSpriteRender->sprite() != nullptr);

  Vector3 scale(1);
  if (mLogic->Form() == PO_FORM::FENNICK && form != PO_PICFORM::NORMAL) {
    scale = form == PO_PICFORM::MIRRORBALL ? FKPIECE_PICSCALE_SP0 : FKPIECE_PICSCALE_SP1;
  }
  mPicSpriteRender->transform().SetLocalScale(scale);
}

void PuzzleObjectGO::PreSPMixEffect(bool enable) {
  if (!enable) return GiveBack(mPreSPMixEffect);
  if (!mPreSPMixEffect) mPreSPMixEffect = mBoard->Attach(Key::Ef_SpecialPieceUnion, mBaseSpriteRender->transform());
}

void PuzzleObjectGO::InitPresentCarnivalEffect() {
  if (!mLogic->IsPresentCarnivalBox() || !mLogic->Game().isChanceStage || mPresentCarnivalEffect) return;
  mPresentCarnivalEffect = mBoard->Attach(Key::Ef_ChanceStageBottlePiece, mBaseSpriteRender->transform());
}

void PuzzleObjectGO::SetWarpMask(bool masked) {
  const MaskInteraction interaction = masked ? MaskInteraction::VisibleOutsideMask : MaskInteraction::None;
  mBaseSpriteRender->SetMaskInteraction(interaction);
  mPicSpriteRender->SetMaskInteraction(interaction);
}

void PuzzleObjectGO::AnimatorEnable(bool enable) {
  // Switched off in the middle of a clip, the base sprite would stay squashed or shifted, so it is
  // set back to rest. When the animator is already off, the transform is left alone.
  if (!enable && mAnimator->enabled()) {
    Transform& base = mBaseSpriteRender->transform();
    base.SetLocalPosition({});
    base.SetLocalScale(1);
    base.SetLocalEulerAngles({});
  }
  mAnimator->SetEnabled(enable);
}

void PuzzleObjectGO::InitCrayons() {
  const KindList& colors = mLogic->mCrayonColors;
  // Only three or six colours get a bottle holder. With another count, or when the prefab is not
  // cached, mBottoleParent stays empty and the crush calls for crayons do nothing.
  if (colors.size() != 3 && colors.size() != 6) return;
  const bool large = colors.size() == 6;
  const auto holder = PuzzleBoardView::Make(large ? Key::Bottole6 : Key::Bottole3, mBaseSpriteRender->transform());
  if (!holder) return;
  mBottoleParent = holder->GetComponent<PuzzleBottoleParent>();
  mBottoleParent->Init(*mBoard);
  for (size_t i = 0; i < colors.size(); ++i) {
    const std::string& sprite = (large ? Bottle6SpriteNameTbl : Bottle3SpriteNameTbl).at(colors[i]);
    mBottoleParent->SetPartSprite(i, PuzzleUtil::GetPuzzleSprite(sprite));
  }
}

void PuzzleObjectGO::InitBanana() {
  // The holder is made only for a banana piece that still has all six hit points. One that starts
  // with fewer has no holder, so CrushBanana and AllCrushBanana do nothing on it.
  if (!mLogic->IsBanana() || mLogic->mHp != kBananas) return;
  const auto holder = PuzzleBoardView::Make(Key::Banana6, mBaseSpriteRender->transform());
  if (!holder) return;
  mBananaParent = holder->GetComponent<PuzzleBananaParent>();
  mBananaParent->Init(*mBoard);
}

void PuzzleObjectGO::CrushCrayon(int index) {
  if (mBottoleParent) mBottoleParent->Crush(index);
}

void PuzzleObjectGO::AllCrushCrayon() {
  if (mBottoleParent) mBottoleParent->AllCrush();
}

void PuzzleObjectGO::CrushBanana() {
  if (mBananaParent) mBananaParent->Crush();
}

void PuzzleObjectGO::AllCrushBanana() {
  if (mBananaParent) mBananaParent->AllCrush();
}

void PuzzleObjectGO::OnPointerClick(const PointerEventData&) {
  if (mLogic) mLogic->Game().OnClickPuzzleObject(*mLogic);
}

// Takes a snapshot: the shadow does not follow later changes of the view. Both renderers get the
// same offset, so the emblem stays in front of its base; orders 10 and 11 with an offset of 100
// become 110 and 111.
void PuzzleObjectGOEffect::MakeShadow(const PuzzleObjectGO& view, int orderOffset) {
  SetDisplay(view.mBaseSpriteRender->sprite(), view.mPicSpriteRender->sprite());
  mBaseSpriteRender->SetSortingOrder(view.mBaseSpriteRender->sortingOrder() + orderOffset);
  mPicSpriteRender->SetSortingOrder(view.mPicSpriteRender->sortingOrder() + orderOffset);
  transform().CopyPlacement(view.transform());
}

void PuzzleObjectGOEffect::SetDisplay(std::shared_ptr<Sprite> base, std::shared_ptr<Sprite> pic) {
  mBaseSpriteRender->SetSprite(std::move(base));
  mPicSpriteRender->SetSprite(std::move(pic));
}

Ref<PuzzleObjectGO> PuzzleObjectGOPool::Get() {
  if (mList.empty()) return nullptr;
  const Ref<PuzzleObjectGO> view = mList.back();
  mList.pop_back();
  view->SetShown(true);
  return view;
}

// Only hides and parks the view. ToRecycle has to come first, as nothing here lets go of the
// piece, its effects or the stored callback.
void PuzzleObjectGOPool::Set(PuzzleObjectGO& view) {
  view.SetShown(false);
  view.transform().SetParent(mCemetery, false);
  mList.emplace_back(view);
}

}  // namespace jorvel
