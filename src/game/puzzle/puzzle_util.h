// What every part of the puzzle shares: the one seeded generator behind all that happens on a board, the numbers that
// tie the hits of one action together, and the score tables. What is only for show uses the engine's generator.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "game/puzzle/puzzle_define.h"

namespace jorvel {

class Sprite;

class Xorshift {
 public:
  // Seeded from the clock.
  Xorshift();
  explicit Xorshift(int32_t seed) { SetSeed(seed); }

  void SetSeed(int32_t seed);
  int32_t Seed() const { return nowseed; }
  uint32_t Next();

 private:
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t z = 0;
  uint32_t w = 0;
  int32_t nowseed = 0;
};

namespace PuzzleUtil {

// The game seeds it once; each stage carries on where the last stopped.
void SetRandomSeed(int32_t seed);
int32_t GetRandomSeed();
uint32_t GetRandomUINT();
float GetRandomFLOAT01();
// From the smaller bound up to, but not including, the larger. Equal bounds give that value without a draw.
int Random(int min, int max);
float Random(float min, float max);

template <class List>
List Shuffle(List list) {
  for (int n = static_cast<int>(list.size()); n >= 2; --n) std::swap(list[Random(0, n)], list[n - 1]);
  return list;
}

// The list must not be empty.
template <class List>
auto Pick(const List& list) {
  return list[Random(0, static_cast<int>(list.size()))];
}

// A trigger is what started an action; a crush is one blast of it. Both count from 0 to 9999 and round again.
int GetTriggerUniqueNumber();
int GetCrushUniqueNumber();
// A piece takes one hit for each such id.
int GetDamageID(int crushId, int x, int y);

// What each piece of a group of that size scores.
int CalNormalUnitScore(int linkSize);
// What the n-th move left over at a win scores.
int CalClearBonusChangeScore(int n);
// The moves that the n-th continue gives, counted from 1.
int GetContinuePlusNum(int n);

constexpr bool IsColorPOKind(PO_KIND kind) {
  return Define::Puzzle::IsBetween(kind, PO_KIND::COLOR_R, PO_KIND::COLOR_P);
}
// The goal that a kind belongs to at any strength; `COLOR_R` for a kind that belongs to none.
PO_CONDITION_KIND GetPOConditionKind(PO_KIND kind);
// The goal that crushing this very kind counts for.
std::optional<PO_CONDITION_KIND> GetPointablePOConditionKind(PO_KIND kind);
const Define::Puzzle::KindList& GetPOKindFromPOConditionKinds(PO_CONDITION_KIND condition);

// A sprite of the board's atlas. Null when there is no such sprite, or the atlas is not loaded.
std::shared_ptr<Sprite> GetPuzzleSprite(std::string_view name);

// Higher pieces lie behind lower ones.
constexpr float CalPuzzleObjectZ(float x, float y) { return x * 0.0001f + y * 0.002f; }
inline Vector3 WithDepth(Vector2 position) { return {position, CalPuzzleObjectZ(position.x, position.y)}; }

}  // namespace PuzzleUtil
}  // namespace jorvel
