/*
 * Keeps the clock of one emitter, makes the particles that fall due, and turns living ones into
 * quads. `Advance` drops the dead, then gives the step to `EmitBursts` and `EmitSteadily`, which
 * number each particle and pass it to `Emit`; there the seed and the number settle its random
 * values. Nothing is moved from step to step: `AddQuad` works out place, size and colour from the
 * age and the present settings. Nothing is emitted until `Restart` or `SetEmitting` turns emission
 * on.
 */
#include "engine/render/particles/particle_simulation.h"

#include <cmath>
#include <numbers>

#include "engine/render/sprite.h"

namespace jorvel {
namespace {

constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;
constexpr float kSwaysPerSecond = 0.7f;
// Less drag than this counts as none, since the formulas with drag divide by it.
constexpr float kLeastDrag = 0.01f;
// Bursts divide by the loop's length, so a duration of 0 is raised to this.
constexpr float kShortestLoop = 0.01f;
// How bright a tumbling particle is when seen edge-on.
constexpr float kEdgeOnShade = 0.75f;
// Keeps the numbers of burst particles apart from those of the steady stream.
constexpr uint64_t kFirstBurstNumber = uint64_t{1} << 62;

// The random values of one particle (SplitMix64). They depend on the seed and the particle's number alone.
class ParticleDice {
 public:
  // The seed is mixed before the number is added; otherwise seed 1 with number 2 would roll the
  // same as seed 2 with number 1.
  ParticleDice(uint32_t seed, uint64_t number) : mState(Mix(Mix(seed) + number)) {}

  // The top 24 bits over 2^24: from 0 up to but not including 1, and exact in a float.
  float Unit() { return static_cast<float>(Mix(mState += 0x9E3779B97F4A7C15) >> 40) / (1 << 24); }
  float Centered() { return Unit() - 0.5f; }
  float In(ParticleRange range) { return Lerp(range.min, range.max, Unit()); }
  // Multiplied as doubles, since a float product could round up to `count` itself. A count of 0
  // gives 0.
  size_t Index(size_t count) { return static_cast<size_t>(double{Unit()} * static_cast<double>(count)); }

 private:
  static uint64_t Mix(uint64_t bits) {
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
  }

  uint64_t mState;
};

Vector2 Heading(float degrees) { return {std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))}; }

Vector2 StartPoint(const ParticleSettings& settings, Vector2 heading, ParticleDice& dice) {
  if (settings.shape == EmitterShape::Box) return settings.box * Vector2{dice.Centered(), dice.Centered()};
  // The square root spreads the points evenly over the disc: a quarter of them land within half
  // the radius, which holds a quarter of the area.
  return heading * settings.radius * (settings.shape == EmitterShape::Ring ? 1 : std::sqrt(dice.Unit()));
}

Vector3 InPlane(const EmitterPose& pose, Vector2 offset) { return pose.right * offset.x + pose.up * offset.y; }

}  // namespace

void ParticleSimulation::Restart(uint32_t seed) {
  mParticles.clear();
  mSeed = seed;
  mEmitting = true;
  mTime = 0;
  mSteadyCount = 0;
  mLastOrigin.reset();
}

// The simulation time at which emission's own clock reads 0. Prewarming sets it one longest
// lifetime back, and `delay` then has no effect: with lifetimes up to 3 it is -3, so the first
// step also covers those 3 seconds.
double ParticleSimulation::EmissionStart() const {
  return mSettings.looping && mSettings.prewarm ? -mSettings.lifetime.max : mSettings.delay;
}

void ParticleSimulation::Advance(double seconds, const EmitterPose& pose) {
  // The first step starts from emission time 0 even if that lies before the simulation's, or
  // prewarmed particles would be left out. During a delay both ends stay at or below 0 and nothing
  // is emitted.
  const double from = mLastOrigin ? std::max(mTime - EmissionStart(), 0.0) : 0;
  mTime += seconds;
  // Comes after the clock has moved, as ages are read from it, and before emission, to make room
  // under `maxParticles`.
  std::erase_if(mParticles, [this](const Particle& particle) { return AgeOf(particle) >= particle.lifetime; });

  const Step step{from, mTime - EmissionStart(), pose};
  if (mEmitting && step.to > step.from) {
    EmitBursts(step);
    EmitSteadily(step);
    // A step that ends exactly at `duration` keeps emission on, because a burst at that very time
    // belongs to the next step.
    mEmitting = mSettings.looping || step.to <= mSettings.duration;
  }
  mLastOrigin = pose.origin;
}

void ParticleSimulation::EmitSteadily(const Step& step) {
  const double rate = mSettings.rate;
  const double end = mSettings.looping ? step.to : std::min<double>(step.to, mSettings.duration);
  if (rate <= 0 || end <= step.from) return;
  const double before = mSteadyCount;
  mSteadyCount += (end - step.from) * rate;
  // Those that a long step would leave dead already are passed over.
  const double first = std::ceil(std::max(before, mSteadyCount - mSettings.lifetime.max * rate));
  // At a rate of 10, a first step of 0.25 s brings the count to 2.5 and makes numbers 0, 1 and 2,
  // at 0, 0.1 and 0.2 s. The next step begins with number 3, at 0.25 + (3 - 2.5) / 10 = 0.3 s.
  for (double number = first; number < mSteadyCount; ++number) {
    Emit(step, step.from + (number - before) / rate, static_cast<uint64_t>(number));
  }
}

void ParticleSimulation::EmitBursts(const Step& step) {
  const double period = std::max(mSettings.duration, kShortestLoop);
  const auto loopAt = [&](double time) { return mSettings.looping ? static_cast<uint64_t>(time / period) : 0; };
  // After a long step, loops too old to have living particles are skipped. Without looping there
  // is just loop 0.
  for (uint64_t loop = loopAt(std::max(step.from, step.to - mSettings.lifetime.max)); loop <= loopAt(step.to); ++loop) {
    uint64_t number = kFirstBurstNumber + (loop << 24);
    for (const auto& [offset, count] : mSettings.burst.bursts) {
      const double time = static_cast<double>(loop) * period + offset;
      // The end is left out, so that a burst on the border of two steps is made once, by the later
      // one.
      if (time >= step.from && time < step.to) {
        // Each has its own slice of the fan: purely random headings would clump and leave gaps.
        const float slice = 1 / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
          const float start = slice * static_cast<float>(i);
          Emit(step, time, number + static_cast<uint64_t>(i), {start, start + slice});
        }
      }
      // Counted even when the burst was not due, so that a particle's number, and so its random
      // values, do not depend on how time was cut into steps.
      number += static_cast<uint64_t>(count);
    }
  }
}

void ParticleSimulation::Emit(const Step& step, double time, uint64_t number, ParticleRange fan) {
  // The rolls below follow one sequence, so adding, removing or moving one changes the later
  // values, and with them the picture that a given seed makes.
  ParticleDice dice(mSeed, number);
  Particle particle{.pose = step.pose, .birthTime = time + EmissionStart(), .lifetime = dice.In(mSettings.lifetime)};
  // Its own lifetime may be shorter than the longest, so it can be dead already. One over the
  // limit is lost, not put off.
  if (AgeOf(particle) >= particle.lifetime || std::ssize(mParticles) >= mSettings.maxParticles) return;

  // Spread along the way that the emitter came, so that a fast trail has no gaps.
  const auto shareOfStep = static_cast<float>((time - step.from) / (step.to - step.from));
  particle.pose.origin = Lerp(mLastOrigin.value_or(step.pose.origin), step.pose.origin, shareOfStep);
  // With direction 90 and spread 60, the whole fan covers 60 to 120 degrees; the second of four
  // slices, {0.25, 0.5}, covers 75 to 90.
  const Vector2 heading = Heading(mSettings.direction + mSettings.spread * (dice.In(fan) - 0.5f));
  particle.start = StartPoint(mSettings, heading, dice);
  particle.velocity = heading * dice.In(mSettings.speed);
  particle.size = dice.In(mSettings.size);
  particle.rotation = dice.In(mSettings.rotation);
  particle.spin = dice.In(mSettings.spin);
  particle.tumble = dice.In(mSettings.tumble);
  particle.phase = dice.Unit();
  // Without sprites this is 0, which is past the end of the empty list, and so `AddQuad` draws the
  // plain square.
  particle.spriteIndex = dice.Index(mSettings.sprites.size());
  if (!mSettings.colors.empty()) particle.color = mSettings.colors[dice.Index(mSettings.colors.size())];
  mParticles.push_back(particle);
}

Vector2 ParticleSimulation::VelocityOf(const Particle& particle) const {
  const Vector2 gravity(0, -mSettings.gravity);
  if (mSettings.drag < kLeastDrag) return particle.velocity + gravity * AgeOf(particle);
  const Vector2 terminal = gravity / mSettings.drag;
  // The exact solution for a pull of gravity - drag * velocity: the start velocity fades out and
  // the terminal one remains.
  return terminal + (particle.velocity - terminal) * std::exp(-mSettings.drag * AgeOf(particle));
}

Vector3 ParticleSimulation::PositionOf(const Particle& particle) const {
  const float age = AgeOf(particle);
  const Vector2 velocity = VelocityOf(particle);
  // Without drag, the average of first and present velocity times the age. With drag, the integral
  // of the same equation as in `VelocityOf`; the two have to change together.
  Vector2 way = mSettings.drag < kLeastDrag
                    ? (particle.velocity + velocity) * (age / 2)
                    : (particle.velocity - velocity + Vector2(0, -mSettings.gravity * age)) / mSettings.drag;
  // Grows over the first second, so that a particle starts at its start point whatever its phase.
  way.x += mSettings.sway * Clamp01(age) * std::sin((particle.phase + age * kSwaysPerSecond) * kFullTurn);
  return particle.pose.origin + InPlane(particle.pose, particle.start + way);
}

void ParticleSimulation::AddQuad(const Particle& particle, Mesh& mesh) const {
  const float age = AgeOf(particle);
  const float life = age / particle.lifetime;
  Vector2 size(particle.size * mSettings.sizeOverLife.Evaluate(life));
  Color color = particle.color * mSettings.colorOverLife.Evaluate(life);
  color.a *= mSettings.alphaOverLife.Evaluate(life);
  float angle = particle.rotation + particle.spin * age;
  if (mSettings.faceHeading) {
    const Vector2 velocity = VelocityOf(particle);
    // The angle from straight up: a heading of +Y adds 0, and one of +X adds -90, which turns the
    // quad's top to the right.
    angle += glm::degrees(std::atan2(-velocity.x, velocity.y));
    size.y += glm::length(velocity) * mSettings.stretch;
  }
  if (particle.tumble != 0) {
    const float facing = std::cos(particle.phase * kFullTurn + glm::radians(particle.tumble * age));
    // Turns negative when the back shows, which flips the quad; the shade goes by the absolute
    // value, so both faces look alike.
    size.y *= facing;
    color = (color * Lerp(kEdgeOnShade, 1.0f, std::abs(facing))).WithAlpha(color.a);
  }

  const size_t firstVertex = mesh.vertices.size();
  if (particle.spriteIndex < mSettings.sprites.size()) {
    const Sprite& sprite = *mSettings.sprites[particle.spriteIndex];
    sprite.AddStretched(mesh, sprite.rect(), Color32::From(color));
    // Makes the longer side count as 1: a 64 by 32 sprite at size 16 is scaled by 0.25, to 16 by
    // 8. The plain square is 1 wide already.
    size /= std::max(sprite.size().x, sprite.size().y);
  } else {
    mesh.AddRect({-0.5f, -0.5f, 1, 1}, {0, 0, 1, 1}, Color32::From(color));
  }
  const Vector2 across = Heading(angle);
  const Vector3 right = InPlane(particle.pose, across * size.x);
  const Vector3 up = InPlane(particle.pose, Vector2(-across.y, across.x) * size.y);
  const Vector3 center = PositionOf(particle);
  // Only the vertices just added, as the mesh may hold earlier particles.
  for (Vertex& vertex : std::span(mesh.vertices).subspan(firstVertex)) {
    vertex.position = center + right * vertex.position.x + up * vertex.position.y;
  }
}

}  // namespace jorvel
