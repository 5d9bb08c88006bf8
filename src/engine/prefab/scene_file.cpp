/*
 * Keeps a scene as a prefab, and opens it by building one instance and moving its root's children
 * into a new scene. They wake only once all have moved.
 */
#include "engine/prefab/scene_file.h"

#include "engine/prefab/prefab_node.h"

namespace jorvel {
namespace {

Task<> OpenNextFrame(std::shared_ptr<const SceneFile> file, SceneMode mode, Completion<Ref<Scene>> loaded) {
  if (mode == SceneMode::ReplaceAll) Scene::UnloadAll();
  co_await NextFrame(Phase::Completions);
  loaded.Set(file->Open());
}

}  // namespace

REGISTER_ASSET(SceneFile);

std::shared_ptr<SceneFile> SceneFile::Load(const Value& source, AssetSource& assets) {
  source.AllowOnly({"use", "children"});
  const auto file = std::make_shared<SceneFile>();
  file->mObjects = Prefab::Load(source, assets);
  return file;
}

Ref<Scene> SceneFile::Open() const {
  // "a/b/c" gives "c"; without a slash, npos + 1 wraps to 0 and the whole name stays.
  const Ref<Scene> scene = Scene::Create(name().substr(name().rfind('/') + 1));
  const Ref<SceneObject> holder = mObjects->InstantiateInactive();
  const std::vector<Ref<Transform>> roots = holder->transform().CopyChildren();
  for (const Ref<Transform>& root : roots) {
    // Leaving the inactive holder while active would wake a root before its later siblings had
    // moved.
    root->sceneObject().SetActive(false);
    root->sceneObject().MoveToScene(*scene);
  }
  holder->DiscardDormant();

  std::vector<Ref<SceneObject>> active;
  for (size_t i = 0; i < roots.size(); ++i) {
    // Asks the prefab, as the loop above has switched every instance root off.
    if (mObjects->root().children[i].active) active.emplace_back(roots[i]->sceneObject());
  }
  SceneObject::ActivateTogether(active);
  return scene;
}

Completion<Ref<Scene>> LoadScene(std::shared_ptr<const SceneFile> file, SceneMode mode) {
  const Completion<Ref<Scene>> loaded;
  Detach(OpenNextFrame(std::move(file), mode, loaded));
  return loaded;
}

}  // namespace jorvel
