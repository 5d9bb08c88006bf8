// A picture's SVG source, with the shared shapes that it uses, and its pixels. docs/art.md has the conventions.
#pragma once

#include "engine/render/atlas_baking.h"
#include "tools/bake/baking.h"

namespace jorvel {

// The files of art/shapes, which pictures refer to as "../shapes/FILE.svg#ID".
class SharedShapes {
 public:
  explicit SharedShapes(const Baking& baking);

  // The file's text with the shapes files that it needs inside it. Throws ValueError on a reference to no shape.
  std::string Embed(const SourceFile& file) const;

 private:
  struct File {
    std::string path;
    // What lies between the root's tags.
    std::string body;
  };

  // Adds the files that `text` refers to, and those that they do.
  void Collect(std::string_view text, std::string_view path, std::set<const File*>& used) const;

  std::map<std::string, File, std::less<>> mFiles;
};

// Nothing when the root element lacks it.
std::optional<std::string_view> RootAttribute(std::string_view svg, std::string_view name);

// Draws a document that refers to no other. The result has no name. Throws ValueError when it is malformed.
SpriteSource DrawSvg(const std::string& svg);

}  // namespace jorvel
