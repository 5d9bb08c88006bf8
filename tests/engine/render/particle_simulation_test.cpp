/*
 * Checks a particle simulation on its own, by what it holds at chosen times. Each test fills in
 * settings, has a fresh simulation restarted from a seed and advanced in equal steps, then reads
 * its particle count or their sorted heights. Nothing carries over between runs, so times count
 * from the restart.
 */
#include "engine/render/particles/particle_simulation.h"

#include <gmock/gmock.h>

namespace jorvel {
namespace {

ParticleSimulation Simulate(const ParticleSettings& settings, uint32_t seed, double seconds, int steps) {
  ParticleSimulation simulation(settings);
  simulation.Restart(seed);
  for (int i = 0; i < steps; ++i) simulation.Advance(seconds / steps, {});
  return simulation;
}

std::vector<float> SortedHeights(const ParticleSimulation& simulation) {
  std::vector<float> heights;
  for (const Particle& particle : simulation.particles()) heights.push_back(simulation.PositionOf(particle).y);
  // Sorted, so that two runs compare without regard to the order in which they hold their
  // particles.
  std::ranges::sort(heights);
  return heights;
}

TEST(ParticleSimulation, SeedAndTimeFixThePictureWhateverTheSteps) {
  ParticleSettings settings;
  settings.looping = true;
  settings.rate = 30;
  settings.burst = {{{0, 5}, {0.5f, 7}}};
  settings.lifetime = {0.5f, 2};
  settings.speed = {100, 300};
  settings.gravity = 200;
  settings.drag = 1;

  const std::vector<float> heights = SortedHeights(Simulate(settings, 7, 20.21, 1));
  EXPECT_GT(heights.size(), 30u);
  // Steps of about a sixtieth of a second, against the single step of 20.21 seconds above.
  EXPECT_THAT(SortedHeights(Simulate(settings, 7, 20.21, 1213)),
              testing::Pointwise(testing::FloatNear(0.01f), heights));
  EXPECT_NE(SortedHeights(Simulate(settings, 8, 20.21, 1)), heights);
}

TEST(ParticleSimulation, EmitsOnlyAfterItsDelayForItsDurationAndUpToItsLimit) {
  ParticleSettings settings;
  settings.delay = 1;
  settings.rate = 10;
  settings.burst = {{{0, 3}}};
  settings.lifetime = {5, 5};
  // At 1.05 there are the burst's 3 and one from the rate, at 3 the burst and 10 from the rate; by
  // 7 all have outlived their 5 seconds.
  const std::tuple<double, size_t, bool> cases[] = {{0.9, 0, true}, {1.05, 4, true}, {3, 13, false}, {7, 0, false}};
  for (const auto& [time, count, emitting] : cases) {
    const ParticleSimulation simulation = Simulate(settings, 1, time, 8);
    EXPECT_EQ(simulation.particles().size(), count) << time;
    EXPECT_EQ(simulation.isEmitting(), emitting) << time;
  }
  settings.looping = settings.prewarm = true;
  settings.maxParticles = 20;
  // Ten a second, each living 5 seconds, would come to about 50 without the limit.
  EXPECT_EQ(Simulate(settings, 1, 0, 1).particles().size(), 20u);
}

TEST(ParticleSimulation, FallsFreelyOrAtTheSpeedThatDragAllows) {
  ParticleSettings settings;
  settings.burst = {{{0, 1}}};
  settings.lifetime = {100, 100};
  settings.spread = 0;
  settings.speed = {100, 100};
  settings.gravity = 50;
  // 100 * 2 - 50 * 2 * 2 / 2 = 100.
  EXPECT_NEAR(SortedHeights(Simulate(settings, 1, 2, 1))[0], 100, 0.01f);
  settings.drag = 5;
  // Drag balances gravity at 50 / 5 = 10 units a second, long reached by 10 seconds.
  EXPECT_NEAR(SortedHeights(Simulate(settings, 1, 11, 1))[0] - SortedHeights(Simulate(settings, 1, 10, 1))[0], -10,
              0.01f);
}

}  // namespace
}  // namespace jorvel
