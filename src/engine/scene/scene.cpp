/*
 * Finds, selects and unloads scenes through the world's list, whose first entry is the persistent
 * scene.
 */
#include "engine/scene/scene.h"

#include "engine/scene/world.h"

namespace jorvel {

Ref<Scene> Scene::Create(std::string name) { return Engine::Get<World>().AddScene(std::move(name)); }

Ref<Scene> Scene::Find(std::string_view name) {
  for (const Ref<Scene>& scene : All()) {
    if (scene->mName == name && !scene->mUnloading) return scene;
  }
  return nullptr;
}

std::vector<Ref<Scene>> Scene::All() {
  std::vector<Ref<Scene>> scenes;
  for (const auto& scene : Engine::Get<World>().mScenes) scenes.emplace_back(scene.get());
  return scenes;
}

Scene& Scene::Persistent() { return *Engine::Get<World>().mScenes.front(); }

Scene& Scene::Active() {
  const World& world = Engine::Get<World>();
  if (world.mActiveScene) return *world.mActiveScene;
  // With no scene chosen, the second in the list stands in, or the persistent one when it is
  // alone.
  return world.mScenes.size() > 1 ? *world.mScenes[1] : Persistent();
}

void Scene::UnloadAll() {
  for (const Ref<Scene>& scene : All()) scene->Unload();
}

void Scene::MakeActive() { Engine::Get<World>().mActiveScene = this; }

// Only marks the scene, which hides it from Find at once; the persistent scene is never marked.
void Scene::Unload() { mUnloading = this != &Persistent(); }

}  // namespace jorvel
