// The mixer, and the clock of every `AudioSource`. Sounds run on the engine's unscaled stepped time and the output only
// follows, so a run is the same with a sound device and without one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/scene/engine.h"

namespace jorvel {

class AudioSource;

struct PlayedSound {
  std::string clip;
  std::string group;
};

class AudioSystem : public System {
 public:
  static constexpr float kSilentDecibels = -80;
  static constexpr size_t kHistoryLength = 256;

  static AudioSystem& Get() { return Engine::Get<AudioSystem>(); }

  // There is none, and so silence, until the program passes `OpenSoundDevice()`. Sounds begun earlier stay unheard.
  void SetOutput(std::unique_ptr<AudioOutput> output) { mOutput = std::move(output); }

  // Groups are paths, and need no declaring: "Master/BGM" is also turned down by "Master". Each starts at 0 dB.
  float GroupVolume(std::string_view group) const;
  void SetGroupVolume(std::string_view group, float decibels);
  bool muted() const { return mMuted; }
  void SetMuted(bool muted) { mMuted = muted; }
  // What the mixer multiplies the group's sources by.
  float GroupGain(std::string_view group) const;

  // The sounds begun most recently, oldest first.
  const std::vector<PlayedSound>& history() const { return mHistory; }
  void ClearHistory() { mHistory.clear(); }

  void Run(Phase phase) override;

 private:
  friend class AudioSource;

  void Remember(PlayedSound sound);

  std::unique_ptr<AudioOutput> mOutput;
  std::map<std::string, float, std::less<>> mGroupVolumes;
  bool mMuted = false;
  std::vector<AudioSource*> mSources;
  VoiceId mLastVoice = 0;
  // Its room is kept, so that a sound begun allocates nothing once the history is full.
  std::vector<PlayedSound> mHistory;
};

}  // namespace jorvel
