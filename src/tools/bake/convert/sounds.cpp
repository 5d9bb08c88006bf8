/*
 * Renders each ABC file of a folder to Ogg and stores the bytes as a record's "data", by way of
 * the bake's cache, so that an unchanged tune need not be encoded again.
 */
#include "engine/audio/audio_clip.h"
#include "tools/bake/convert/converters.h"
#include "tools/bake/sound/mastering.h"
#include "tools/bake/sound/ogg_encoder.h"

namespace jorvel {
namespace {

// Part of the cache key: raise it when the rendering changes, or tunes with the same text keep
// their old bytes.
constexpr int kSoundVersion = 2;

// The bytes of an Ogg file. It is called from several threads at once.
Bytes RenderTune(std::string_view abc, std::string_view file, bool isMusic) {
  const Score score = CompileAbc(abc, file);
  return EncodeOgg(isMusic ? MasterMusic(score) : MasterEffect(score));
}

}  // namespace

void ConvertSounds(Baking& baking, std::string_view folder) {
  baking.ForEachFile(folder, ".abc", [&](const SourceFile& file) {
    const std::string abc = file.ReadText();
    // The subfolder picks the mastering and, through the key, keeps equal texts of the two kinds
    // apart.
    const bool isMusic = file.name.starts_with("music/");
    Value ogg = baking.cache().Get(CacheKey(isMusic ? "music" : "effect", kSoundVersion).Add(abc),
                                   [&] { return RenderTune(abc, file.path.native(), isMusic); });
    Value stored;
    stored.Set("data", std::move(ogg));
    baking.Add(AudioClip::kKind, file.baseName(), std::move(stored), file.path);
  });
}

}  // namespace jorvel
