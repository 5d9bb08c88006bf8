#include "tools/bake/convert/converters.h"

#include <fmt/format.h>

#include "engine/scene/engine.h"
#include "game/assets/catalog/asset_files.h"
#include "server/content.h"
#include "tools/bake/convert/svg.h"
#include "tools/bake/support/parallel.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

using Converter = std::function<void(Baking&, std::string_view folder)>;

// Each YAML file is one asset, whose stored form is the YAML itself.
Converter Documents(std::function<std::string(Value&)> kindOf) {
  return [kindOf](Baking& baking, std::string_view folder) {
    baking.ForEachFile(folder, ".yaml", [&](const SourceFile& file) {
      Value document = ReadYamlFile(file.path);
      const std::string kind = kindOf(document);
      baking.Add(kind, file.name, std::move(document), file.path);
    });
  };
}

Converter Documents(std::string kind) {
  return Documents([kind](Value&) { return kind; });
}

std::string ClipOrController(Value& document) {
  return document.Find("states") || document.Find("layers") ? "controller" : "clip";
}

std::string TakeStatedKind(Value& document) {
  std::string kind = document.At("kind").AsString();
  document.Remove("kind");
  return kind;
}

// Pages go as they are; a picture in SVG is served as the PNG of the same name, since the game reads no SVG.
void CopyWebPages(Baking& baking, std::string_view folder) {
  baking.ForEachFile(folder, "", [&](const SourceFile& file) {
    const std::string served = fmt::format("{}/Web/{}", AssetFiles::kServedFolder, file.name);
    if (file.path.extension() != ".svg") return baking.AddLooseFile(served, ToBytes(file.ReadText()));
    const std::string png = served.substr(0, served.size() - std::string_view(".svg").size()) + ".png";
    baking.AddLooseFile(png, DrawSvg(file.ReadText()).picture.EncodePng());
  });
}

// What a desktop lists the game by, for `cmake --install`: the entry as it is, and the icon drawn from its SVG.
void ConvertDesktopFiles(Baking& baking, std::string_view folder) {
  const SharedShapes shapes(baking);
  baking.ForEachFile(folder, "", [&](const SourceFile& file) {
    const std::string inTree = fmt::format("{}/{}", folder, file.name);
    if (file.path.extension() != ".svg") return baking.AddLooseFile(inTree, ToBytes(file.ReadText()));
    const std::string png = inTree.substr(0, inTree.size() - std::string_view(".svg").size()) + ".png";
    baking.AddLooseFile(png, DrawSvg(shapes.Embed(file)).picture.EncodePng());
  });
}

// The files are parts of one record, which the server reads without a bundle.
void ConvertServerContent(Baking& baking, std::string_view folder) {
  const std::vector<SourceFile> files = baking.List(folder, ".yaml");
  if (files.empty()) return;
  server::Content content;
  bool whole = true;
  for (const SourceFile& file : files) {
    whole &= baking.Try(file.path.native(), [&] { content.Add(ReadYamlFile(file.path)); });
  }
  if (whole) content.CheckComplete();
  baking.AddLooseFile(std::string(server::Content::kFile), ToMessagePack(content));
}

}  // namespace

void ConvertSources(Baking& baking) {
  const std::pair<std::string_view, Converter> folders[] = {
      {"art", ConvertAtlases},
      {"pictures", ConvertPictures},
      {"textures", ConvertTextures},
      {"prefabs", Documents("prefab")},
      {"scenes", Documents("scene")},
      {"animations", Documents(ClipOrController)},
      {"materials", Documents("material")},
      {"styles", Documents("text_style")},
      {"fonts", Documents("font")},
      {"data", Documents(TakeStatedKind)},
      {"tables", ConvertTables},
      {"stages", ConvertTables},
      {kStoryFolder, ConvertStories},
      {"wording", ConvertWording},
      {"sound", ConvertSounds},
      {"web", CopyWebPages},
      {"server", ConvertServerContent},
      {"desktop", ConvertDesktopFiles},
  };
  ParallelFor(std::size(folders), [&](size_t i) {
    const auto& [folder, convert] = folders[i];
    baking.Try(folder, [&] { convert(baking, folder); });
  });
  // Boards are read by the game's own tables, which live in an engine; so not beside the others.
  const Engine engine;
  baking.Try("stages", [&] { ConvertStages(baking, "stages"); });
}

}  // namespace jorvel
