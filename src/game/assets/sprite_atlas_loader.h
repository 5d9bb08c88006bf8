// Answers a request for an atlas by its tag, also one that comes before the asset system has started. The atlases
// that a prefab names need no request: they load with it.
#pragma once

#include "engine/render/sprite_atlas.h"
#include "game/core/lifetime/singleton_component.h"

namespace jorvel {

class SpriteAtlasLoader : public SingletonComponent<SpriteAtlasLoader> {
 public:
  // The tag is the atlas's address. The callback gets null when the load fails.
  void RequestAtlas(std::string tag, Callback<std::shared_ptr<SpriteAtlas>> callback);
};

}  // namespace jorvel
