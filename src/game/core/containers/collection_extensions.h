// Small operations on maps, lists, sets and arrays of bits. They take the standard containers and `OrderedMap`.
#pragma once

#include <algorithm>
#include <functional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

namespace jorvel::inline Extensions {

template <class Map>
void AddOrReplace(Map& map, const typename Map::key_type& key, typename Map::mapped_type value) {
  map[key] = std::move(value);
}

// A value that is already there stays.
template <class Map>
void AddIfNeed(Map& map, const typename Map::key_type& key, typename Map::mapped_type value) {
  map.try_emplace(key, std::move(value));
}

// Appends to a list that holds no equal element, or adds to a set.
template <class Collection>
void AddIfNeed(Collection& collection, const typename Collection::value_type& value) {
  if constexpr (requires { typename Collection::key_type; }) {
    collection.insert(value);
  } else if (std::ranges::find(collection, value) == collection.end()) {
    collection.push_back(value);
  }
}

// Gives the key's value, made anew if there was none.
template <class Map>
typename Map::mapped_type& AddNewIfNeed(Map& map, const typename Map::key_type& key) {
  return map[key];
}

// No copy: later changes show through it.
template <class Map>
const Map& AsReadOnly(Map& map) {
  return map;
}

template <class Bits>
concept BitArray = std::same_as<std::ranges::range_value_t<Bits>, bool>;

bool Any(const BitArray auto& bits) { return std::ranges::any_of(bits, std::identity()); }
bool All(const BitArray auto& bits) { return std::ranges::all_of(bits, std::identity()); }
bool None(const BitArray auto& bits) { return !Any(bits); }
void Flip(BitArray auto& bits, size_t index) { bits.at(index) = !bits.at(index); }

// Whether EVERY bit of `flag` is set. Both must be of one enum, which the compiler checks.
template <class E>
  requires std::is_enum_v<E>
constexpr bool HasFlag(E self, E flag) {
  using Bits = std::underlying_type_t<E>;
  return (static_cast<Bits>(self) & static_cast<Bits>(flag)) == static_cast<Bits>(flag);
}

// Zero, or null, for an absent key.
template <class Map>
typename Map::mapped_type ValueOrDefault(const Map& map, const typename Map::key_type& key) {
  const auto entry = map.find(key);
  return entry == map.end() ? typename Map::mapped_type{} : entry->second;
}

}  // namespace jorvel::inline Extensions
