/*
 * Keeps the play state and position by its own count and tells the output only what changes. Play
 * merely asks for a voice through mNeedsVoice; UpdateVoice starts it later, called from Advance or
 * Pause, with the settings of that moment.
 */
#include "engine/audio/audio_source.h"

#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/prefab/fields.h"

namespace jorvel {
namespace {

constexpr float kHighestPitch = 3;

}  // namespace

REGISTER_COMPONENT(AudioSource);

void AudioSource::Describe(ComponentFields<AudioSource>& f) {
  f("clip", &AudioSource::mClip);
  f("volume", &AudioSource::mVolume);
  f("pitch", &AudioSource::mPitch);
  f("loop", &AudioSource::mLoop);
  f("mute", &AudioSource::mMute);
  f("playOnAwake", &AudioSource::mPlayOnAwake);
  f("group", &AudioSource::mGroup);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == mClip) return;
  Stop();
  mClip = std::move(clip);
}

// NaN fails the comparison and so becomes 0, as in SetPitch.
void AudioSource::SetVolume(float volume) { mVolume = volume > 0 ? std::min(volume, 1.0f) : 0; }

void AudioSource::SetPitch(float pitch) { mPitch = pitch > 0 ? std::min(pitch, kHighestPitch) : 0; }

void AudioSource::Play() {
  if (mState != State::Stopped) Stop();
  // A length of 0 must not get through, as Advance divides by it when looping.
  if (!mClip || mClip->length() <= 0 || !isActiveAndEnabled()) return;
  mState = State::Playing;
  mNeedsVoice = true;
  AudioSystem::Get().Remember({mClip->name(), mGroup});
}

void AudioSource::Stop() {
  StopVoice();
  mState = State::Stopped;
  mTime = 0;
  mNeedsVoice = false;
}

void AudioSource::Pause() {
  if (mState != State::Playing) return;
  mState = State::Paused;
  // At once: a program that is being minimised runs no further frame.
  UpdateVoice();
}

void AudioSource::UnPause() {
  if (mState == State::Paused) mState = State::Playing;
}

void AudioSource::OnEnable() {
  AudioSystem::Get().mSources.push_back(this);
  if (mPlayOnAwake) Play();
}

void AudioSource::OnDisable() {
  // The system's list holds bare pointers, so a disabled source has to leave it.
  Stop();
  std::erase(AudioSystem::Get().mSources, this);
}

void AudioSource::Advance(float seconds) {
  if (!isPlaying()) return;
  if (mNeedsVoice) UpdateVoice();
  mTime += seconds * mPitch;
  if (mTime < mClip->length()) return;
  if (mLoop) {
    // Keeps the overshoot: in a 2 s clip, 2.2 s becomes 0.2 s.
    mTime = std::fmod(mTime, mClip->length());
  } else {
    // The device lags a little behind, so the voice is left to play its last samples.
    mVoice = 0;
    Stop();
  }
}

void AudioSource::UpdateVoice() {
  AudioSystem& system = AudioSystem::Get();
  // The request is used up even without an output, and the position still advances in silence.
  const bool starts = std::exchange(mNeedsVoice, false);
  if (mState == State::Stopped || !system.mOutput) return;
  // Pitch 0 is sent as a paused voice at pitch 1, so the output is never given a pitch of 0.
  const VoiceState state{.gain = mMute ? 0 : mVolume * system.GroupGain(mGroup),
                         .pitch = mPitch > 0 ? mPitch : 1,
                         .loop = mLoop,
                         .paused = mState == State::Paused || mPitch <= 0};
  if (starts) {
    StopVoice();
    // Counted up before use, because 0 means no voice.
    mVoice = ++system.mLastVoice;
    system.mOutput->Start(mVoice, mClip->file(), mTime, state);
  } else if (state != mVoiceState) {
    system.mOutput->Change(mVoice, state);
  }
  mVoiceState = state;
}

void AudioSource::StopVoice() {
  // Zeroed as it is read, so a second call sends nothing.
  const VoiceId voice = std::exchange(mVoice, 0);
  if (voice != 0 && AudioSystem::Get().mOutput) AudioSystem::Get().mOutput->Stop(voice);
}

}  // namespace jorvel
