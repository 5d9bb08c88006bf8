#include "engine/render/sprite_atlas.h"

namespace jorvel {
namespace {

std::string_view NameOf(const std::shared_ptr<Sprite>& sprite) { return sprite->name(); }

}  // namespace

SpriteAtlas::SpriteAtlas(std::vector<std::shared_ptr<Sprite>> sprites) : mSprites(std::move(sprites)) {
  std::ranges::sort(mSprites, {}, NameOf);
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  const auto found = std::ranges::lower_bound(mSprites, name, {}, NameOf);
  return found != mSprites.end() && NameOf(*found) == name ? *found : nullptr;
}

}  // namespace jorvel
