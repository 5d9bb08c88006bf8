/*
 * Builds a text style from its stored form in layers: the defaults, then a copy of the style named
 * by "use", then whatever fields are given here.
 */
#include "engine/text/text_style.h"

#include "engine/prefab/field_value.h"

namespace jorvel {
namespace {

constexpr float kUsualOutlineWidth = 0.1f;

template <class T>
void ReadIfGiven(T& field, const Value& value) {
  // The field's present value serves as the fallback, so what "use" brought in survives a missing
  // key.
  field = ReadAs(value, field);
}

}  // namespace

REGISTER_ASSET(TextStyle);

std::shared_ptr<TextStyle> TextStyle::Load(const Value& stored, AssetSource& assets) {
  stored.AllowOnly({"use", "font", "weight", "italic", "faceColor", "gradient", "outline", "shadow"});
  auto style = std::make_shared<TextStyle>();
  if (const Value* base = stored.Find("use")) {
    *style = *assets.Require<TextStyle>(*base);
    // The assignment copies the base's name too, so this style's name is set anew.
    style->SetName("");
  }
  if (const Value* font = stored.Find("font")) style->font = assets.Require<Font>(*font);
  ReadIfGiven(style->weight, stored["weight"]);
  ReadIfGiven(style->italic, stored["italic"]);
  ReadIfGiven(style->faceColor, stored["faceColor"]);
  if (const Value* gradient = stored.Find("gradient")) {
    gradient->AllowOnly({"top", "bottom"});
    ReadIfGiven(style->gradientTop, (*gradient)["top"]);
    ReadIfGiven(style->gradientBottom, (*gradient)["bottom"]);
  }
  if (const Value* outline = stored.Find("outline")) {
    outline->AllowOnly({"color", "width"});
    style->outlineColor = ReadAs<Color>(outline->At("color"));
    // Unlike the shadow's offset and softness, the width is not inherited here: an outline that
    // gives just a colour gets 0.1, even over a base with 0.2.
    style->outlineWidth = ReadAs((*outline)["width"], kUsualOutlineWidth);
  }
  if (const Value* shadow = stored.Find("shadow")) {
    shadow->AllowOnly({"color", "offset", "softness"});
    style->shadowColor = ReadAs<Color>(shadow->At("color"));
    ReadIfGiven(style->shadowOffset, (*shadow)["offset"]);
    ReadIfGiven(style->shadowSoftness, (*shadow)["softness"]);
  }
  return style;
}

}  // namespace jorvel
