// Where sound goes. An output only obeys: nothing flows back from it, so a run is the same with any output or none.
#pragma once

#include <memory>

#include "engine/base/bytes.h"

namespace jorvel {

// One playing of one sound.
using VoiceId = uint64_t;

struct VoiceState {
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  bool paused = false;

  bool operator==(const VoiceState&) const = default;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // A voice that reaches its end is forgotten by itself; calls for it then do nothing.
  virtual void Start(VoiceId voice, std::shared_ptr<const Bytes> file, double fromSeconds, VoiceState state) = 0;
  virtual void Change(VoiceId voice, VoiceState state) = 0;
  virtual void Stop(VoiceId voice) = 0;
};

// The machine's default sound device. It is opened, and every sound decoded, on a thread of its own, so no call
// stalls a frame. Without a device it logs one warning and stays silent.
std::unique_ptr<AudioOutput> OpenSoundDevice();

// Keeps the sound libraries' own messages off the terminal. It changes the environment, so it is called at the start of
// the program, before any other thread runs, and before `OpenSoundDevice`.
void QuietSoundLibraries();

}  // namespace jorvel
