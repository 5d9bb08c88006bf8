#include "engine/audio/audio_clip.h"
#include "game/core/not_built_yet.h"
#include "tools/bake/convert/converters.h"

namespace jorvel {
namespace {

constexpr int kSoundVersion = 0;

// The bytes of an Ogg file. It is called from several threads at once.
Bytes RenderTune(const std::string& /*abc*/, bool /*isMusic*/) {
  NotBuiltYet("rendering ABC tunes");
  return {};
}

}  // namespace

void ConvertSounds(Baking& baking, std::string_view folder) {
  baking.ForEachFile(folder, ".abc", [&](const SourceFile& file) {
    const std::string abc = file.ReadText();
    const bool isMusic = file.name.starts_with("music/");
    Value ogg = baking.cache().Get(CacheKey(isMusic ? "music" : "effect", kSoundVersion).Add(abc),
                                   [&] { return RenderTune(abc, isMusic); });
    Value stored;
    stored.Set("data", std::move(ogg));
    baking.Add(AudioClip::kKind, file.baseName(), std::move(stored), file.path);
  });
}

}  // namespace jorvel
