// How a texture and a vertex colour become pixels. Wherever a material is asked for, none means `Shader::Default`.
// Materials are shared: change only a `Clone()`.
#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace jorvel {

enum class Shader {
  // The texture times the vertex colour, blended over what is behind.
  Default,
  // The same, added to what is behind. It shares batches with `Default`.
  Additive,
  // Loses `amount` of its saturation.
  Greyscale,
  // Keeps its shape, and turns to `color` as far as that colour's alpha says.
  SolidColor,
  // Lays the picture over an opaque ground of `color`.
  Backed,
  // Ignores the texture and covers with `color`: everything when `amount` is 0, nothing at 1. In between, what is
  // more opaque in `mask` stays covered longer; without a mask the cover fades evenly.
  MaskFade,
  // The texture is a one-channel distance field; see `Vertex::edge`.
  DistanceField,
  // Spreads each pixel over `amount` texture pixels. Meant for `Camera::imageEffect`.
  Blur,
};

class Material : public Asset {
 public:
  static constexpr std::string_view kKind = "material";
  static std::shared_ptr<Material> Load(const Value& stored, AssetSource& assets);

  explicit Material(Shader shader = Shader::Default) : shader(shader) {}

  // The one shared material of a shader, with the values below.
  static const std::shared_ptr<Material>& Standard(Shader shader);
  std::shared_ptr<Material> Clone() const;

  Shader shader;
  Color color = Color::White();
  float amount = 1;
  std::shared_ptr<Texture> mask;
};

}  // namespace jorvel
