/*
 * Keeps one seeded random sequence and two wrapping counters in a shared object that the functions
 * here read and move on, so the order of calls decides which values each caller gets. Integer and
 * float draws take from the same sequence. The goal lookups turn a goal-to-kinds table round on
 * first use and answer from the stored result.
 */
#include "game/puzzle/puzzle_util.h"

#include "engine/render/sprite_atlas.h"
#include "engine/scene/time.h"
#include "game/assets/res_manager.h"
#include "game/core/lifetime/game_static.h"

namespace jorvel {

using namespace Define::Puzzle;

namespace {

constexpr int kUniqueNumbers = 10000;

struct PuzzleNumbers {
  Xorshift RandomGenerator;
  int crushuqnumber = 0;
  int triggeruqnumber = 0;
};

PuzzleNumbers& Numbers() { return GameStatic<PuzzleNumbers>(); }

// Gives the number after the step: the first call returns 1, and 9999 is followed by 0.
int Advance(int& number) { return number = (number + 1) % kUniqueNumbers; }

using GoalOfKind = ByKind<std::optional<PO_CONDITION_KIND>>;

// A kind listed under several goals ends up with the last of them; one listed nowhere stays empty.
GoalOfKind Invert(const ByCondition<KindList>& kindsOfGoal) {
  GoalOfKind goals;
  for (size_t i = 0; i < kConditionKindCount; ++i) {
    const auto goal = static_cast<PO_CONDITION_KIND>(i);
    for (const PO_KIND kind : kindsOfGoal[goal]) goals[kind] = goal;
  }
  return goals;
}

}  // namespace

Xorshift::Xorshift() : Xorshift(static_cast<int32_t>(static_cast<int64_t>(Time::wallClock() * 1e7))) {}

// The fixed, non-zero x keeps the state from being all zeros, which xorshift could never leave,
// even for seed 0.
void Xorshift::SetSeed(int32_t seed) {
  x = 521288629;
  y = static_cast<uint32_t>(seed >> 31);
  z = static_cast<uint32_t>(seed);
  w = x ^ z;
  nowseed = seed;
}

uint32_t Xorshift::Next() {
  uint32_t t = x ^ (x << 11);
  t ^= t >> 8;
  t ^= w ^ (w >> 19);
  x = y;
  y = z;
  z = w;
  return w = t;
}

namespace PuzzleUtil {

void SetRandomSeed(int32_t seed) { Numbers().RandomGenerator.SetSeed(seed); }
int32_t GetRandomSeed() { return Numbers().RandomGenerator.Seed(); }
uint32_t GetRandomUINT() { return Numbers().RandomGenerator.Next(); }
float GetRandomFLOAT01() { return static_cast<float>(GetRandomUINT()) * 0x1p-32f; }

// The first remainder makes the draw fit a non-negative int before the second cuts it to the
// range: for bounds 3 and 8, a draw of 12 gives 3 + 12 % 5 = 5.
int Random(int min, int max) {
  if (min == max) return min;
  return std::min(min, max) + static_cast<int>(GetRandomUINT() % INT32_MAX) % std::abs(max - min);
}

float Random(float min, float max) { return std::min(min, max) + std::abs(max - min) * GetRandomFLOAT01(); }

int GetTriggerUniqueNumber() { return Advance(Numbers().triggeruqnumber); }
int GetCrushUniqueNumber() { return Advance(Numbers().crushuqnumber); }
// Blast 42 at x 3, y 5 gives 42 + 503 * 10000 = 5030042: the blast keeps the last four digits and
// the cell stands above them.
int GetDamageID(int crushId, int x, int y) { return crushId + (std::abs(x) + std::abs(y) * 100) * kUniqueNumbers; }

int CalNormalUnitScore(int linkSize) {
  constexpr std::array kScores{0, 10, 10, 20, 30, 40, 60, 80, 100};
  return kScores[std::clamp<int>(linkSize, 0, kScores.size() - 1)];
}

int CalClearBonusChangeScore(int n) { return n < 1 ? 0 : n * 150 + 50; }

int GetContinuePlusNum(int n) {
  if (n <= 6) return 5;
  return n == 7 ? 15 : 30;
}

PO_CONDITION_KIND GetPOConditionKind(PO_KIND kind) {
  static const GoalOfKind goals = Invert(POConditionKindExchangeCountTable);
  return goals[kind].value_or(PO_CONDITION_KIND::COLOR_R);
}

std::optional<PO_CONDITION_KIND> GetPointablePOConditionKind(PO_KIND kind) {
  static const GoalOfKind goals = Invert(POConditionKindExcnageTable);
  return goals[kind];
}

const KindList& GetPOKindFromPOConditionKinds(PO_CONDITION_KIND condition) {
  return POConditionKindExcnageTable[condition];
}

std::shared_ptr<Sprite> GetPuzzleSprite(std::string_view name) {
  const auto atlas = ResManager::Instance().GetAddressableCacheAsset<SpriteAtlas>(AddressableKeyEnum::PuzzleBoardAtlas);
  return atlas ? atlas->GetSprite(name) : nullptr;
}

}  // namespace PuzzleUtil
}  // namespace jorvel
