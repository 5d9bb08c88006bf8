/*
 * Renders a score by alternating two steps: sound is rendered up to an event's time, and then the
 * event is sent. Each call of Synthesize has its own synthesizer, while a single shared one, which
 * plays nothing, pins the instruments that tunes select. The shared one must be created first, and
 * programs must be selected through SelectProgram, or their instruments would not be pinned.
 */
#include "tools/bake/sound/synthesizer.h"

#include <fluidsynth.h>
#include <fmt/format.h>

#include <memory>

#include "engine/base/value.h"

namespace jorvel {
namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf3/FluidR3Mono_GM.sf3";
// Channels count from 0 here, so this is MIDI's channel 10, which General MIDI gives to
// percussion.
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;
constexpr int kReverbControl = 91;
constexpr int kUsualReverb = 48;

int BankOf(int channel) { return channel == kDrumChannel ? kDrumBank : 0; }

// Each tune gets a new one, so that no reverb or voice is left over from whichever tune came before it.
class Synthesizer {
 public:
  Synthesizer() {
    fluid_settings_t* settings = mSettings.get();
    fluid_settings_setnum(settings, "synth.sample-rate", kBakedSampleRate);
    // Loads an instrument's samples when its program is selected or pinned, not the whole font at
    // once. Settings must be in place before new_fluid_synth, which reads them.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setnum(settings, "synth.reverb.room-size", 0.5);
    fluid_settings_setnum(settings, "synth.reverb.damp", 0.4);
    fluid_settings_setnum(settings, "synth.reverb.width", 0.9);
    fluid_settings_setnum(settings, "synth.reverb.level", 0.7);
    mSynth.reset(new_fluid_synth(settings));
    // Without a synthesizer `mFont` keeps its initial FLUID_FAILED, so the check below catches
    // both failures.
    if (mSynth) mFont = fluid_synth_sfload(mSynth.get(), kSoundFont, /*reset_presets=*/0);
    if (mFont == FLUID_FAILED) {
      throw ValueError(fmt::format("cannot load {} (package fluidr3mono-gm-soundfont)", kSoundFont));
    }
  }

  void KeepLoaded(int bank, int program) { fluid_synth_pin_preset(mSynth.get(), mFont, bank, program); }

  void Send(const ScoreEvent& event) {
    using enum ScoreEvent::Kind;
    fluid_synth_t* synth = mSynth.get();
    const auto [seconds, kind, channel, first, second] = event;
    // Loading the font gave the channels no preset, so a note that comes before any program change
    // selects program 0 first.
    if (kind == NoteOn && !fluid_synth_get_channel_preset(synth, channel)) SelectProgram(channel, 0);
    if (kind == NoteOn) fluid_synth_noteon(synth, channel, first, second);
    if (kind == NoteOff) fluid_synth_noteoff(synth, channel, first);
    if (kind == Control) fluid_synth_cc(synth, channel, first, second);
    if (kind == Program) SelectProgram(channel, first);
    // Joins two 7-bit halves: 64 and 0 give 8192, the centre. Key and channel pressure match none
    // of these lines and are dropped.
    if (kind == PitchBend) fluid_synth_pitch_bend(synth, channel, second << 7 | first);
  }

  void SetReverbOfAllChannels(int amount) {
    for (int channel = 0; channel < fluid_synth_count_midi_channels(mSynth.get()); ++channel) {
      fluid_synth_cc(mSynth.get(), channel, kReverbControl, amount);
    }
  }

  // The length of `sound` is the clock. Targets are absolute times, so rounding to frames does not
  // add up over many events, and an event at the same time as the last one renders nothing.
  void PlayUntil(double seconds, Samples& sound) {
    const size_t start = sound.size();
    if (SampleCount(seconds) <= start) return;
    sound.resize(SampleCount(seconds));
    const int frames = static_cast<int>((sound.size() - start) / kBakedChannels);
    fluid_synth_write_float(mSynth.get(), frames, &sound[start], 0, kBakedChannels, &sound[start], 1, kBakedChannels);
  }

 private:
  void SelectProgram(int channel, int program);

  // Declared before `mSynth` so that it is destroyed after it: a synthesizer needs its settings
  // for as long as it lives.
  std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> mSettings{new_fluid_settings(),
                                                                                delete_fluid_settings};
  std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> mSynth{nullptr, delete_fluid_synth};
  int mFont = FLUID_FAILED;
};

// Unpacking an instrument is slow, and FluidSynth shares it between synthesizers only while one of them holds it.
// This one holds all that have been played. Making it also sets up the library, which must happen on one thread.
Synthesizer& InstrumentKeeper() {
  static Synthesizer keeper;
  return keeper;
}

void Synthesizer::SelectProgram(int channel, int program) {
  // A program that the font lacks is not noticed here but by the selection below.
  InstrumentKeeper().KeepLoaded(BankOf(channel), program);
  if (fluid_synth_program_select(mSynth.get(), channel, mFont, BankOf(channel), program) != FLUID_OK) {
    throw ValueError(fmt::format("the sound font has no program {} for channel {}", program, channel + 1));
  }
}

}  // namespace

Samples Synthesize(const Score& score, double tailSeconds) {
  InstrumentKeeper();
  Synthesizer synthesizer;
  synthesizer.SetReverbOfAllChannels(kUsualReverb);
  Samples sound;
  sound.reserve(SampleCount(score.length + tailSeconds));
  for (const ScoreEvent& event : score.events) {
    synthesizer.PlayUntil(event.seconds, sound);
    synthesizer.Send(event);
  }
  synthesizer.PlayUntil(score.length + tailSeconds, sound);
  return sound;
}

}  // namespace jorvel
