/*
 * Holds a sound's bytes and works out their length when it is first asked for.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/sound_decoder.h"
#include "engine/base/log.h"

namespace jorvel {

REGISTER_ASSET(AudioClip);

std::shared_ptr<AudioClip> AudioClip::Load(const Value& value, AssetSource&) {
  return std::make_shared<AudioClip>(value.At("data").AsBinary());
}

double AudioClip::length() const {
  if (!mLength) {
    const std::unique_ptr<SoundDecoder> decoder = SoundDecoder::Open(mFile);
    if (!decoder) Log::Warning("Cannot read the sound '{}'", name());
    // A failure is stored as 0, so the file is not opened again.
    mLength = decoder ? decoder->length() : 0;
  }
  return *mLength;
}

}  // namespace jorvel
