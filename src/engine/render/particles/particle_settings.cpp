/*
 * Reads particle ranges and bursts, each from either a bare number or a longer form.
 */
#include "engine/render/particles/particle_settings.h"

namespace jorvel {

ParticleRange ParticleRange::FromValue(const Value& value) {
  if (value.IsNumber()) return {value.AsFloat(), value.AsFloat()};
  const Value::Array& ends = value.AsArray();
  // Equal ends pass, so [2, 2] means the same as 2, while [3, 1] fails.
  if (ends.size() != 2 || ends[0].AsFloat() > ends[1].AsFloat()) value.Fail("expected a number or [min, max]");
  return {ends[0].AsFloat(), ends[1].AsFloat()};
}

ParticleBursts ParticleBursts::FromValue(const Value& value) {
  // A bare 20 becomes one burst of 20 at time 0.
  if (value.IsNumber()) return {{{0, value.AsInt()}}};
  ParticleBursts result;
  KeySyntax{.length = -1}.ForEachKey(
      value, [&](KeyTiming key, const Value& count) { result.bursts.push_back({key.time, count.AsInt()}); });
  return result;
}

}  // namespace jorvel
