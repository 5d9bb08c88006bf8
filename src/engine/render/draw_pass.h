// Where one call of the GPU draws. Each call is given its own, so that nothing that a call sets outlives it.
#pragma once

#include <optional>

#include "engine/render/bitmap.h"

namespace jorvel {

class Texture;

struct DrawPass {
  DrawPass(const Texture* target = nullptr, std::optional<PixelRect> limit = {}) : target(target), limit(limit) {}

  // A texture, or the window when null.
  const Texture* target = nullptr;
  // Where given, only the target's pixels inside it change, counted from its lower left.
  std::optional<PixelRect> limit;
};

}  // namespace jorvel
