// The engine's random numbers, seeded from `EngineOptions::seed`. Not for secrets.
#pragma once

#include <cstdint>

namespace jorvel::EngineRandom {

uint32_t Next();
// From `min` up to but not including `max`; `min` when the range is empty.
int Range(int min, int max);
// From `min` to `max`, both included.
float Range(float min, float max);
void Seed(uint32_t seed);

}  // namespace jorvel::EngineRandom
