/*
 * Turns SVG files into atlases, sprites and textures. Each document first has its shared shapes
 * embedded, and the resulting text goes into the cache keys, so that editing a shape changes the
 * key of every picture that embeds it. Atlases are cached at two levels: PackAtlas keeps the
 * packed atlas, and Draw keeps each drawing, which is asked for only when the atlas has to be
 * packed again. Textures have a single level.
 */
#include <fmt/format.h>

#include <atomic>

#include "engine/codec/message_pack.h"
#include "engine/codec/record.h"
#include "tools/bake/convert/converters.h"
#include "tools/bake/convert/svg.h"
#include "tools/bake/support/parallel.h"

namespace jorvel {
namespace {

// Part of the keys of drawings, atlases and textures alike, so raising it makes all of them anew.
constexpr int kArtVersion = 2;

struct DrawnSprite {
  int width = 0;
  int height = 0;
  Bytes pixels;
  Vector2 pivot;
  Vector4 border;
  float pixelsPerUnit = 1;

  static void Describe(ArrayFields<DrawnSprite>& f) {
    f("width", &DrawnSprite::width);
    f("height", &DrawnSprite::height);
    f("pixels", &DrawnSprite::pixels);
    f("pivot", &DrawnSprite::pivot);
    f("border", &DrawnSprite::border);
    f("pixelsPerUnit", &DrawnSprite::pixelsPerUnit);
  }
};

// Kept one by one, so that editing a picture redraws only that one.
SpriteSource Draw(const BakeCache& cache, const std::string& svg) {
  const Value kept = cache.Get(CacheKey("drawing", kArtVersion).Add(svg), [&] {
    const auto [name, picture, pivot, border, pixelsPerUnit] = DrawSvg(svg);
    return ToLz4MessagePack(DrawnSprite{picture.width(), picture.height(), ToBytes(AsText(picture.bytes())), pivot,
                                        Vector4(border.left, border.bottom, border.right, border.top), pixelsPerUnit});
  });
  // A new drawing is unpacked just as a kept one is, so both give the same sprite. The border was
  // packed as left, bottom, right, top and comes back as x, y, z, w in that order.
  auto drawn = FromLz4MessagePack<DrawnSprite>(kept.AsBinary());
  return {.picture = Bitmap(drawn.width, drawn.height, PixelFormat::Rgba, std::move(drawn.pixels)),
          .pivot = drawn.pivot,
          .border = {drawn.border.x, drawn.border.y, drawn.border.z, drawn.border.w},
          .pixelsPerUnit = drawn.pixelsPerUnit};
}

// Covers what the packer makes of a sample, so that a change to the stored form needs no new version.
CacheKey PackedKey(std::string_view converter) {
  // Made once, by whichever worker comes first; the others wait for it, as the language ensures
  // for a static local.
  static const Bytes sample = [] {
    const SpriteSource dot{.name = "dot", .picture = Bitmap(3, 2, Color32::White())};
    return ValueToMessagePack(BakeAtlas({&dot, 1}));
  }();
  return CacheKey(converter, kArtVersion).Add(AsText(sample));
}

Value PackAtlas(Baking& baking, const SharedShapes& shapes, std::span<const SourceFile> files) {
  // A picture that is in error is reported and replaced, so that its atlas's other users still check.
  constexpr std::string_view kBlank = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
  std::vector<std::string> documents(files.size(), std::string(kBlank));
  CacheKey key = PackedKey("atlas");
  for (size_t i = 0; i < files.size(); ++i) {
    // A document that cannot be embedded stays blank, and the atlas may be kept with it: Embed
    // runs on every bake, outside the cache, so the error is reported again next time.
    baking.Try(files[i].path.native(), [&] { documents[i] = shapes.Embed(files[i]); });
    // The name counts as well as the drawing, since the packed sprites carry it. List sorts the
    // files, so the same folder gives the same key.
    key.Add(files[i].baseName()).Add(documents[i]);
  }

  std::vector<SpriteSource> sprites(files.size());
  // Atomic because several workers may clear it at once; each otherwise writes only its own
  // element of `sprites`.
  std::atomic<bool> whole = true;
  struct Incomplete {};
  try {
    return baking.cache().Get(key, [&] {
      ParallelFor(files.size(), [&](size_t i) {
        if (!baking.Try(files[i].path.native(), [&] { sprites[i] = Draw(baking.cache(), documents[i]); })) {
          sprites[i].picture = Bitmap(1, 1, Color32::White());
          whole = false;
        }
        sprites[i].name = files[i].baseName();
      });
      // Not to be kept, or the next bake would pass.
      if (!whole) throw Incomplete();
      return BakeAtlas(sprites);
    });
  } catch (const Incomplete&) {
    // The sprites are already drawn by now, with a white pixel for each that failed, so only the
    // packing is left to do.
    return BakeAtlas(sprites);
  }
}

}  // namespace

void ConvertAtlases(Baking& baking, std::string_view folder) {
  std::map<std::string, std::vector<SourceFile>> byAtlas;
  for (const SourceFile& file : baking.List(folder, ".svg")) {
    // For IconAtlas/small/star the atlas is IconAtlas and the sprite becomes IconAtlas/star:
    // folders below the first do not show in the name.
    const size_t slash = file.name.find('/');
    if (slash == std::string::npos) {
      baking.Report(file.path.native(), "a sprite belongs in the folder of its atlas");
    } else if (!file.name.starts_with("shapes/")) {
      byAtlas[file.name.substr(0, slash)].push_back(file);
    }
  }

  const SharedShapes shapes(baking);
  ParallelFor(byAtlas.size(), [&](size_t i) {
    const auto& [atlas, files] = *std::next(byAtlas.begin(), i);
    const std::string source = files.front().path.parent_path();
    baking.Try(source, [&] { baking.Add("atlas", atlas, PackAtlas(baking, shapes, files), source); });
    // Outside the Try above, so the sprites are added even when their atlas could not be.
    for (const SourceFile& file : files) {
      baking.Add("sprite", atlas + '/' + file.baseName(), BakeSprite(atlas, file.baseName()), file.path);
    }
  });
}

void ConvertPictures(Baking& baking, std::string_view folder) {
  const SharedShapes shapes(baking);
  baking.ForEachFile(folder, ".svg", [&](const SourceFile& file) {
    // A picture gets an atlas to itself: title/Logo gives the atlas LogoAtlas and the sprite Logo,
    // without the atlas before its name as in ConvertAtlases.
    const std::string atlas = file.baseName() + "Atlas";
    baking.Add("atlas", atlas, PackAtlas(baking, shapes, {&file, 1}), file.path);
    baking.Add("sprite", file.baseName(), BakeSprite(atlas, file.baseName()), file.path);
  });
}

void ConvertTextures(Baking& baking, std::string_view folder) {
  const SharedShapes shapes(baking);
  baking.ForEachFile(folder, ".svg", [&](const SourceFile& file) {
    // An error here or in the drawing leaves through ForEachFile, which reports it; unlike a
    // sprite, the texture is then not added at all.
    const std::string svg = shapes.Embed(file);
    const Sampling sampling{.repeat = RootAttribute(svg, "data-repeat") == "true", .mipmaps = true};
    Value texture =
        baking.cache().Get(PackedKey("texture").Add(svg), [&] { return BakeTexture(DrawSvg(svg).picture, sampling); });
    baking.Add("texture", file.name, std::move(texture), file.path);
  });
}

}  // namespace jorvel
