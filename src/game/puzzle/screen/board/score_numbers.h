// The scores that float up over the board, in sprite digits, and the words that greet the large ones.
#pragma once

#include <span>

#include "game/puzzle/board/puzzle_board.h"
#include "game/puzzle/screen/board/puzzle_effect_pool.h"

namespace jorvel {

class PuzzleBoardView;
class Sprite;
class SpriteRenderer;
class Text;

class ScoreDigits : public PuzzlePoolObject {
 public:
  static constexpr int MAX_DISPLAY = 99999;

  static void Describe(ComponentFields<ScoreDigits>& f);

 protected:
  // Centres the number on the object, in the ten sprites from `firstSprite` on. Gives the count of its digits.
  int SetNums(int score, size_t firstSprite, Color color, int sortingOrder);
  Tween Rise(float height, float seconds);
  void FadeOut(float seconds);
  void StopMotion();

  Ref<Transform> mScoreParent;
  Routine mAnimationCoroutine;

 private:
  void OnDisable() override { StopMotion(); }

  float mNumWidth = 38;
  // The ones first.
  std::vector<Ref<SpriteRenderer>> mNums;
  // Sets of ten.
  std::vector<std::shared_ptr<Sprite>> ScoreSprites;
};

// A score that hops once.
class PuzzleScoreNums : public ScoreDigits {
 public:
  void Show(int score);

 private:
  Task<> AnimationCoroutine(float height, float seconds);
};

// What one tap or blast scores. It grows as its pieces report, and rises once those that it waits for have.
class PuzzleLinkScoreNums : public ScoreDigits {
 public:
  // `kind` tints a small score.
  void Show(PuzzleBoardView& board, PO_KIND kind, PieceList awaited, int score, const PuzzleObject* piece);
  void AddScore(int adder, const PuzzleObject* piece);

  static Color GetColor(PO_KIND kind);

 private:
  void UpdateNums();
  bool IsWaitingForPieces();
  Task<> AnimationCoroutine();
  bool PlaceWord();

  Ref<PuzzleBoardView> mBoard;
  int mScore = 0;
  PO_KIND mKind{};
  PieceList mTimingPOs;
};

class PuzzleScoreTextEffect : public PuzzlePoolObject {
 public:
  // Rises, fades and goes back to its pool.
  void Play(float rise, float seconds);

  static void Describe(ComponentFields<PuzzleScoreTextEffect>& f);

 private:
  void OnDisable() override;

  Ref<Text> mText;
};

}  // namespace jorvel
