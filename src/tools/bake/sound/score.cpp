/*
 * Runs abc2midi on a tune and turns the MIDI file that it writes into a Score. The text and both
 * outputs pass through files in memory, which serve as the child's standard streams. Only a tune
 * without complaints goes on to the reader, which gathers the events of all tracks by tick and
 * then converts ticks to seconds. The loudness level comes from the ABC text itself.
 */
#include "tools/bake/sound/score.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "engine/base/files.h"
#include "engine/base/value.h"

namespace jorvel {
namespace {

// A file without a name, for a child process to use as one of its standard streams.
class MemoryFile {
 public:
  // Should memfd_create fail, the write to descriptor -1 fails too, even with no contents, so one
  // check covers both. pwrite leaves the file offset at 0.
  explicit MemoryFile(std::string_view contents = {}) : mDescriptor(memfd_create("tune", MFD_CLOEXEC)) {
    if (pwrite(mDescriptor, contents.data(), contents.size(), 0) != std::ssize(contents)) {
      throw std::system_error(errno, std::generic_category(), "cannot make a temporary file");
    }
  }
  ~MemoryFile() { close(mDescriptor); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  int descriptor() const { return mDescriptor; }
  // Opening the descriptor by its path starts at the beginning, wherever the child's writes left
  // the shared offset.
  Bytes Read() const { return ReadFile(fmt::format("/dev/fd/{}", mDescriptor)).value_or(Bytes()); }

 private:
  int mDescriptor;
};

// abc2midi carries on after a fault, so its messages are the only sign of one.
void ThrowComplaints(const Bytes& messages, std::string_view file) {
  std::vector<std::string> complaints;
  std::istringstream lines(std::string(messages.begin(), messages.end()));
  for (std::string text; std::getline(lines, text);) {
    int line = 0;
    int start = 0;
    std::sscanf(text.c_str(), "%*s in line-char %d-%*d : %n", &line, &start);
    if (start > 0) complaints.push_back(fmt::format("{}:{}: {}", file, line, text.substr(start)));
  }
  if (!complaints.empty()) throw ValueError(fmt::format("{}", fmt::join(complaints, "\n")));
}

Bytes RunAbc2Midi(std::string_view abc, std::string_view file) {
  const MemoryFile source(abc), messages, midi;
  posix_spawn_file_actions_t streams;
  posix_spawn_file_actions_init(&streams);
  posix_spawn_file_actions_adddup2(&streams, source.descriptor(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&streams, messages.descriptor(), STDOUT_FILENO);
  // The MIDI file takes the place of standard error, because standard output already carries the
  // messages.
  posix_spawn_file_actions_adddup2(&streams, midi.descriptor(), STDERR_FILENO);
  const char* arguments[] = {"abc2midi", "/dev/stdin", "-o", "/dev/stderr", nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, arguments[0], &streams, nullptr, const_cast<char**>(arguments), environ);
  posix_spawn_file_actions_destroy(&streams);
  if (error) throw std::system_error(error, std::generic_category(), "cannot run abc2midi (package abcmidi)");

  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) continue;
  // Comes before the status check, so that a failure with complaints is reported by line.
  ThrowComplaints(messages.Read(), file);
  if (status != 0) throw ValueError("abc2midi failed");
  return midi.Read();
}

// Reads a Standard MIDI File of the kind that abc2midi writes: every message has its status byte.
class MidiReader {
 public:
  explicit MidiReader(Bytes file) : mFile(std::move(file)) {}

  Score Read() {
    mPosition = kTrackCountOffset;
    const uint32_t tracks = Number(2);
    mTicksPerQuarter = Number(2);
    for (uint32_t track = 0; track < tracks; ++track) ReadTrack();

    Score score;
    // All tracks must be read by now, as a tempo in one of them times the events of the others
    // too. A stable sort keeps messages of the same tick in the order they were read, such as a
    // program change before its note.
    std::ranges::stable_sort(mEvents, {}, &TickedEvent::first);
    for (auto [tick, event] : mEvents) {
      event.seconds = Seconds(tick);
      score.events.push_back(event);
    }
    // Tracks run on for a few ticks after their last bar, less than a sixteenth note.
    score.length = Seconds(mLastTick - mLastTick % (mTicksPerQuarter / 4));
    return score;
  }

 private:
  using TickedEvent = std::pair<uint32_t, ScoreEvent>;
  // The file header's tag and size take four bytes each, and its format two.
  static constexpr size_t kTrackCountOffset = 10;
  static constexpr size_t kTrackTagSize = 4;
  static constexpr uint8_t kMetaStatus = 0xff;
  static constexpr uint8_t kTempoMeta = 0x51;

  void ReadTrack() {
    mPosition += kTrackTagSize;
    const size_t size = Number(4);
    uint32_t tick = 0;
    for (const size_t end = mPosition + size; mPosition < end;) {
      tick += VariableNumber();
      const uint8_t status = Byte();
      status == kMetaStatus ? ReadMeta(tick) : ReadMessage(tick, status);
    }
    mLastTick = std::max(mLastTick, tick);
  }

  void ReadMeta(uint32_t tick) {
    const uint8_t type = Byte();
    const uint32_t size = VariableNumber();
    if (type == kTempoMeta) {
      // The file gives microseconds: 500000 becomes 0.5.
      mSecondsPerQuarter[tick] = Number(size) / 1e6;
    } else {
      mPosition += size;
    }
  }

  void ReadMessage(uint32_t tick, uint8_t status) {
    using enum ScoreEvent::Kind;
    ScoreEvent event{.kind = ScoreEvent::Kind(status >> 4), .channel = uint8_t(status & 0xf), .first = Byte()};
    // Status 0x99 splits into kind 9, NoteOn, and channel 9. Bytes below 0x80 and system messages
    // from 0xf0 fall outside the range.
    if (event.kind < NoteOff || event.kind > PitchBend) throw ValueError("the tune has an unsupported MIDI message");
    if (event.kind != Program && event.kind != ChannelPressure) event.second = Byte();
    mEvents.emplace_back(tick, event);
  }

  // Adds up the stretches between tempo changes, from the last one before `tick` back to tick 0.
  // With 480 ticks per quarter, 0.5 seconds a quarter from tick 0 and 0.25 from tick 960, tick
  // 1440 is at 0.25 + 1 = 1.25 seconds.
  double Seconds(uint32_t tick) const {
    double seconds = 0;
    for (auto tempo = mSecondsPerQuarter.rbegin(); tempo != mSecondsPerQuarter.rend(); ++tempo) {
      if (tempo->first >= tick) continue;
      seconds += (tick - tempo->first) * tempo->second / mTicksPerQuarter;
      tick = tempo->first;
    }
    return seconds;
  }

  uint8_t Byte() {
    if (mPosition >= mFile.size()) throw ValueError("there is no tune: it starts with X: and needs a K: line");
    return mFile[mPosition++];
  }

  uint32_t Number(uint32_t size) {
    uint32_t number = 0;
    while (size-- > 0) number = number << 8 | Byte();
    return number;
  }

  // Seven bits per byte, highest first, and a set top bit means that more follow: 0x83 0x60 is 3 *
  // 128 + 96 = 480.
  uint32_t VariableNumber() {
    for (uint32_t number = 0;;) {
      const uint8_t byte = Byte();
      number = number << 7 | (byte & 0x7f);
      if (byte < 0x80) return number;
    }
  }

  Bytes mFile;
  size_t mPosition = 0;
  uint32_t mTicksPerQuarter = 0;
  uint32_t mLastTick = 0;
  // Starts with MIDI's default of 120 quarters a minute, which a tempo at tick 0 replaces. Seconds
  // needs an entry at 0 to reach back to the start.
  std::map<uint32_t, double> mSecondsPerQuarter{{0, 0.5}};
  std::vector<TickedEvent> mEvents;
};

// The first such line counts, and a tune without one gets 0.
float ReadLevel(std::string_view abc, std::string_view file) {
  constexpr std::string_view kDirective = "%%level";
  std::istringstream lines{std::string(abc)};
  int line = 1;
  for (std::string text; std::getline(lines, text); ++line) {
    if (!text.starts_with(kDirective)) continue;
    if (float level = 0; std::istringstream(text.substr(kDirective.size())) >> level) return level;
    throw ValueError(fmt::format("{}:{}: {} needs a number of decibels", file, line, kDirective));
  }
  return 0;
}

}  // namespace

Score CompileAbc(std::string_view abc, std::string_view file) {
  Score score = MidiReader(RunAbc2Midi(abc, file)).Read();
  score.level = ReadLevel(abc, file);
  return score;
}

}  // namespace jorvel
