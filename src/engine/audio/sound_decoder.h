// Reads a sound file (Ogg Vorbis or WAV, mono or stereo) from memory, a piece at a time. For one thread at a time.
#pragma once

#include <memory>
#include <span>

#include "engine/base/bytes.h"

struct sf_private_tag;

namespace jorvel {

class SoundDecoder {
 public:
  // Null when the bytes are no such file, or hold no sound.
  static std::unique_ptr<SoundDecoder> Open(std::shared_ptr<const Bytes> file);
  ~SoundDecoder();

  int channels() const { return mChannels; }
  int sampleRate() const { return mSampleRate; }
  double length() const { return static_cast<double>(mFrames) / mSampleRate; }

  void Seek(double seconds);
  // Returns how many samples were written, channels interleaved. Fewer than fit means that the sound is over; with
  // `loop` it goes on from its beginning without a gap.
  size_t Read(std::span<float> samples, bool loop);

 private:
  explicit SoundDecoder(std::shared_ptr<const Bytes> file);

  int64_t SeekByte(int64_t offset, int whence);
  int64_t ReadBytes(void* destination, int64_t count);

  std::shared_ptr<const Bytes> mFile;
  int64_t mPosition = 0;
  sf_private_tag* mHandle = nullptr;
  int mChannels = 0;
  int mSampleRate = 0;
  int64_t mFrames = 0;
};

}  // namespace jorvel
