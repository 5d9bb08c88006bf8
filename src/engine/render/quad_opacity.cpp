#include "engine/render/quad_opacity.h"

#include <limits>

#include "engine/render/projected_quads.h"
#include "engine/render/texture.h"

namespace jorvel {

Rect PartSampled(std::span<const ProjectedVertex> corners) {
  Vector2 min(std::numeric_limits<float>::max());
  Vector2 max(std::numeric_limits<float>::lowest());
  for (const ProjectedVertex& corner : corners) {
    min = glm::min(min, corner.uv);
    max = glm::max(max, corner.uv);
  }
  return Rect::FromCorners(min, max);
}

bool SamplesNoMipmap(const DrawState& state, std::span<const ProjectedVertex> corners, Vector2 toPixels) {
  // A picture without mipmaps is read a texel beyond however it is shown, and the steps need not be measured.
  const Texture* picture = state.sampled();
  if (!picture || !picture->sampling().mipmaps) return true;
  return state.shader != Shader::Blur && SteepestStep(corners, picture->size(), toPixels) < kLongestPictureStep;
}

bool PaintsOpaquely(const DrawState& state, std::span<const ProjectedVertex> corners, bool noMipmap) {
  if (!MayPaintOpaquely(state, corners)) return false;
  if (!state.texture) return true;
  return state.texture->IsOpaque(PartSampled(corners), noMipmap);
}

std::optional<Rect> OpaqueBox(const DrawState& state, std::span<const ProjectedVertex> corners, Vector2 toPixels) {
  if (!PaintsOpaquely(state, corners, SamplesNoMipmap(state, corners, toPixels))) return std::nullopt;
  // Only a quad that stands square to the view fills its box; of one that reaches beyond the view, the part inside.
  const std::optional<Rect> box = SquareBoxOf(corners);
  if (!box) return std::nullopt;
  const Rect inClip = box->Intersection(kWholeView).Intersection(state.clip);
  if (!(inClip.width > 0 && inClip.height > 0)) return std::nullopt;
  return inClip;
}

bool Hides(const DrawState& state, std::span<const ProjectedVertex> corners, const Rect& box, Vector2 toPixels) {
  if (!MayPaintOpaquely(state, corners)) return false;
  const std::optional<Rect> quadBox = ScreenBoxOf(corners, state.clip);
  if (!quadBox || !Cover(corners, state.clip, *quadBox, toPixels).Hides(box)) return false;
  if (!state.texture) return true;
  const std::optional<Rect> shown = TexturePartUnder(corners, box);
  return shown && state.texture->IsOpaque(*shown, SamplesNoMipmap(state, corners, toPixels));
}

}  // namespace jorvel
