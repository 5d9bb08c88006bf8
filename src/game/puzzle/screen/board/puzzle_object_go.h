// The picture of a piece: a base sprite with an emblem over it, an animator that squashes both, and a collider for
// taps.
#pragma once

#include "engine/scene/scene_object.h"
#include "engine/ui/events/pointer_event.h"
#include "game/puzzle/pieces/puzzle_object_view.h"

namespace jorvel {

class Animator;
class BoxCollider2D;
class PuzzleBananaParent;
class PuzzleBoardView;
class PuzzleBottoleParent;
class PuzzlePoolObject;
class Sprite;
class SpriteRenderer;

// Every clip of its controller ends with the event OnFinishAnimationTrigger.
class PuzzleObjectGOBase : public Component {
 public:
  using Anime = Define::Anime::PO_ANIMIDX;

  Anime GetNowAnime() const;
  // Without `force`, asking for what plays already changes nothing, and the earlier callback stays.
  void ChangeAnime(Anime index, Callback<> finished = {}, bool force = false);

  static void Describe(ComponentFields<PuzzleObjectGOBase>& f);

  Ref<SpriteRenderer> mBaseSpriteRender;
  Ref<SpriteRenderer> mPicSpriteRender;

 protected:
  Ref<Animator> mAnimator;
  Callback<> OnFinishAnimation;

 private:
  void OnFinishAnimationTrigger();
};

class PuzzleObjectGO : public PuzzleObjectGOBase, public PuzzleObjectView, public IPointerClickHandler {
 public:
  // Dresses a view for the piece that has just been given it.
  void Setup(PuzzleBoardView& board);
  // Lets go of the piece and of all effects, before it goes back to the pool.
  void ToRecycle();

  void SetLogic(PuzzleObject* piece) override { mLogic = piece; }
  void ResetDisplay() override;
  void UpdatePosition() override;
  bool IsShown() const override { return sceneObject().activeSelf(); }
  void SetShown(bool shown) override { sceneObject().SetActive(shown); }
  void ChangeBaseSprite(std::string_view name) override;
  void ChangePic(PO_PICFORM form) override;
  void PreSPMixEffect(bool enable) override;
  void SetWarpMask(bool masked) override;
  void AnimatorEnable(bool enable) override;
  Anime GetNowAnime() const override { return PuzzleObjectGOBase::GetNowAnime(); }
  void ChangeAnime(Anime index, Callback<> finished, bool force) override {
    PuzzleObjectGOBase::ChangeAnime(index, std::move(finished), force);
  }
  void CrushCrayon(int index) override;
  void AllCrushCrayon() override;
  void CrushBanana() override;
  void AllCrushBanana() override;

  void OnPointerClick(const PointerEventData&) override;

  static void Describe(ComponentFields<PuzzleObjectGO>& f);

 private:
  void ShowPic(PO_PICFORM form);
  void InitCrayons();
  void InitBanana();
  void InitPresentCarnivalEffect();
  float EntranceAlpha() const;

  PuzzleObject* mLogic = nullptr;
  Ref<PuzzleBoardView> mBoard;
  Ref<BoxCollider2D> mCollider;
  PO_PICFORM mPicForm{};
  Ref<PuzzlePoolObject> mPreSPMixEffect;
  Ref<PuzzlePoolObject> mPresentCarnivalEffect;
  Ref<PuzzleBottoleParent> mBottoleParent;
  Ref<PuzzleBananaParent> mBananaParent;
};

// A copy of a piece's picture, for flying.
class PuzzleObjectGOEffect : public PuzzleObjectGOBase {
 public:
  // Takes on the view's sprites and placement, that much in front of it.
  void MakeShadow(const PuzzleObjectGO& view, int orderOffset);
  void SetDisplay(std::shared_ptr<Sprite> base, std::shared_ptr<Sprite> pic);
};

// The idle views.
class PuzzleObjectGOPool {
 public:
  explicit PuzzleObjectGOPool(Ref<Transform> cemetery) : mCemetery(cemetery) {}

  // The one that came back last, active again. Empty when there is none.
  Ref<PuzzleObjectGO> Get();
  void Set(PuzzleObjectGO& view);

 private:
  std::vector<Ref<PuzzleObjectGO>> mList;
  Ref<Transform> mCemetery;
};

}  // namespace jorvel
