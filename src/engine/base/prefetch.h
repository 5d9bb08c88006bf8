// Asks for memory that a loop will read a few turns later. A frame walks thousands of objects that each lie in blocks
// of their own, and without this it waits for each in turn.
#pragma once

#include <cstddef>

namespace jorvel {

inline constexpr std::ptrdiff_t kCacheLine = 64;

// The lines from `before` bytes ahead of `at` to `after` bytes past it. Nothing is read, so a null or stale pointer
// does no harm.
inline void Prefetch(const void* at, std::ptrdiff_t before, std::ptrdiff_t after) {
  const char* bytes = static_cast<const char*>(at);
  for (std::ptrdiff_t offset = -before; offset < after; offset += kCacheLine) __builtin_prefetch(bytes + offset);
}

}  // namespace jorvel
