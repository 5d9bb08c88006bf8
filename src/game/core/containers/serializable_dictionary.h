// A map that a component can describe as a field. Content writes it as a YAML map, whose order it keeps:
//
//   SerializableDictionary<Define::Jorvel::Direction2, Ref<Button>> mArrows;    mArrows: {Prev: Left, Next: Right}
//
// Its keys may be references too. Read it with `at` or `Find`: `[]` adds a key that is absent.
#pragma once

#include <utility>

#include "engine/base/ordered_map.h"

namespace jorvel {

class CloneMap;

template <class Key, class T>
class SerializableDictionary : public OrderedMap<Key, T> {
 public:
  using OrderedMap<Key, T>::OrderedMap;

  bool ContainsKey(const Key& key) const { return this->contains(key); }
  int Count() const { return static_cast<int>(this->size()); }

  // Replaces the contents. Of two pairs with one key, the later holds.
  void CopyFrom(const auto& pairs) {
    SerializableDictionary copy;
    for (const auto& [key, value] : pairs) copy.insert_or_assign(key, value);
    *this = std::move(copy);
  }

  // For cloning: turns keys as well as values towards the copies.
  void Remap(const CloneMap& clones) {
    for (auto [key, value] : std::exchange(*this, {})) {
      RemapField(key, clones);
      RemapField(value, clones);
      this->insert_or_assign(key, std::move(value));
    }
  }
};

}  // namespace jorvel
