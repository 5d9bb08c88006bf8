// A tune as timed MIDI messages, compiled from ABC notation by the program abc2midi.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace jorvel {

struct ScoreEvent {
  // The high half of a MIDI status byte.
  enum class Kind : uint8_t { NoteOff = 8, NoteOn, KeyPressure, Control, Program, ChannelPressure, PitchBend };

  double seconds = 0;
  Kind kind{};
  uint8_t channel = 0;
  uint8_t first = 0;
  uint8_t second = 0;
};

struct Score {
  // In order of time.
  std::vector<ScoreEvent> events;
  // To the end of the last note or rest, in seconds.
  double length = 0;
  // What the tune's `%%level` line adds to the usual loudness, in decibels.
  float level = 0;
};

// Throws ValueError, starting "file:line: ", for every error or warning of abc2midi, such as a bar of the wrong length.
Score CompileAbc(std::string_view abc, std::string_view file);

}  // namespace jorvel
