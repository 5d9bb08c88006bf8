/*
 * Runs a particle simulation as a component and adds its quads to the draw lists. `Play`, `Stop`
 * and `Pause` only change whether it emits or is paused, and `LateUpdate` then moves time on;
 * `Simulate` instead advances at once and leaves the result paused. `Pose` and `ParticlesToWorld`
 * split the work of placing particles: local ones get the emitter's transform when drawn, world
 * ones when they are born.
 */
#include "engine/render/particles/particle_system.h"

#include "engine/animation/animated_property.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite.h"
#include "engine/scene/random.h"
#include "engine/scene/updates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace jorvel {
namespace {

// The time given to `Simulate` may come from a file.
constexpr float kLongestSimulation = 1e7f;

// Clips reach `rate` under this name. The variable is there only so that the registration runs at
// start-up.
[[maybe_unused]] const bool kRateIsAnimated = RegisterAnimatedProperty<ParticleSystem>(
    "emissionRate", &ParticleSystem::rate, [](ParticleSystem& system, float rate) { system.rate = rate; });

}  // namespace

REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Describe(ComponentFields<ParticleSystem>& f) {
  f.Base<Renderer>();
  f("playOnAwake", &ParticleSystem::mPlayOnAwake);
  f("unscaledTime", &ParticleSystem::mUnscaledTime);
  f("simulationSpeed", &ParticleSystem::mSimulationSpeed);
  f("seed", &ParticleSystem::mSeed);
  f("delay", &ParticleSettings::delay);
  f("duration", &ParticleSettings::duration);
  f("looping", &ParticleSettings::looping);
  f("prewarm", &ParticleSettings::prewarm);
  f("rate", &ParticleSettings::rate);
  f("burst", &ParticleSettings::burst);
  f("maxParticles", &ParticleSettings::maxParticles);
  f("shape", &ParticleSettings::shape);
  f("radius", &ParticleSettings::radius);
  f("box", &ParticleSettings::box);
  f("direction", &ParticleSettings::direction);
  f("spread", &ParticleSettings::spread);
  f("space", &ParticleSettings::space);
  f("lifetime", &ParticleSettings::lifetime);
  f("speed", &ParticleSettings::speed);
  f("gravity", &ParticleSettings::gravity);
  f("drag", &ParticleSettings::drag);
  f("sway", &ParticleSettings::sway);
  f("sprites", &ParticleSettings::sprites);
  f("colors", &ParticleSettings::colors);
  f("size", &ParticleSettings::size);
  f("rotation", &ParticleSettings::rotation);
  f("spin", &ParticleSettings::spin);
  f("tumble", &ParticleSettings::tumble);
  f("faceHeading", &ParticleSettings::faceHeading);
  f("stretch", &ParticleSettings::stretch);
  f("sizeOverLife", &ParticleSettings::sizeOverLife);
  f("alphaOverLife", &ParticleSettings::alphaOverLife);
  f("colorOverLife", &ParticleSettings::colorOverLife);
}

void ParticleSystem::Play(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem& system) {
    const bool wasPaused = std::exchange(system.mPaused, false);
    WakeUpdates(system);
    // Still emitting, it just carries on. If it was paused after emission had ended, the particles
    // left finish their lives and no new run begins.
    if (system.mSimulation.isEmitting() || (wasPaused && system.particleCount() > 0)) return;
    // A stopped loop takes up emission again beside the particles still alive, which a restart
    // would wipe out.
    if (system.looping && system.particleCount() > 0) {
      system.mSimulation.SetEmitting(true);
    } else {
      system.Restart(false);
    }
  });
}

void ParticleSystem::Restart(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem& system) {
    // A seed of 0 asks for a new one at each restart. The draw is raised to at least 1, so that
    // the playing seed is never that 0.
    system.mPlayingSeed = system.mSeed != 0 ? system.mSeed : std::max(EngineRandom::Next(), 1u);
    system.mSimulation.Restart(system.mPlayingSeed);
    system.mPaused = false;
    WakeUpdates(system);
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem& system) {
    // Living particles stay and age to their end; lifting the pause below lets them. `Clear` is
    // what removes them.
    system.mSimulation.SetEmitting(false);
    system.mPaused = false;
    WakeUpdates(system);
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem& system) { system.mPaused = true; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem& system) { system.mSimulation.Clear(); });
}

void ParticleSystem::Simulate(float seconds, bool withChildren) {
  ForFamily(withChildren, [seconds](ParticleSystem& system) {
    system.Restart(false);
    // NaN fails the comparison as negative numbers do, and both become 0. Even a step of 0 seconds
    // matters: it fills a prewarmed emitter.
    system.mSimulation.Advance(seconds > 0 ? std::min(seconds, kLongestSimulation) : 0, system.Pose());
    // Set last, because `Restart` lifts the pause.
    system.mPaused = true;
  });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  // A disabled system, or one on an inactive object, does not count as alive.
  if (!withChildren) return isActiveAndEnabled() && (mSimulation.isEmitting() || particleCount() > 0);
  return std::ranges::any_of(GetComponentsInChildren<ParticleSystem>(),
                             [](const Ref<ParticleSystem>& system) { return system->IsAlive(false); });
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // A system that was paused before it was enabled, as `Simulate` leaves it, keeps its picture
  // instead of starting to play.
  if (mPlayOnAwake && !mPaused) Play(false);
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  // Together these leave no emission, pause or particles, so that a later `Play` starts from time
  // 0.
  Stop(false);
  Clear(false);
}

// After tweens and clips, so that a trail starts where the emitter is drawn.
// With nothing alive, or paused, it rests until played again.
void ParticleSystem::LateUpdate() {
  if (!isPlaying()) return RestUpdates(*this);
  const float seconds = mSimulationSpeed * (mUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  // A negative speed holds the particles still, as time is not run backwards.
  mSimulation.Advance(std::max(seconds, 0.0f), Pose());
}

EmitterPose ParticleSystem::Pose() const {
  if (space == ParticleSpace::Local) return {};
  const Matrix4& toWorld = transform().localToWorld();
  // The matrix's columns are its axes and its origin. The axes keep their length, so the emitter's
  // scale at a particle's birth stays with that particle.
  return {.origin = toWorld[3], .right = toWorld[0], .up = toWorld[1]};
}

// Has to match `Pose`: a world particle holds the transform already and would get it twice, while
// a local one would get none.
Matrix4 ParticleSystem::ParticlesToWorld() const {
  return space == ParticleSpace::Local ? transform().localToWorld() : Matrix4(1);
}

Bounds ParticleSystem::bounds() const {
  Mesh mesh;
  for (const Particle& particle : mSimulation.particles()) mSimulation.AddQuad(particle, mesh);
  const Matrix4 toWorld = ParticlesToWorld();
  // Starting from the emitter's position keeps that point inside the bounds, and makes them that
  // single point when there are no particles.
  Vector3 low = transform().position();
  Vector3 high = low;
  for (const Vertex& vertex : mesh.vertices) {
    const Vector3 corner = toWorld * Vector4(vertex.position, 1);
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  return Bounds::FromCorners(low, high);
}

bool ParticleSystem::IsDrawnIn(const DrawList& list) const {
  if (particleCount() == 0) return false;
  Canvas* canvas = Canvas::Of(transform());
  // Under a canvas, the canvas decides and the renderer's own test is not asked.
  return canvas ? canvas->enabled() && canvas->IsDrawnIn(list) : Renderer::IsDrawnIn(list);
}

const Texture* ParticleSystem::TextureOf(const Particle& particle) const {
  // The index was rolled at birth, so the check also covers a sprite list that has since become
  // shorter. Null stands for the plain square.
  return particle.spriteIndex < sprites.size() ? sprites[particle.spriteIndex]->texture().get() : nullptr;
}

void ParticleSystem::AddMeshes(DrawList& list) {
  const Color tint = Color::White().WithAlpha(CanvasGroup::EffectOn(transform()).alpha);
  const std::span<const Particle> particles = mSimulation.particles();
  // Each run of neighbours with one texture becomes one mesh. Particles stay in the order they
  // were made, so textures A, A, B, A give three meshes; joining the A's would change which
  // particles overlap which.
  for (size_t next = 0; next < particles.size();) {
    const Texture* texture = TextureOf(particles[next]);
    mMesh.Clear();
    for (; next < particles.size() && TextureOf(particles[next]) == texture; ++next)
      mSimulation.AddQuad(particles[next], mMesh);
    list.Add(mMesh, ParticlesToWorld(), Style(texture, tint));
  }
}

}  // namespace jorvel
