// Sends the pictures of something about to be shown to the GPU ahead of its first draw, a part a frame, so that the
// frame which first draws it does not pay for all of them at once: a large atlas takes tens of milliseconds to unpack,
// prepare and upload.
#pragma once

#include <memory>
#include <vector>

#include "engine/async/task.h"
#include "engine/scene/ref.h"

namespace jorvel {

class SceneObject;
class Texture;

// The textures that the sprite renderers under `root` show, active or not, each once.
std::vector<std::shared_ptr<const Texture>> TexturesUnder(const SceneObject& root);

// Ends once every texture under `root` is on the GPU. With no graphics context open there is nothing to ready, and it
// ends at once.
Task<> ReadyTexturesUnder(Ref<SceneObject> root);

}  // namespace jorvel
