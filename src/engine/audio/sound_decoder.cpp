/*
 * Decodes a sound held in memory through libsndfile. The library calls back into `SeekByte` and
 * `ReadBytes` for the raw bytes, while `Seek` and `Read` ask it for decoded sound. `Open` is the
 * way in, and hands out a decoder only after checking what the library reported.
 */
#include "engine/audio/sound_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <mutex>

namespace jorvel {
namespace {

SoundDecoder& DecoderOf(void* self) { return *static_cast<SoundDecoder*>(self); }

}  // namespace

std::unique_ptr<SoundDecoder> SoundDecoder::Open(std::shared_ptr<const Bytes> file) {
  std::unique_ptr<SoundDecoder> decoder(new SoundDecoder(std::move(file)));
  // SF_COUNT_MAX frames would mean a length that is not known, which neither `length()` nor the
  // clamp in `Seek` could use.
  const bool playable = decoder->mHandle && decoder->mChannels <= 2 && decoder->mSampleRate > 0 &&
                        decoder->mFrames > 0 && decoder->mFrames < SF_COUNT_MAX;
  return playable ? std::move(decoder) : nullptr;
}

SoundDecoder::SoundDecoder(std::shared_ptr<const Bytes> file) : mFile(std::move(file)) {
  SF_VIRTUAL_IO io{
      .get_filelen = [](void* self) -> sf_count_t { return std::ssize(*DecoderOf(self).mFile); },
      .seek = [](sf_count_t offset, int whence, void* self) { return DecoderOf(self).SeekByte(offset, whence); },
      .read = [](void* destination, sf_count_t count,
                 void* self) { return DecoderOf(self).ReadBytes(destination, count); },
      .tell = [](void* self) { return DecoderOf(self).mPosition; },
  };
  SF_INFO info{};
  // Opening writes to libsndfile's globals, and both the main and the sound thread open files.
  static std::mutex mutex;
  std::scoped_lock lock(mutex);
  // The library keeps `this` and already calls back during this call, so the object must stay at
  // its address, and the file and position must be set by now.
  mHandle = sf_open_virtual(&io, SFM_READ, &info, this);
  mChannels = info.channels;
  mSampleRate = info.samplerate;
  mFrames = info.frames;
}

SoundDecoder::~SoundDecoder() {
  if (mHandle) sf_close(mHandle);
}

void SoundDecoder::Seek(double seconds) {
  // libsndfile seeks in frames, not samples: 0.5 s at 44100 Hz is frame 22050, in stereo too.
  sf_seek(mHandle, std::clamp<int64_t>(std::llround(seconds * mSampleRate), 0, mFrames), SEEK_SET);
}

// The span's size must be a multiple of the channel count, as libsndfile requires. A looping sound
// of 4000 samples fills a span of 10000 as 4000, 4000 and 2000.
size_t SoundDecoder::Read(std::span<float> samples, bool loop) {
  size_t count = 0;
  for (bool rewound = false;; rewound = true) {
    const sf_count_t read = sf_read_float(mHandle, samples.data() + count, std::ssize(samples) - count);
    count += read;
    // A first read of 0 only means that the last call stopped right at the end. Nothing even after
    // a rewind means that there is nothing to repeat, and without this check the loop would not
    // end.
    if (count == samples.size() || !loop || (rewound && read == 0)) return count;
    Seek(0);
  }
}

int64_t SoundDecoder::SeekByte(int64_t offset, int whence) {
  const int64_t size = std::ssize(*mFile);
  const int64_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? mPosition : size;
  // Clamping the offset before adding it keeps the position within the file and the sum from
  // overflowing: at 40 of 100 bytes, -60 becomes -40.
  return mPosition = origin + std::clamp(offset, -origin, size - origin);
}

int64_t SoundDecoder::ReadBytes(void* destination, int64_t count) {
  count = std::clamp<int64_t>(count, 0, std::ssize(*mFile) - mPosition);
  std::copy_n(mFile->begin() + mPosition, count, static_cast<uint8_t*>(destination));
  mPosition += count;
  return count;
}

}  // namespace jorvel
