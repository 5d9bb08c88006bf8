// Plays every sound of the game, on ten ports of one sound each: two for music, which cross-fade, and eight for
// effects.
//
//   SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_012);
//   SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_030, {.port = Port::SE2, .pitch = 1.2f});
//
// Volumes are percentages, except those of the mixer's groups, which are decibels. Durations are seconds of game time.
#pragma once

#include <array>
#include <optional>

#include "game/assets/keys/addressable_keys.h"
#include "game/assets/res_manager.h"
#include "game/core/define/jorvel_enums.h"
#include "game/core/lifetime/singleton_component.h"

namespace jorvel {

class AudioClip;
class AudioSource;

// The defaults are those of an ordinary effect.
struct SoundOptions {
  // None picks one of the automatic ports.
  std::optional<Define::Jorvel::Port> port;
  // A sound does not take a port from one of higher priority. 0 takes any port.
  int priority = 127;
  float volume = 100;
  // Of the fade from the port's present volume.
  float duration = 0;
  float pitch = 1;
  // A clip of at least `fitThreshold` seconds takes the time scale as its pitch.
  bool fitTimeScale = false;
  float fitThreshold = 1;
  // Called when the sound starts.
  Callback<> played;
  // False drops the sound when its port is playing.
  bool overwrite = true;
  ResManager::CachePriority cachePriority = ResManager::CachePriority::Se;
};

class SoundManager : public SingletonComponent<SoundManager> {
 public:
  using Port = Define::Jorvel::Port;
  using MixerGroups = Define::Jorvel::MixerGroups;

  // Until then, sounds are dropped.
  bool IsReady() const { return mIsReady; }
  bool IsAssetBundleLoaded() const { return mIsReady; }
  void ReLoad();

  void Play(AddressableKeyEnum key, const SoundOptions& options = {}) { Play(GetKeyName(key), options); }
  void Play(const std::string& address, const SoundOptions& options = {});
  // Turns the music down for as long as it plays.
  void PlayJingle(AddressableKeyEnum key, Port port);
  // Also cancels what is loading for the port.
  void Stop(Port port);
  void StopAutoPort();
  void StopAll();
  bool IsPlayPort(int portId) const;
  bool isPlayAudioClip(AddressableKeyEnum key) const;

  // Cross-fades, unless that music is playing already.
  void PlayBGM(AddressableKeyEnum key, float volume = 100, float duration = 0) {
    PlayBGM(GetKeyName(key), volume, duration);
  }
  void PlayBGM(const std::string& address, float volume = 100, float duration = 0);
  void StopBGM(float duration = 0);
  void PauseBGM();
  void UnPauseBGM();
  bool IsPlayBGM() const { return IsPlayPort(static_cast<int>(CurrentBGMPort)); }
  // Empty when no music plays.
  std::string GetPlayBGM() const { return IsPlayBGM() ? mNowPlayBgm : ""; }
  void SetBGMVolume(float volume, float duration, Callback<> finished = {});
  void ResetBGMVolume() { SetBGMVolume(100, 0); }
  void SetBGMPitch(float pitch);
  void ResetBGMPitch() { SetBGMPitch(1); }

  // 0 dB is full volume, and -80 dB silence.
  void SetMixerGroupVolume(MixerGroups group, float decibels);
  float GetMixerGroupVolume(MixerGroups group) const;
  // For the length of a video. One unmute undoes any number of mutes.
  void MuteBGM();
  void UnMuteBGM();

  static std::string GetKeyName(AddressableKeyEnum key) { return std::string(AddressableKeyHelper::GetAddress(key)); }

 private:
  struct AudioParameter {
    void CancelLoad();
    void Silence() const;
    bool Holds(std::string_view address) const;

    Ref<jorvel::AudioSource> AudioSource;
    // Of the last sound that the port accepted.
    int Priority = 0;
    bool loading = false;
    // Shared with the loads under way, so that a later request cannot bring a cancelled one back.
    std::shared_ptr<bool> loadcancelrequest = std::make_shared<bool>();
  };

  void LateAwake() override;
  void Start() override { ReLoad(); }

  AudioParameter& At(Port port) { return parameters.at(static_cast<size_t>(port)); }
  AudioSource& Music() { return *At(CurrentBGMPort).AudioSource; }
  Port ChooseAutoPort(std::string_view address);
  Task<> RunJingle(AddressableKeyEnum key, Port port);

  bool mIsReady = false;
  std::array<AudioParameter, static_cast<size_t>(Port::Length)> parameters;
  Port CurrentBGMPort = Port::BGM1;
  std::string mNowPlayBgm;
  Tween mBgmFadeOut;
  Routine mJingle;
  // The music group's volume, while it is muted.
  std::optional<float> mBeforeMuteBol;
};

}  // namespace jorvel
