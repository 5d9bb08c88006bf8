// The scenes of content/scenes, by name. They ship with the game, and load before the asset system has started too.
#pragma once

#include "engine/prefab/scene_file.h"
#include "game/assets/keys/scene_names.h"

namespace jorvel {

// Both throw ValueError when there is no such scene.
std::shared_ptr<SceneFile> LoadSceneFile(std::string_view name);
Completion<Ref<Scene>> LoadScene(SceneNameEnum scene, SceneMode mode = SceneMode::Additive);

}  // namespace jorvel
