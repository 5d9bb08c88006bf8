// A fuzz target hands bytes from outside to one reader, as the game or the server would hand them. Whatever the bytes,
// the reader must not crash, trip a sanitizer, throw what its caller does not catch, or log an error: it may only warn
// and refuse.
//
// Each file of targets/ defines one, and is built twice. The fuzz preset makes it a libFuzzer program, fuzz-NAME,
// that stops at the first error logged; the tests register it, and replay_test.cpp feeds it each file of seeds/NAME/.
//
//   FUZZ_TARGET(rich_text) { RichText::Parse(AsText(bytes)); }
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"

namespace jorvel::fuzz {

using Entry = void (*)(ByteSpan bytes);

struct Target {
  std::string_view name;
  Entry entry;
};

inline std::vector<Target>& Targets() {
  static std::vector<Target> targets;
  return targets;
}

inline bool Register(std::string_view name, Entry entry) {
  Targets().push_back({name, entry});
  return true;
}

// Warnings are what bad bytes should cause, and printing them would slow the fuzzing down tenfold.
inline bool QuietenAlone() {
  Log::SetPrintLevel(Log::Level::Error);
  Log::SetListener([](Log::Level level, std::string_view message) {
    if (level != Log::Level::Error) return;
    std::fprintf(stderr, "Logged error: %.*s\n", static_cast<int>(message.size()), message.data());
    std::abort();
  });
  return true;
}

// For readers that reach the game's singletons and clock. The replay test has an engine of its own; a fuzz program
// makes one, on a fixed clock, that lives until it exits.
inline void NeedEngine() {
  if (Engine::Exists()) return;
  static Engine engine({.deterministic = true, .wallClock = 1898831167});
}

// Runs a frame, in which what the reader made and let go of is freed.
inline void EndInputAlone() {
  if (!Engine::Exists()) return;
  static double realTime = 0;
  realTime += Engine::kFixedStep;
  Engine::Current().Step(Engine::kFixedStep, realTime);
}

// A finding, where the reader broke a promise that no sanitizer sees.
inline void Check(bool holds, std::string_view promise) {
  if (holds) return;
  std::fprintf(stderr, "Broken promise: %.*s\n", static_cast<int>(promise.size()), promise.data());
  std::abort();
}

// Splits off the first byte, by which a target that reads several kinds of record chooses one.
inline uint8_t TakeChoice(ByteSpan& bytes) {
  if (bytes.empty()) return 0;
  const uint8_t choice = bytes.front();
  bytes = bytes.subspan(1);
  return choice;
}

}  // namespace jorvel::fuzz

#ifdef JORVEL_FUZZ_TARGET_ALONE
#define FUZZ_TARGET(name)                                                      \
  static void FuzzTarget_##name(::jorvel::ByteSpan bytes);                     \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {    \
    [[maybe_unused]] static const bool quiet = ::jorvel::fuzz::QuietenAlone(); \
    FuzzTarget_##name({data, size});                                           \
    ::jorvel::fuzz::EndInputAlone();                                           \
    return 0;                                                                  \
  }                                                                            \
  static void FuzzTarget_##name([[maybe_unused]] ::jorvel::ByteSpan bytes)
#else
#define FUZZ_TARGET(name)                                                                                     \
  static void FuzzTarget_##name(::jorvel::ByteSpan bytes);                                                    \
  [[maybe_unused]] static const bool kFuzzTarget_##name = ::jorvel::fuzz::Register(#name, FuzzTarget_##name); \
  static void FuzzTarget_##name([[maybe_unused]] ::jorvel::ByteSpan bytes)
#endif
