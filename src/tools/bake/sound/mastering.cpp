#include "tools/bake/sound/mastering.h"

#include <algorithm>

#include "engine/base/value.h"
#include "tools/bake/sound/synthesizer.h"

namespace jorvel {
namespace {

constexpr double kMusicTailSeconds = 4;
constexpr double kEffectTailSeconds = 0.4;
// An effect is as loud as its loudest stretch of this length.
constexpr double kEffectWindowSeconds = 0.1;

// In decibels of full scale. The ceiling leaves room for the encoder's overshoot and for sounds played together.
constexpr float kMusicLoudness = -25;
constexpr float kEffectLoudness = -17;
constexpr float kPeakCeiling = -4;
// In decibels of the sound's own peak.
constexpr float kSilence = -50;
// A synthesizer with nothing to play is not exactly silent.
constexpr float kFaintestPeak = 1e-5f;

float Amplitude(float decibels) { return std::pow(10.0f, decibels / 20); }

float Peak(const Samples& sound) {
  float peak = 0;
  for (const float sample : sound) peak = std::max(peak, std::abs(sample));
  if (peak < kFaintestPeak) throw ValueError("the tune is silent");
  return peak;
}

// The root mean square of the loudest stretch of `window` samples.
float Loudness(const Samples& sound, size_t window) {
  double energy = 0;
  double most = 0;
  for (size_t i = 0; i < sound.size(); ++i) {
    energy += sound[i] * sound[i];
    if (i >= window) energy -= sound[i - window] * sound[i - window];
    most = std::max(most, energy);
  }
  return static_cast<float>(std::sqrt(most / window));
}

void Normalize(Samples& sound, size_t window, float loudness, float level) {
  const float ceiling = Amplitude(kPeakCeiling + std::min(level, 0.0f));
  const float gain = std::min(Amplitude(loudness + level) / Loudness(sound, window), ceiling / Peak(sound));
  for (float& sample : sound) sample *= gain;
}

void FadeOut(Samples& sound, size_t start) {
  for (size_t i = start; i < sound.size(); ++i) {
    const float left = static_cast<float>(sound.size() - i) / (sound.size() - start);
    sound[i] *= left * left;
  }
}

void TrimSilence(Samples& sound) {
  const auto audible = [floor = Peak(sound) * Amplitude(kSilence)](float sample) { return std::abs(sample) > floor; };
  const size_t first = std::ranges::find_if(sound, audible) - sound.begin();
  const size_t last = sound.rend() - std::find_if(sound.rbegin(), sound.rend(), audible) - 1;
  sound.resize(last - last % kBakedChannels + kBakedChannels);
  sound.erase(sound.begin(), sound.begin() + (first - first % kBakedChannels));
}

}  // namespace

Samples MasterMusic(const Score& score) {
  const size_t length = SampleCount(score.length);
  if (length == 0) throw ValueError("the tune has no bars");
  Samples sound = Synthesize(score, kMusicTailSeconds);
  FadeOut(sound, length + SampleCount(kMusicTailSeconds / 2));
  for (size_t i = length; i < sound.size(); ++i) sound[i % length] += sound[i];
  sound.resize(length);
  Normalize(sound, length, kMusicLoudness, score.level);
  return sound;
}

Samples MasterEffect(const Score& score) {
  Samples sound = Synthesize(score, kEffectTailSeconds);
  FadeOut(sound, SampleCount(score.length));
  TrimSilence(sound);
  Normalize(sound, SampleCount(kEffectWindowSeconds), kEffectLoudness, score.level);
  return sound;
}

}  // namespace jorvel
