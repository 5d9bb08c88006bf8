// The coins, hearts and stars of a gain effect. Each spins, bounces or floats where it appears, and then flies to its
// counter. They know only their own motion: `GainEffect` makes, directs and removes them.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class FlyModel : public Component {
 public:
  // Velocities are in local units for each 1/30 s.
  static constexpr Vector3 Grv{0, -1.2f, 0};

  // Falls, and bounces on that local height.
  void SetBound(Vector3 velocity, float groundPosition);
  // Flies to a world position, shrinking to half its size.
  void SetMove(Vector2 target, float seconds, Callback<FlyModel&> finished);

 protected:
  // Stops the motion before it.
  void SetMotion(Task<> motion);

 private:
  void Update() override;
  Task<> BoundCoroutine(Vector3 velocity, float groundPosition);
  Task<> MoveWaitCoroutine(float seconds);

  Routine mCoroutine;
  Callback<FlyModel&> mFinishcb;
};

class CoinModel : public FlyModel {};

class HoveringModel : public FlyModel {
 public:
  // Glides to a local position, and hovers there.
  void SetBirthMove(Vector3 target) { SetMotion(BirthMoveCoroutine(target)); }

 protected:
  HoveringModel(float moveSeconds, float hoverSeconds) : mMoveSeconds(moveSeconds), mHoverSeconds(hoverSeconds) {}

 private:
  Task<> BirthMoveCoroutine(Vector3 target);

  float mMoveSeconds;
  float mHoverSeconds;
};

class HeartModel : public HoveringModel {
 public:
  HeartModel() : HoveringModel(0.75f, 0.5f) {}
};

class StarModel : public HoveringModel {
 public:
  StarModel() : HoveringModel(0.3f, 0.25f) {}
};

}  // namespace jorvel
