/*
 * Loads a scene in two steps, first its file by name from the bundles and then the scene from that
 * file. A missing file throws, so the second step never sees null.
 */
#include "game/assets/scenes.h"

#include <fmt/format.h>

#include "game/assets/bundles/addressable_pseudo.h"

namespace jorvel {

std::shared_ptr<SceneFile> LoadSceneFile(std::string_view name) {
  const auto file = AddressablePseudo::Instance().Find<SceneFile>(name);
  if (!file) throw ValueError(fmt::format("there is no scene '{}'", name));
  return file;
}

Completion<Ref<Scene>> LoadScene(SceneNameEnum scene, SceneMode mode) {
  return LoadScene(LoadSceneFile(SceneNameHelper::GetShortName(scene)), mode);
}

}  // namespace jorvel
