/*
 * Gathers the distinct textures under an object, in the order their renderers are found, and ends
 * once the GPU has readied them.
 */
#include "engine/render/texture_readying.h"

#include <algorithm>

#include "engine/render/gl/gpu.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace jorvel {

std::vector<std::shared_ptr<const Texture>> TexturesUnder(const SceneObject& root) {
  std::vector<std::shared_ptr<const Texture>> textures;
  for (const Ref<SpriteRenderer>& renderer : root.GetComponentsInChildren<SpriteRenderer>(true)) {
    const std::shared_ptr<Sprite>& sprite = renderer->sprite();
    if (!sprite || !sprite->texture() || std::ranges::find(textures, sprite->texture()) != textures.end()) continue;
    textures.push_back(sprite->texture());
  }
  return textures;
}

Task<> ReadyTexturesUnder(Ref<SceneObject> root) {
  if (!Gpu::IsOpen()) co_return;
  std::vector<Completion<>> readied;
  // Every request is made before the first wait, so none is held up by another's end. `root` is
  // read only here: what its children come to show later is not waited for.
  for (std::shared_ptr<const Texture>& texture : TexturesUnder(*root)) readied.push_back(Gpu::Get().Ready(texture));
  for (const Completion<>& each : readied) co_await each;
}

}  // namespace jorvel
