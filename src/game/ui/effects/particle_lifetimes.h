// Particle effects that remove their own object, on scaled time.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class ParticleSystem;

// Goes when the system on its object has emitted and its last particle can have died; without a system, at once.
class ParticleAutoDestroy : public Component {
 private:
  void Start() override;
};

// Plays the system on or under its object, and goes when it is told to. Without `Init` that is in its first frame.
class OneShotParticle : public Component {
 public:
  // The life time includes the delay.
  void Init(float lifeTime, float delayTime = 0);

  static void Describe(ComponentFields<OneShotParticle>& f);

 private:
  void Awake() override;
  void Update() override;

  Ref<ParticleSystem> mParticle;
  float mLifeTime = 0;
  float mDelayTime = 0;
};

}  // namespace jorvel
