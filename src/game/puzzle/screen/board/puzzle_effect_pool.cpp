/*
 * Parks finished effects, inactive and grouped by prefab key, and hands the last one parked back
 * out. An effect holds its pool weakly: ended by its clip's event or by its last particle, it
 * returns itself there, or destroys itself if the pool has gone. Init has to run at every reuse,
 * since it clears the flag that makes a second DestroyObject do nothing.
 */
#include "game/puzzle/screen/board/puzzle_effect_pool.h"

#include "engine/prefab/fields.h"
#include "engine/render/particles/particle_system.h"

namespace jorvel {

REGISTER_COMPONENT(PuzzlePoolObject);
REGISTER_COMPONENT(PuzzleEffectOneShot);

Ref<SceneObject> PuzzleEffectPool::Get(AddressableKeyEnum key) {
  std::vector<Ref<SceneObject>>& idle = mDict[key];
  // One that was destroyed while it waited, with what it was parked under, is dropped.
  while (!idle.empty()) {
    const Ref<SceneObject> object = idle.back();
    idle.pop_back();
    if (!object) continue;
    object->SetActive(true);
    return object;
  }
  return nullptr;
}

void PuzzleEffectPool::Set(AddressableKeyEnum key, SceneObject& object) {
  object.SetActive(false);
  object.transform().SetParent(mCemetery, false);
  mDict[key].emplace_back(object);
}

void PuzzlePoolObject::Describe(ComponentFields<PuzzlePoolObject>& f) {
  f.Handler("OnAnimationFinish", &PuzzlePoolObject::DestroyObject);
  f.Handler("OnAnimationEvent1", &PuzzlePoolObject::OnAnimationEvent1);
}

void PuzzlePoolObject::Init(AddressableKeyEnum key, std::weak_ptr<PuzzleEffectPool> pool, Callback<> finished) {
  mAddressKey = key;
  mPool = std::move(pool);
  mFinishCb = std::move(finished);
  mGivenBack = false;
}

void PuzzlePoolObject::DestroyObject() {
  if (std::exchange(mGivenBack, true)) return;
  mOnAnimationEvent1 = {};
  // Runs while this effect is still out of the pool, so an effect that the callback asks for is
  // never this one.
  std::exchange(mFinishCb, {})();
  if (const auto pool = mPool.lock()) {
    pool->Set(mAddressKey, sceneObject());
  } else {
    sceneObject().Destroy();
  }
}

void PuzzleEffectOneShot::Init(AddressableKeyEnum key, std::weak_ptr<PuzzleEffectPool> pool, Callback<> finished) {
  PuzzlePoolObject::Init(key, std::move(pool), std::move(finished));
  if (CheckList.empty()) CheckList = GetComponentsInChildren<ParticleSystem>(true);
  for (const Ref<ParticleSystem>& system : CheckList) system->Restart(false);
}

void PuzzleEffectOneShot::Update() {
  const auto isAlive = [](const Ref<ParticleSystem>& system) { return system->IsAlive(false); };
  // `none_of` is true for an empty list, so without the first check an effect with no particle
  // systems would end in its first update.
  if (!CheckList.empty() && std::ranges::none_of(CheckList, isAlive)) DestroyObject();
}

}  // namespace jorvel
