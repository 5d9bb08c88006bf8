#include "engine/scene/random.h"

#include <random>

#include "engine/scene/engine.h"

namespace jorvel::EngineRandom {
namespace {

struct Generator : System {
  std::mt19937 engine{Engine::Current().options().seed};
};

}  // namespace

uint32_t Next() { return Engine::Get<Generator>().engine(); }

// The standard distributions differ between libraries, and a seed must give the same run everywhere.
int Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<int64_t>(max) - min;
  return static_cast<int>(min + static_cast<int64_t>(Next() * span >> 32));
}

float Range(float min, float max) { return LerpUnclamped(min, max, static_cast<float>(Next() / double{UINT32_MAX})); }

void Seed(uint32_t seed) { Engine::Get<Generator>().engine.seed(seed); }

}  // namespace jorvel::EngineRandom
