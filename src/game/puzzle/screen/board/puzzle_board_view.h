// The board on the screen: its tiles and markers, the views of its pieces, the pools that those and the effects come
// from, and its entrance. Positions are in board units, with the middle cell at the origin.
#pragma once

#include <span>

#include "game/assets/holders/custom_curves.h"
#include "game/puzzle/board/board_layout.h"
#include "game/puzzle/screen/board/puzzle_effect_pool.h"
#include "game/puzzle/screen/board/puzzle_object_go.h"

namespace jorvel {

class Camera;

// Gives the tween one of the designers' curves, if they are loaded.
Tween EaseByCurve(const Tween& tween, CustomCurves::KIND curve);

class PuzzleBoardView : public Component {
 public:
  // The HUD's canvas has order 4000.
  static constexpr int kOverHudOrder = 4001;
  // Where a board waits before it slides in.
  static constexpr Vector3 boardMoveR{1300, 0, 0};

  // An instance of a cached prefab, outside the pools. Empty when it is not cached.
  static Ref<SceneObject> Make(AddressableKeyEnum key, Transform& parent, Vector3 position = {});

  void LayOut(Vector2 uiSize);
  void FillPools(int pieceViews, std::span<const AddressableKeyEnum> effects);
  // Takes the board off the screen, with all that is on it.
  void Clear();
  void Draw(const PuzzleBoard& board);
  void Show(const BoardExtent& extent, bool retry, Callback<> finished);
  void Slide(Vector3 by, float seconds, Callback<> finished);
  // For the first event of an effect's clip, which is its impact.
  void Jolt();
  void PlayWarpingAnimation(int warpIndex);

  void CreatePuzzleObjectGO(PuzzleObject& piece);
  void DestroyPuzzleObjectGO(PuzzleObjectGO& view);
  // An effect from the pool, upright and at scale 1. Empty when its prefab is not cached.
  Ref<PuzzlePoolObject> CreatePuzzlePoolObject(AddressableKeyEnum key, Vector3 position, Callback<> finished = {});
  // The same, on a piece.
  Ref<PuzzlePoolObject> Attach(AddressableKeyEnum key, Transform& parent);

  // The parent of pieces and effects.
  Transform& Pieces() const { return *mPuzzleObjectParent; }
  const BoardLayout& Layout() const { return mLayout; }
  // The nearest x at which something that reaches so far to each side is wholly on the screen.
  float KeepOnScreen(float x, float halfWidth) const;
  // Where a part of the HUD lies. Nothing for an empty one.
  std::optional<Vector3> PositionOf(Ref<Transform> hudPart) const;
  std::optional<Vector3> GoalPosition(PO_KIND kind) const { return PositionOf(mFindGoal ? mFindGoal(kind) : nullptr); }
  Vector2Int CellAt(Vector2 screenPosition) const;
  Vector2 ScreenPositionOf(Vector2Int cell) const;

  static void Describe(ComponentFields<PuzzleBoardView>& f);

  // Gives the HUD's icon of the goal that counts a kind.
  std::function<Ref<Transform>(PO_KIND)> mFindGoal;
  // The word of praise over the board, and its rank among the words, 0 the best. One is shown at a time.
  struct Praise {
    Ref<PuzzlePoolObject> word;
    size_t rank = 0;
  };
  Praise mPraise;

 private:
  void Awake() override;
  void DrawTiles(const PuzzleBoard& board);
  void MarkWarp(const PuzzleBoard& board, const PuzzleBgObject& end);
  void SetWarpMask(const PuzzleBoard& board, Vector2Int cell, Define::Puzzle::GRAVITY_DIR dir);
  Ref<SceneObject> Mark(AddressableKeyEnum key, const PuzzleBgObject& cell, float along);

  Ref<Camera> mCamera;
  // Moves and scales the pieces and the tiles as one.
  Ref<Transform> mBoard;
  Ref<Transform> mPuzzleObjectParent;
  Ref<Transform> mPuzzleBgParent;
  Ref<Transform> mGOCemetery;

  BoardRoom mRoom;
  BoardLayout mLayout;
  std::optional<PuzzleObjectGOPool> mPuzzleObjectGOPool;
  std::shared_ptr<PuzzleEffectPool> mPuzzleEffectPool;
  // The markers at the ends of each warp.
  std::multimap<int, Ref<Transform>> mWarpGOArray;
};

}  // namespace jorvel
