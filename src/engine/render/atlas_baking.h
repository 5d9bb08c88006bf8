// Turns pictures into the values that `Texture`, `SpriteAtlas` and `Sprite` are loaded from. Used by the baker.
#pragma once

#include <span>

#include "engine/render/sprite.h"

namespace jorvel {

struct SpriteSource {
  // Without the atlas's name.
  std::string name;
  Bitmap picture;
  Vector2 pivot{0.5f, 0.5f};
  Border border{};
  float pixelsPerUnit = 1;
};

// An asset of kind "texture".
Value BakeTexture(const Bitmap& picture, Sampling sampling = {.mipmaps = true});

// An asset of kind "atlas": trims the pictures, pads them, and packs them on as few pages as it can.
// Throws std::invalid_argument, naming the sprite, when one is too large for a page.
Value BakeAtlas(std::span<const SpriteSource> sprites);

// An asset of kind "sprite", to be stored as "<atlas>/<sprite>". It only points into the atlas of that name.
Value BakeSprite(std::string_view atlas, std::string_view sprite);

}  // namespace jorvel
