// Sprites that are packed together on a few textures, so that they draw in one batch.
#pragma once

#include <vector>

#include "engine/render/sprite.h"

namespace jorvel {

class SpriteAtlas : public Asset {
 public:
  static constexpr std::string_view kKind = "atlas";
  static std::shared_ptr<SpriteAtlas> Load(const Value& stored, AssetSource& assets);

  explicit SpriteAtlas(std::vector<std::shared_ptr<Sprite>> sprites);

  // In order of name.
  const std::vector<std::shared_ptr<Sprite>>& sprites() const { return mSprites; }
  // By the sprite's own name, without the atlas's. Null when there is none.
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const;

 private:
  std::vector<std::shared_ptr<Sprite>> mSprites;
};

}  // namespace jorvel
