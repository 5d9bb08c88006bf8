// The crayons in a box and the bananas on a stand: parts of a piece that come off one by one and fly to their goal.
#pragma once

#include "engine/scene/scene_object.h"
#include "game/puzzle/puzzle_define.h"

namespace jorvel {

class PuzzleBoardView;
class Sprite;
class SpriteRenderer;

// Tosses its object up, and lets it tumble off the screen. Speeds are per thirtieth of a second.
class PuzzleFreeFallEffect : public Component {
 public:
  void FallStart();

  static void Describe(ComponentFields<PuzzleFreeFallEffect>& f);

 private:
  Task<> Fall(Vector3 speed, float spin);

  float mStartXBottom = 0;
  float mStartXRandomRangeMin = -15;
  float mStartXRandomRangeMax = 15;
  float mStartYBottom = 50;
  float mStartYRandomRangeMin = 0;
  float mStartYRandomRangeMax = 50;
  float mStartRotZBottom = 0;
  float mStartRotZRandomRangeMin = -20;
  float mStartRotZRandomRangeMax = 20;
  float mDestroyTimer = 2;
  float mGravity = 10;
};

class PiecePartHolder : public Component {
 public:
  void Init(PuzzleBoardView& board) { mBoard = board; }
  void SetPartSprite(size_t index, std::shared_ptr<Sprite> sprite);
  // The index is among the parts that are left; those that stay shake.
  void Crush(int index = 0);
  // All that are left, and then the empty holder falls away.
  void AllCrush();

 protected:
  // The parts fly to the goal that counts that kind.
  explicit PiecePartHolder(PO_KIND goal) : mGoal(goal) {}

  std::vector<Ref<SpriteRenderer>> mParts;
  Ref<PuzzleFreeFallEffect> mContainer;

 private:
  void MakePointEffect(SpriteRenderer& part);

  PO_KIND mGoal;
  Ref<PuzzleBoardView> mBoard;
};

class PuzzleBananaParent : public PiecePartHolder {
 public:
  PuzzleBananaParent() : PiecePartHolder(PO_KIND::BANANA_X2Y2) {}

  static void Describe(ComponentFields<PuzzleBananaParent>& f);
};

class PuzzleBottoleParent : public PiecePartHolder {
 public:
  PuzzleBottoleParent() : PiecePartHolder(PO_KIND::CRAYON_6_DIFF) {}

  static void Describe(ComponentFields<PuzzleBottoleParent>& f);
};

}  // namespace jorvel
