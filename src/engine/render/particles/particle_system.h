// Emits and draws particles in its transform's XY plane. Below a canvas it is drawn where that canvas is, by its own
// sorting order, and fades with the canvas groups above it. Deactivating it removes its particles.
#pragma once

#include "engine/render/particles/particle_simulation.h"
#include "engine/render/renderer.h"

namespace jorvel {

// The settings may be changed at any time: `rate = 0` lets a trail die away.
// `withChildren` takes in the systems on the active objects below this one.
class ParticleSystem final : public Renderer, public ParticleSettings {
 public:
  static void Describe(ComponentFields<ParticleSystem>& f);

  // Goes on after a pause, and starts from time 0 when emission has ended.
  void Play(bool withChildren = true);
  // Starts from time 0 with no particles.
  void Restart(bool withChildren = true);
  // Ends emission; the particles live out their lives.
  void Stop(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Shows how it is this long after a start, and pauses there.
  void Simulate(float seconds, bool withChildren = true);

  // It has particles, or more are to come.
  bool IsAlive(bool withChildren = true) const;
  bool isPlaying() const { return !mPaused && IsAlive(false); }
  // Seconds since the start, through all loops.
  float time() const { return static_cast<float>(mSimulation.time()); }
  int particleCount() const { return static_cast<int>(mSimulation.particles().size()); }

  // Of the present play. With `time` it is all that is needed to show the same picture again.
  uint32_t randomSeed() const { return mPlayingSeed; }
  // For every later start; with 0, each start draws its own.
  void SetRandomSeed(uint32_t seed) { mSeed = mPlayingSeed = seed; }
  float simulationSpeed() const { return mSimulationSpeed; }
  void SetSimulationSpeed(float speed) { mSimulationSpeed = speed; }
  void SetUnscaledTime(bool unscaled) { mUnscaledTime = unscaled; }

  Bounds bounds() const override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  bool IsDrawnIn(const DrawList& list) const override;
  // In a canvas, as the canvas is.
  bool MayDrawOnOverlay() const override { return true; }
  void AddMeshes(DrawList& list) override;

  // Calls `act` on this system, and with `withChildren` on each below it too; this one alone allocates nothing.
  template <class Act>
  void ForFamily(bool withChildren, const Act& act) {
    if (!withChildren) return act(*this);
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) act(*system);
  }
  EmitterPose Pose() const;
  Matrix4 ParticlesToWorld() const;
  const Texture* TextureOf(const Particle& particle) const;

  bool mPlayOnAwake = true;
  bool mUnscaledTime = false;
  float mSimulationSpeed = 1;
  uint32_t mSeed = 0;

  ParticleSimulation mSimulation{*this};
  uint32_t mPlayingSeed = 0;
  bool mPaused = false;
  Mesh mMesh;
};

}  // namespace jorvel
