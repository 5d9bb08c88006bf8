// Sounds for tests that need no content.
#pragma once

#include "engine/audio/audio_clip.h"

namespace jorvel {

inline constexpr int kTestSampleRate = 8000;

// A mono WAV file whose samples count up from 0.
std::shared_ptr<AudioClip> MakeTestClip(std::string name, double seconds);

}  // namespace jorvel
