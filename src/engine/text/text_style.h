// How a text looks, whatever its size: lengths are in ems. docs/engine/text.md has the YAML.
#pragma once

#include "engine/text/font.h"

namespace jorvel {

class TextStyle : public Asset {
 public:
  static constexpr std::string_view kKind = "text_style";
  static std::shared_ptr<TextStyle> Load(const Value& stored, AssetSource& assets);

  // None is the default font. A style chosen by a <material> tag changes neither the font nor the weight.
  std::shared_ptr<Font> font;
  FontWeight weight = FontWeight::ExtraBold;
  bool italic = false;

  Color faceColor = Color::White();
  // These multiply the face colour.
  Color gradientTop = Color::White();
  Color gradientBottom = Color::White();

  Color outlineColor = Color::Black();
  float outlineWidth = 0;

  // The shadow is that of the face and the outline together.
  Color shadowColor = Color::Clear();
  Vector2 shadowOffset{0, -0.08f};
  float shadowSoftness = 0;
};

}  // namespace jorvel
