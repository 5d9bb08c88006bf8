/*
 * Turns group volumes in decibels into linear gains, passes each phase on to the sources, and
 * keeps a bounded list of the sounds begun.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/scene/time.h"

namespace jorvel {

float AudioSystem::GroupVolume(std::string_view group) const {
  const auto found = mGroupVolumes.find(group);
  return found == mGroupVolumes.end() ? 0 : found->second;
}

void AudioSystem::SetGroupVolume(std::string_view group, float decibels) {
  mGroupVolumes[std::string(group)] = decibels;
}

float AudioSystem::GroupGain(std::string_view group) const {
  float decibels = GroupVolume(group);
  // Every prefix that ends before a slash adds its own decibels: with "Master" at -6 and
  // "Master/BGM" at -4 the sum is -10 dB, a gain of about 0.316.
  for (size_t slash = 0; (slash = group.find('/', slash + 1)) != std::string_view::npos;) {
    decibels += GroupVolume(group.substr(0, slash));
  }
  // The limit applies to the sum, so -50 and -40 dB together are silent though neither is alone.
  return mMuted || decibels <= kSilentDecibels ? 0 : std::pow(10.0f, decibels / 20);
}

void AudioSystem::Run(Phase phase) {
  for (AudioSource* source : mSources) {
    if (phase == Phase::Completions) source->Advance(Time::unscaledDeltaTime());
    if (phase == Phase::EndOfFrame) source->UpdateVoice();
  }
}

void AudioSystem::Remember(PlayedSound sound) {
  if (mHistory.capacity() < kHistoryLength) mHistory.reserve(kHistoryLength);
  if (mHistory.size() < kHistoryLength) return mHistory.push_back(std::move(sound));
  // The oldest goes; the others move down into the places they leave, with their strings' memory.
  std::ranges::rotate(mHistory, mHistory.begin() + 1);
  mHistory.back() = std::move(sound);
}

}  // namespace jorvel
