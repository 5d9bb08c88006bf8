// Hashes and compares an enum as its number. It serves as both the hash and the equality of a hash map, though the
// standard containers need neither for an enum key.
#pragma once

#include <cstddef>

namespace jorvel {

template <class E>
struct EnumComparer {
  static constexpr bool Equals(E a, E b) { return a == b; }
  static constexpr int GetHashCode(E value) { return static_cast<int>(value); }

  constexpr bool operator()(E a, E b) const { return Equals(a, b); }
  constexpr size_t operator()(E value) const { return static_cast<size_t>(GetHashCode(value)); }
};

}  // namespace jorvel
