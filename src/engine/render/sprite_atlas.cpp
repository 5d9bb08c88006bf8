/*
 * Reads an atlas as textures and the sprites cut from them, and finds sprites by name. Pages are
 * made first, because a sprite refers to its page by index and shares ownership of that texture.
 * The constructor sorts the sprites by name, which the binary search in GetSprite depends on.
 */
#include "engine/render/sprite_atlas.h"

#include "engine/prefab/field_value.h"

namespace jorvel {
namespace {

std::string_view NameOf(const std::shared_ptr<Sprite>& sprite) { return sprite->name(); }

SpriteLayout ReadLayout(const Value& stored) {
  const auto area = ReadAs<std::array<int, 4>>(stored.At("area"));
  const auto border = ReadAs<std::array<float, 4>>(stored.At("border"));
  return {.area = {area[0], area[1], area[2], area[3]},
          .fullSize = ReadAs<Vector2Int>(stored.At("fullSize")),
          .trimOffset = ReadAs<Vector2Int>(stored.At("trimOffset")),
          .pivot = ReadAs<Vector2>(stored.At("pivot")),
          .border = {border[0], border[1], border[2], border[3]},
          .pixelsPerUnit = stored.At("pixelsPerUnit").AsFloat()};
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const Value& stored, AssetSource&) {
  std::vector<std::shared_ptr<Texture>> pages;
  for (const Value& page : stored.At("pages").AsArray()) pages.push_back(std::make_shared<Texture>(page));
  std::vector<std::shared_ptr<Sprite>> sprites;
  for (const Value& sprite : stored.At("sprites").AsArray()) {
    // A negative index becomes a huge unsigned one, so the single comparison with the page count
    // catches it too.
    const auto page = static_cast<size_t>(sprite.At("page").AsInt());
    const SpriteLayout layout = ReadLayout(sprite);
    if (page >= pages.size() || !(layout.pixelsPerUnit > 0)) sprite.Fail("the sprite's page or scale is out of range");
    sprites.push_back(std::make_shared<Sprite>(sprite.At("name").AsString(), pages[page], layout));
  }
  return std::make_shared<SpriteAtlas>(std::move(sprites));
}
REGISTER_ASSET(SpriteAtlas);

SpriteAtlas::SpriteAtlas(std::vector<std::shared_ptr<Sprite>> sprites) : mSprites(std::move(sprites)) {
  std::ranges::sort(mSprites, {}, NameOf);
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  const auto found = std::ranges::lower_bound(mSprites, name, {}, NameOf);
  // The search yields the first name that is not less than the wanted one, so it must still be
  // compared. Among equal names, which comes first is not fixed, as the sort is not stable.
  return found != mSprites.end() && NameOf(*found) == name ? *found : nullptr;
}

}  // namespace jorvel
