// The particles of one emitter, apart from any scene. A particle keeps only what it was born with, and its place is
// worked out from its age; so the same seed and time give the same picture, in one step or in thousands.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/particles/particle_settings.h"

namespace jorvel {

struct Mesh;

// The plane in which a particle lives.
struct EmitterPose {
  Vector3 origin{0, 0, 0};
  Vector3 right{1, 0, 0};
  Vector3 up{0, 1, 0};
};

struct Particle {
  EmitterPose pose;
  double birthTime = 0;
  float lifetime = 0;
  Vector2 start{0, 0};
  Vector2 velocity{0, 0};
  float size = 0;
  float rotation = 0;
  float spin = 0;
  float tumble = 0;
  float phase = 0;  // From 0 to 1; keeps neighbours from swaying and tumbling in step.
  Color color = Color::White();
  size_t spriteIndex = 0;
};

class ParticleSimulation {
 public:
  // The settings outlive this, and may change between steps.
  explicit ParticleSimulation(const ParticleSettings& settings) : mSettings(settings) {}

  // Goes back to time 0 with no particles, and emits from there.
  void Restart(uint32_t seed);
  void Advance(double seconds, const EmitterPose& pose);
  void SetEmitting(bool emitting) { mEmitting = emitting; }
  void Clear() { mParticles.clear(); }

  double time() const { return mTime; }
  // More particles are to come.
  bool isEmitting() const { return mEmitting; }
  std::span<const Particle> particles() const { return mParticles; }

  Vector3 PositionOf(const Particle& particle) const;
  void AddQuad(const Particle& particle, Mesh& mesh) const;

 private:
  // One call of `Advance`. Its times count from the start of emission.
  struct Step {
    double from = 0;
    double to = 0;
    EmitterPose pose;
  };

  void EmitSteadily(const Step& step);
  void EmitBursts(const Step& step);
  // `number` picks the particle's random values; `fan` is the part of the spread, from 0 to 1, that it heads into.
  void Emit(const Step& step, double time, uint64_t number, ParticleRange fan = {0, 1});
  double EmissionStart() const;
  float AgeOf(const Particle& particle) const { return static_cast<float>(mTime - particle.birthTime); }
  Vector2 VelocityOf(const Particle& particle) const;

  const ParticleSettings& mSettings;
  std::vector<Particle> mParticles;
  uint32_t mSeed = 0;
  bool mEmitting = false;
  double mTime = 0;
  double mSteadyCount = 0;             // How many the rate has asked for, the fraction of the next one included.
  std::optional<Vector3> mLastOrigin;  // None before the first step.
};

}  // namespace jorvel
