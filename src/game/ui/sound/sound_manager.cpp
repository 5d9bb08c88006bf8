/*
 * Plays music and effects through a fixed array of ports, each an audio source with its own load
 * state. Play chooses a port, decides whether the sound may take it, and starts the clip at once
 * from the cache or later when its load arrives. Music takes the same way on two ports that swap
 * at each change, so that one fades out while the other fades in. ReLoad has to run before Play
 * accepts a sound.
 */
#include "game/ui/sound/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/prefab/fields.h"
#include "engine/tween/value_tween.h"

namespace jorvel {
namespace {

using Define::Jorvel::MixerGroups;
using Define::Jorvel::Port;

// In the order they are tried. The first is also the one given up when all are busy.
constexpr std::array kAutoPorts{Port::AUTO_SE1, Port::AUTO_SE2, Port::AUTO_SE3, Port::AUTO_SE4};
constexpr float kVolumeUnderJingle = 30;

const char* GroupPath(MixerGroups group) {
  return group == MixerGroups::SE ? "Master/SE" : group == MixerGroups::BGM ? "Master/BGM" : "Master";
}

// Ends the fade under way first, as two tweens on one source would both write its volume. A
// percentage of 30 becomes a source volume of 0.3.
Tween FadeTo(AudioSource& source, float percent, float duration) {
  Tweens::Of(source).Kill();
  return TweenProperty(source, &AudioSource::volume, &AudioSource::SetVolume, percent / 100, duration);
}

// The clip must be set before this, as its length decides the pitch. With `fitTimeScale`, the
// default threshold and a time scale of 1.5, a clip of 2 seconds plays at pitch 1.5, while one of
// 0.5 seconds keeps `options.pitch`.
void StartClip(AudioSource& source, const SoundOptions& options) {
  source.Play();
  const bool followsTime = options.fitTimeScale && source.clip()->length() >= options.fitThreshold;
  source.SetPitch(followsTime ? Time::timeScale() : options.pitch);
  if (options.duration > 0) {
    FadeTo(source, options.volume, options.duration).Ease(Ease::OutQuart);
  } else {
    // A fade left over from the port's last sound would overwrite the volume set next.
    Tweens::Of(source).Kill();
    source.SetVolume(options.volume / 100);
  }
  options.played();
}

void StopAndRelease(AudioSource& music) {
  music.Stop();
  // The name works as the cache's address because Play names each clip it starts after its
  // address.
  if (music.clip()) ResManager::Instance().RemoveAddressableCache(music.clip()->name());
}

}  // namespace

REGISTER_COMPONENT(SoundManager);

// Raises the flag that the loads under way hold, and gives the port a fresh one. Those loads find
// theirs raised when they arrive and do nothing, while the next load starts with a lowered flag.
void SoundManager::AudioParameter::CancelLoad() {
  *std::exchange(loadcancelrequest, std::make_shared<bool>()) = true;
  loading = false;
}

void SoundManager::AudioParameter::Silence() const {
  Tweens::Of(AudioSource).Kill();
  AudioSource->Stop();
}

// Tells which clip the port has, not whether it is sounding.
bool SoundManager::AudioParameter::Holds(std::string_view address) const {
  return AudioSource->clip() && AudioSource->clip()->name() == address;
}

void SoundManager::LateAwake() {
  for (AudioParameter& port : parameters) {
    // The loop has no index, so the music ports are known by their place in the array. Only they
    // loop: an effect has to end by itself for its port to become free and for RunJingle to stop
    // waiting.
    const bool isMusic = &port == &At(Port::BGM1) || &port == &At(Port::BGM2);
    port.AudioSource = sceneObject().AddComponent<AudioSource>();
    port.AudioSource->SetGroup(GroupPath(isMusic ? MixerGroups::BGM : MixerGroups::SE));
    port.AudioSource->SetLoop(isMusic);
  }
}

void SoundManager::ReLoad() {
  SetMixerGroupVolume(MixerGroups::MASTER, 0);
  mIsReady = true;
}

void SoundManager::Play(const std::string& address, const SoundOptions& options) {
  if (!mIsReady) return;
  AudioParameter& port = At(options.port ? *options.port : ChooseAutoPort(address));
  // Counts only while the port is playing. Against a playing sound of priority 200, one of 127 is
  // dropped, but one of 0 gets through, as it is never outranked.
  const bool outranked = options.priority > 0 && options.priority < port.Priority;
  if (port.AudioSource->isPlaying() && (!options.overwrite || outranked)) return;

  port.Priority = options.priority;
  // A cached clip starts at once, as its load would deliver it, with no request made: sounds that come again and again,
  // such as a resting board's hint, allocate nothing.
  if (const auto clip = ResManager::Instance().TakeCached<AudioClip>(address, options.cachePriority)) {
    port.loading = false;
    port.AudioSource->SetClip(clip);
    // Holds and StopAndRelease know a clip by this name, so it must be the address.
    clip->SetName(address);
    return StartClip(*port.AudioSource, options);
  }
  port.loading = true;
  // Runs after Play has returned, so it holds copies of the address, the options and the present
  // cancel flag. The port can be held by reference because the ports are a fixed array in the
  // manager.
  const auto arrived = [&port, cancelled = port.loadcancelrequest, address,
                        options](const std::shared_ptr<AudioClip>& clip) {
    if (*cancelled) return;
    // Cleared even when the load failed and the clip is null, or RunJingle would wait for this
    // port forever.
    port.loading = false;
    port.AudioSource->SetClip(clip);
    if (!clip) return;
    clip->SetName(address);
    StartClip(*port.AudioSource, options);
  };
  ResManager::Instance().AddressableLoadAsset<AudioClip>(address, Bind(this, arrived), options.cachePriority);
}

// With A, B, C and D playing on the four ports, a request for C gets the third port and a request
// for E the first. Play still applies the priority and `overwrite` rules to the port returned.
Port SoundManager::ChooseAutoPort(std::string_view address) {
  for (const Port port : kAutoPorts) {
    if (!At(port).AudioSource->isPlaying()) return port;
  }
  // Restarting the same sound is better than cutting another off.
  for (const Port port : kAutoPorts) {
    if (At(port).Holds(address)) return port;
  }
  return kAutoPorts.front();
}

void SoundManager::PlayJingle(AddressableKeyEnum key, Port port) {
  // An earlier jingle's routine would otherwise turn the music up again while the new jingle
  // plays.
  mJingle.Stop();
  mJingle = StartRoutine(RunJingle(key, port));
}

Task<> SoundManager::RunJingle(AddressableKeyEnum key, Port port) {
  // The music is down after 0.3 seconds, and the jingle starts 0.3 seconds after that.
  SetBGMVolume(kVolumeUnderJingle, 0.3f);
  co_await WaitSeconds(0.6f);
  Play(key, {.port = port});
  // This also ends for a jingle that was refused or failed to load.
  co_await WaitWhile([this, port] { return At(port).loading || At(port).AudioSource->isPlaying(); });
  SetBGMVolume(100, 0.8f);
}

void SoundManager::Stop(Port port) {
  At(port).CancelLoad();
  At(port).Silence();
}

void SoundManager::StopAutoPort() {
  for (const Port port : kAutoPorts) Stop(port);
}

void SoundManager::StopAll() {
  for (const AudioParameter& port : parameters) port.Silence();
}

bool SoundManager::IsPlayPort(int portId) const {
  // The id is a plain number, so one outside the array is answered with false instead of being
  // used as an index.
  return portId >= 0 && portId < std::ssize(parameters) && parameters[portId].AudioSource->isPlaying();
}

bool SoundManager::isPlayAudioClip(AddressableKeyEnum key) const {
  const std::string_view address = AddressableKeyHelper::GetAddress(key);
  const auto port = std::ranges::find_if(parameters, [&](const AudioParameter& each) { return each.Holds(address); });
  return port != parameters.end() && port->AudioSource->isPlaying();
}

void SoundManager::PlayBGM(const std::string& address, float volume, float duration) {
  AudioParameter& current = At(CurrentBGMPort);
  if (current.loading) {
    // The music before this one was already told to stop when the load was requested, so there is
    // only the load to drop.
    current.CancelLoad();
  } else if (IsPlayBGM()) {
    // Music that is fading out does not count: it is about to stop.
    if (current.Holds(address) && !mBgmFadeOut.isPlaying()) return;
    StopBGM(duration);
  }
  // The old music keeps its port for its fade-out. If A plays on BGM1, a change to B over 2
  // seconds fades A out there while B fades in on BGM2.
  CurrentBGMPort = CurrentBGMPort == Port::BGM1 ? Port::BGM2 : Port::BGM1;
  // The handle speaks for the current port's music. Kept over the swap, the old music's fade would
  // be taken for one of the new music.
  mBgmFadeOut = {};
  Play(address, {.port = CurrentBGMPort,
                 .priority = 0,
                 .volume = volume,
                 .duration = duration,
                 .cachePriority = ResManager::CachePriority::Manual});
  mNowPlayBgm = address;
}

void SoundManager::StopBGM(float duration) {
  if (At(CurrentBGMPort).loading) return At(CurrentBGMPort).CancelLoad();
  // The fade's end works on this very source, not on the current port, because PlayBGM swaps the
  // ports right after calling here.
  AudioSource& music = Music();
  if (duration != 0) {
    mBgmFadeOut = FadeTo(music, 0, duration).OnComplete([&music] { StopAndRelease(music); });
  } else {
    Tweens::Of(music).Kill();
    StopAndRelease(music);
  }
}

void SoundManager::PauseBGM() { Music().Pause(); }

void SoundManager::UnPauseBGM() { Music().UnPause(); }

// Replaces any fade that the music is in, including the fade-in from PlayBGM, and goes on from the
// volume reached. Only the current music port is touched.
void SoundManager::SetBGMVolume(float volume, float duration, Callback<> finished) {
  FadeTo(Music(), volume, duration).OnComplete(std::move(finished));
}

void SoundManager::SetBGMPitch(float pitch) { Music().SetPitch(pitch); }

void SoundManager::SetMixerGroupVolume(MixerGroups group, float decibels) {
  AudioSystem::Get().SetGroupVolume(GroupPath(group), decibels);
}

float SoundManager::GetMixerGroupVolume(MixerGroups group) const {
  return AudioSystem::Get().GroupVolume(GroupPath(group));
}

void SoundManager::MuteBGM() {
  // Only the first mute stores the volume. A second would store the silent level, and unmuting
  // would then bring back silence: from -6 dB, two mutes and one unmute give -6 dB again.
  if (!mBeforeMuteBol) mBeforeMuteBol = GetMixerGroupVolume(MixerGroups::BGM);
  SetMixerGroupVolume(MixerGroups::BGM, AudioSystem::kSilentDecibels);
}

void SoundManager::UnMuteBGM() {
  if (const auto before = std::exchange(mBeforeMuteBol, std::nullopt)) SetMixerGroupVolume(MixerGroups::BGM, *before);
}

}  // namespace jorvel
