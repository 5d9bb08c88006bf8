// Asks for memory that a loop will read a few turns later. A frame walks thousands of objects that each lie in blocks
// of their own, and without this it waits for each in turn.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jorvel {

inline constexpr std::ptrdiff_t kCacheLine = 64;

// The lines from `from` bytes past `at` to `to` bytes past it, or from `before` bytes ahead of it to `after` bytes past
// it. Nothing is read, so a stale pointer does no harm, and a null one asks for nothing. The lines are reckoned by
// address, since they may lie outside the object, where a pointer's arithmetic would be undefined. Only what will be
// read is worth asking for: a frame that asks for many lines ahead waits for room to ask for more.
inline void PrefetchPart(const void* at, std::ptrdiff_t from, std::ptrdiff_t to) {
  if (!at) return;
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  for (std::ptrdiff_t offset = from; offset < to; offset += kCacheLine) {
    __builtin_prefetch(reinterpret_cast<const void*>(address + static_cast<std::uintptr_t>(offset)));
  }
}

inline void Prefetch(const void* at, std::ptrdiff_t before, std::ptrdiff_t after) { PrefetchPart(at, -before, after); }

}  // namespace jorvel
