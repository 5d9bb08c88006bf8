// One font file: it shapes characters into glyphs and hands out their outlines. The file is opened on first use.
// Lengths are in ems. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/text/distance_field.h"

namespace jorvel {

class FontFace;

// What is drawn for one character. Ligatures are off, so that text can be revealed and edited by the character.
struct ShapedGlyph {
  static constexpr int kNone = -1;
  // The box that a font draws for a character it lacks.
  static constexpr int kMissing = 0;

  FontFace* face = nullptr;
  int id = kNone;  // None for a mark that was merged into the character before it.
  float advance = 0;
  Vector2 offset{0};
};

class FontFace {
 public:
  using Source = std::variant<std::filesystem::path, Bytes>;

  explicit FontFace(Source source);
  ~FontFace();

  // Never used again in this process, so caches may outlive the face.
  uint32_t serial() const { return mSerial; }

  // One entry for each character. A font that cannot be read logs one error and draws nothing.
  std::vector<ShapedGlyph> Shape(std::u32string_view characters);
  // Curves come flattened. Empty for a blank glyph.
  std::vector<OutlineEdge> Outline(int glyphId);

 private:
  struct Libraries;

  bool Open();

  Source mSource;
  uint32_t mSerial;
  std::unique_ptr<Libraries> mLibraries;
};

}  // namespace jorvel
