// Small things that the save's records have in common.
#pragma once

#include <algorithm>
#include <concepts>
#include <limits>
#include <memory>
#include <span>

#include "engine/base/ordered_map.h"
#include "game/core/containers/collection_extensions.h"

namespace jorvel::Data::User {

// The sum, stopped at the limits of the counter's type.
template <std::signed_integral Counter>
  requires(sizeof(Counter) < sizeof(int64_t))
constexpr Counter SaturatedSum(Counter counter, int64_t more) {
  using Limits = std::numeric_limits<Counter>;
  return static_cast<Counter>(std::clamp<int64_t>(counter + more, Limits::min(), Limits::max()));
}

template <class Key, class T>
std::shared_ptr<T> GetOrMake(OrderedMap<Key, std::shared_ptr<T>>& map, const std::type_identity_t<Key>& key) {
  std::shared_ptr<T>& entry = map[key];
  if (!entry) entry = std::make_shared<T>();
  return entry;
}

// A file may hold nil where an entry belongs.
template <class Key, class T>
void DropNulls(OrderedMap<Key, std::shared_ptr<T>>& map) {
  for (const auto& [key, entry] : map) {
    if (!entry) map.erase(Key(key));
  }
}

// Some records store their bools as a list of one word, the first bool in its lowest bit.
inline std::vector<uint32_t> PackBits(std::span<bool* const> flags) {
  uint32_t word = 0;
  for (size_t bit = 0; bit < flags.size(); ++bit) word |= uint32_t{*flags[bit]} << bit;
  return {word};
}

// An empty list leaves them as they are.
inline void UnpackBits(const std::vector<uint32_t>& words, std::span<bool* const> flags) {
  if (words.empty()) return;
  for (size_t bit = 0; bit < flags.size(); ++bit) *flags[bit] = words.front() >> bit & 1;
}

}  // namespace jorvel::Data::User
