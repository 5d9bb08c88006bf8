/*
 * Both components end in destroying their own object, but time it differently. One works out the
 * whole wait at its start and leaves it to a delayed call, while the other counts its delay and
 * its life down in each update.
 */
#include "game/ui/effects/particle_lifetimes.h"

#include "engine/prefab/fields.h"
#include "engine/render/particles/particle_system.h"

namespace jorvel {

REGISTER_COMPONENT(ParticleAutoDestroy);
REGISTER_COMPONENT(OneShotParticle);

void ParticleAutoDestroy::Start() {
  const Ref<ParticleSystem> particles = GetComponent<ParticleSystem>();
  if (!particles) return sceneObject().Destroy();
  // With a duration of 2, a longest particle lifetime of 1 and a speed of 2, the object goes after
  // (2 + 1) / 2 = 1.5 seconds.
  const float seconds = (particles->duration + particles->lifetime.max) / particles->simulationSpeed();
  DelayedCall(this, seconds, [this] { sceneObject().Destroy(); });
}

void OneShotParticle::Describe(ComponentFields<OneShotParticle>& f) {
  f("mLifeTime", &OneShotParticle::mLifeTime);
  f("mDelayTime", &OneShotParticle::mDelayTime);
}

void OneShotParticle::Awake() { mParticle = GetComponentInChildren<ParticleSystem>(); }

void OneShotParticle::Init(float lifeTime, float delayTime) {
  mLifeTime = lifeTime;
  mDelayTime = delayTime;
  if (delayTime == 0 && mParticle) mParticle->Play();
}

void OneShotParticle::Update() {
  // Both counters run at the same time: a life of 2 with a delay of 0.5 leaves about 1.5 seconds
  // of play.
  if (mDelayTime > 0) {
    mDelayTime -= Time::deltaTime();
    if (mDelayTime <= 0 && mParticle) mParticle->Play();
  }
  mLifeTime -= Time::deltaTime();
  if (mLifeTime <= 0) sceneObject().Destroy();
}

}  // namespace jorvel
