// Plays one clip at a time, while it is active and enabled. Time scale does not affect it.
// What is heard follows at the end of the frame, so the order of `Play`, `SetVolume` and `SetPitch` does not matter.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/scene/component.h"

namespace jorvel {

class AudioSource : public Component {
 public:
  const std::shared_ptr<AudioClip>& clip() const { return mClip; }
  // Another clip, or none, stops what is playing.
  void SetClip(std::shared_ptr<AudioClip> clip);

  // From 0 to 1.
  float volume() const { return mVolume; }
  void SetVolume(float volume);
  // A factor on both speed and pitch. At 0 the sound stands still.
  float pitch() const { return mPitch; }
  void SetPitch(float pitch);
  bool loop() const { return mLoop; }
  void SetLoop(bool loop) { mLoop = loop; }
  bool mute() const { return mMute; }
  void SetMute(bool mute) { mMute = mute; }
  // See `AudioSystem::GroupVolume`.
  const std::string& group() const { return mGroup; }
  void SetGroup(std::string group) { mGroup = std::move(group); }

  // Seconds into the clip. Set on a stopped source, it is where `Play` begins.
  float time() const { return static_cast<float>(mTime); }

  // Begins again if it was playing or paused.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // False while paused.
  bool isPlaying() const { return mState == State::Playing; }

  static void Describe(ComponentFields<AudioSource>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  enum class State { Stopped, Playing, Paused };

  void Advance(float seconds);
  void UpdateVoice();
  void StopVoice();

  std::shared_ptr<AudioClip> mClip;
  float mVolume = 1;
  float mPitch = 1;
  bool mLoop = false;
  bool mMute = false;
  bool mPlayOnAwake = false;
  std::string mGroup = "Master";

  State mState = State::Stopped;
  double mTime = 0;
  VoiceId mVoice = 0;
  bool mNeedsVoice = false;
  VoiceState mVoiceState;
};

}  // namespace jorvel
