// Sound on its way through the baker: stereo, left and right interleaved, full scale at 1.
#pragma once

#include <cmath>
#include <vector>

namespace jorvel {

using Samples = std::vector<float>;

inline constexpr int kBakedSampleRate = 44100;
inline constexpr int kBakedChannels = 2;

// How many samples last that long: always whole frames.
inline size_t SampleCount(double seconds) { return std::llround(seconds * kBakedSampleRate) * kBakedChannels; }

}  // namespace jorvel
