// The board's effects are made once and used again. Each has a `PuzzlePoolObject` on its root, which gives it back.
#pragma once

#include <map>

#include "engine/scene/scene_object.h"
#include "game/assets/keys/addressable_keys.h"

namespace jorvel {

class ParticleSystem;

class PuzzleEffectPool {
 public:
  // Idle objects wait under `cemetery`.
  explicit PuzzleEffectPool(Ref<Transform> cemetery) : mCemetery(cemetery) {}

  // The one that was parked last and still lives, active again. Empty when there is none.
  Ref<SceneObject> Get(AddressableKeyEnum key);
  void Set(AddressableKeyEnum key, SceneObject& object);

 private:
  std::map<AddressableKeyEnum, std::vector<Ref<SceneObject>>> mDict;
  Ref<Transform> mCemetery;
};

// An effect with a clip ends it with the event OnAnimationFinish.
class PuzzlePoolObject : public Component {
 public:
  virtual void Init(AddressableKeyEnum key, std::weak_ptr<PuzzleEffectPool> pool, Callback<> finished);
  // Back to its pool; without one, it is destroyed. Asking twice is harmless.
  void DestroyObject();

  static void Describe(ComponentFields<PuzzlePoolObject>& f);

  // For the clip's event OnAnimationEvent1, until the effect is given back.
  Callback<> mOnAnimationEvent1;

 private:
  void OnAnimationEvent1() { mOnAnimationEvent1(); }

  AddressableKeyEnum mAddressKey{};
  std::weak_ptr<PuzzleEffectPool> mPool;
  Callback<> mFinishCb;
  bool mGivenBack = false;
};

// An effect of particles alone, which ends with the last of them.
class PuzzleEffectOneShot : public PuzzlePoolObject {
 public:
  void Init(AddressableKeyEnum key, std::weak_ptr<PuzzleEffectPool> pool, Callback<> finished) override;

 private:
  void Update() override;

  std::vector<Ref<ParticleSystem>> CheckList;
};

}  // namespace jorvel
