/*
 * Builds a WAV file in memory, byte by byte, and loads it as a clip.
 */
#include "support/test_sounds.h"

namespace jorvel {

std::shared_ptr<AudioClip> MakeTestClip(std::string name, double seconds) {
  const int frames = static_cast<int>(std::lround(seconds * kTestSampleRate));
  std::string file;
  const auto add = [&](int value, int bytes) {
    // Lowest byte first, as WAV requires: 8000 in four bytes is 40 1F 00 00 in hex.
    for (int i = 0; i < bytes; ++i) file += static_cast<char>(value >> 8 * i);
  };
  file += "RIFF";
  // The size of all that follows this field: 0.5 seconds are 4000 frames, so 8000 bytes of samples
  // and 8036 here.
  add(36 + frames * 2, 4);
  file += "WAVEfmt ";
  add(16, 4);
  add(1, 2);  // plain samples
  add(1, 2);  // one channel
  add(kTestSampleRate, 4);
  add(kTestSampleRate * 2, 4);
  add(2, 2);   // bytes a frame
  add(16, 2);  // bits a sample
  file += "data";
  add(frames * 2, 4);
  for (int frame = 0; frame < frames; ++frame) add(frame, 2);

  auto clip = std::make_shared<AudioClip>(ToBytes(file));
  clip->SetName(std::move(name));
  return clip;
}

}  // namespace jorvel
