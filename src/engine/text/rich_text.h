// The tags that a text may carry:
//   <b> <i> <size=30> <size=120%> <size=+4> <color=#FF6B57> <color=red> <material=1> <link="https://...">
// each closed by </name>. Tags need not nest properly and need not be closed. Whatever is no valid tag is shown as it
// stands, so any input is safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace jorvel {

// How a stretch of characters is drawn.
struct TextAttributes {
  bool bold = false;
  bool italic = false;
  // The size is the text's own times `sizeFactor`, plus `sizeOffset`.
  float sizeFactor = 1;
  float sizeOffset = 0;
  std::optional<Color> color;
  int material = 0;
  int link = -1;  // An index into `RichText::links`.

  bool operator==(const TextAttributes&) const = default;
};

struct RichText {
  static RichText Parse(std::string_view source);
  // Takes tags for ordinary characters.
  static RichText Plain(std::string_view source);

  std::u32string characters;
  std::vector<TextAttributes> attributes;  // One for each character.
  std::vector<std::string> links;
};

}  // namespace jorvel
