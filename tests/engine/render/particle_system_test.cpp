/*
 * Checks particle systems as components in a scene that is built from text and stepped by frames
 * or seconds. The tests follow one effect through playback together with its children, through
 * cloning and moving, and through drawing among a canvas's other elements, where a pixel read back
 * from the screen gives the answer.
 */
#include "engine/render/particles/particle_system.h"

#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "support/prefab_test.h"

namespace jorvel {
namespace {

class ParticleSystemTest : public PrefabTest {};

TEST_F(ParticleSystemTest, LivesAsLongAsAnyChildAndCanBePausedStoppedAndPlayedAgain) {
  const auto effect = Build(R"(
    ParticleSystem: {burst: 5, duration: 0.1, lifetime: 0.5}
    children:
      Smoke: {ParticleSystem: {rate: 20, looping: true, lifetime: 1}}
      Hidden: {active: false, ParticleSystem: {looping: true}})")
                          ->GetComponent<ParticleSystem>();
  StepFrames(10);
  effect->Pause();
  // Longer than the 0.5 seconds that the burst lives, so its 5 particles remain only because the
  // pause holds their time.
  StepSeconds(2);
  EXPECT_EQ(effect->particleCount(), 5);
  effect->Play();
  StepSeconds(0.5);
  // Without its children the effect is over; with them, Smoke's last particles keep it alive for
  // up to a second after the stop.
  EXPECT_FALSE(effect->IsAlive(false));
  effect->Stop();
  EXPECT_TRUE(effect->IsAlive());
  StepSeconds(1.1);
  EXPECT_FALSE(effect->IsAlive());

  effect->sceneObject().SetActive(false);
  effect->sceneObject().SetActive(true);
  StepFrames();
  EXPECT_EQ(effect->particleCount(), 5);
}

TEST_F(ParticleSystemTest, SeedAndTimeBringBackAPictureAndWorldParticlesStayBehind) {
  const auto effect =
      Build("ParticleSystem: {rate: 30, looping: true, speed: [5, 50], space: World}")->GetComponent<ParticleSystem>();
  StepSeconds(3.11);
  const auto copy = Clone(*effect);
  copy->SetRandomSeed(effect->randomSeed());
  copy->Simulate(effect->time());
  EXPECT_NEAR(glm::distance(copy->bounds().min(), effect->bounds().min()), 0, 0.01f);

  effect->transform().SetLocalPosition({1000, 0, 0});
  StepFrames(10);
  // Particles born before the move stay around the origin, while new ones start at 1000, so the
  // bounds span both.
  EXPECT_LT(effect->bounds().min().x, 0);
  EXPECT_GT(effect->bounds().max().x, 1000);
}

TEST_F(ParticleSystemTest, IsDrawnInACanvasByItsSortingOrderAndFadesWithIt) {
  Build(R"(
    Canvas: {order: 5}
    children:
      Panel: {size: [200, 200], Image: {color: "#00F"}}
      Effect: {CanvasGroup: {}, ParticleSystem: {burst: 1, size: 50, colors: ["#F00"], sortingOrder: 6}})");
  // One pixel where the panel and the particle overlap, so its colour tells which is on top.
  const auto center = [] { return RenderSystem::Get().ReadScreen({345, 691, 1, 1}).Pixel(0, 0); };
  StepFrames();
  EXPECT_EQ(center(), (Color32{255, 0, 0, 255}));
  At<ParticleSystem>("Effect")->SetSortingOrder(4);
  EXPECT_EQ(center(), (Color32{0, 0, 255, 255}));
  // Back above the canvas's order of 5 first, or the panel would hide the particle and the blue
  // would prove nothing about the fade.
  At<ParticleSystem>("Effect")->SetSortingOrder(6);
  Finish(At<CanvasGroup>("Effect")->TweenFade(0, 0.1f));
  EXPECT_EQ(center(), (Color32{0, 0, 255, 255}));
}

}  // namespace
}  // namespace jorvel
