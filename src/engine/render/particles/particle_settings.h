// What an emitter makes: when, where, how its particles move and how they look. Distances are in the emitter's own
// units, times in seconds, angles in degrees from +X towards +Y. docs/engine/motion.md shows the YAML.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/curve.h"

namespace jorvel {

class Sprite;

// Each particle draws its own value from the range. In YAML it is one number or `[min, max]`.
struct ParticleRange {
  float min = 0;
  float max = 0;

  static ParticleRange FromValue(const Value& value);
};

// Particles that appear all at once. In YAML it is a count (at time 0), or a map from time to count.
struct ParticleBursts {
  struct Burst {
    float time = 0;
    int count = 0;
  };
  std::vector<Burst> bursts;

  static ParticleBursts FromValue(const Value& value);
};

enum class EmitterShape {
  Circle,  // Anywhere within `radius`, heading outwards.
  Ring,    // At `radius`, heading outwards.
  Box,     // Anywhere within `box`.
};

enum class ParticleSpace {
  Local,  // Particles move with the emitter.
  World,  // Particles stay where they were made, so that a moving emitter leaves a trail.
};

struct ParticleSettings {
  float delay = 0;
  float duration = 1;
  bool looping = false;
  // A looping emitter starts as if it had been running for a while.
  bool prewarm = false;
  float rate = 0;
  ParticleBursts burst;
  int maxParticles = 1000;

  EmitterShape shape = EmitterShape::Circle;
  float radius = 0;
  Vector2 box{0, 0};
  float direction = 90;
  // The width of the fan of headings around `direction`.
  float spread = 360;
  ParticleSpace space = ParticleSpace::Local;

  ParticleRange lifetime{1, 1};
  ParticleRange speed;
  // Downwards, in units a second squared.
  float gravity = 0;
  // How quickly speed is lost: after 1 / drag seconds about a third is left.
  float drag = 0;
  // How far a particle drifts from side to side, like a falling leaf.
  float sway = 0;

  // Each particle takes one of the sprites (none: a plain square) and one of the colours (none: white).
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::vector<Color> colors;
  // Of the sprite's longer side.
  ParticleRange size{16, 16};
  ParticleRange rotation;
  ParticleRange spin;
  // Degrees a second about the particle's own X axis, as paper flutters.
  ParticleRange tumble;
  // Points each particle's top along its way, and lengthens it by the distance that it covers in `stretch` seconds.
  bool faceHeading = false;
  float stretch = 0;

  // Factors from birth (time 0) to death (time 1).
  AnimationCurve sizeOverLife = AnimationCurve::Constant(1);
  AnimationCurve alphaOverLife = AnimationCurve::Constant(1);
  Gradient colorOverLife = Gradient::Constant(Color::White());
};

}  // namespace jorvel
