// A map and a set that iterate in order of insertion, for whatever reaches a file, the wire or the screen.
// An entry added after removals takes the place of the one removed last; stored files depend on that order.
// Erasing while iterating is safe. Adding moves the entries, so hold no reference to one across it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace jorvel {
namespace detail {

template <class Slots, class Entry>
class SlotIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using difference_type = std::ptrdiff_t;
  using value_type = std::remove_const_t<Entry>;
  using pointer = Entry*;
  using reference = Entry&;

  SlotIterator() = default;
  SlotIterator(Slots& slots, size_t index) : mSlots(&slots), mIndex(index) { SkipFree(); }

  Entry& operator*() const { return *(*mSlots)[mIndex]; }
  Entry* operator->() const { return &**this; }
  SlotIterator& operator++() {
    ++mIndex;
    SkipFree();
    return *this;
  }
  SlotIterator operator++(int) { return std::exchange(*this, SlotIterator(*mSlots, mIndex + 1)); }
  bool operator==(const SlotIterator& other) const { return mIndex == other.mIndex; }

 private:
  void SkipFree() {
    while (mIndex < mSlots->size() && !(*mSlots)[mIndex]) ++mIndex;
  }

  Slots* mSlots = nullptr;
  size_t mIndex = 0;
};

// What the map and the set share. `Exposed` is the entry as a non-const iterator shows it.
template <class Key, class Entry, class Exposed>
class OrderedSlots {
  using Slots = std::vector<std::optional<Entry>>;

 public:
  using key_type = Key;
  using value_type = Entry;
  using iterator = SlotIterator<Slots, Exposed>;
  using const_iterator = SlotIterator<const Slots, const Entry>;

  size_t size() const { return mPlaces.size(); }
  bool empty() const { return mPlaces.empty(); }
  bool contains(const Key& key) const { return mPlaces.contains(key); }

  iterator begin() { return {mSlots, 0}; }
  iterator end() { return {mSlots, mSlots.size()}; }
  const_iterator begin() const { return {mSlots, 0}; }
  const_iterator end() const { return {mSlots, mSlots.size()}; }
  iterator find(const Key& key) { return {mSlots, PlaceOf(key)}; }
  const_iterator find(const Key& key) const { return {mSlots, PlaceOf(key)}; }

  // Whether the key was there.
  bool erase(const Key& key) {
    const auto place = mPlaces.find(key);
    if (place == mPlaces.end()) return false;
    mFree.push_back(place->second);
    mPlaces.erase(place);
    mSlots[mFree.back()].reset();
    return true;
  }

  void clear() {
    mSlots.clear();
    mPlaces.clear();
    mFree.clear();
  }

  // Equal entries in the same order.
  bool operator==(const OrderedSlots& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

 protected:
  // The key must be new.
  iterator Add(Key key, Entry entry) {
    size_t place = mSlots.size();
    if (mFree.empty()) {
      mSlots.emplace_back();
    } else {
      place = mFree.back();
      mFree.pop_back();
    }
    mSlots[place].emplace(std::move(entry));
    mPlaces.emplace(std::move(key), place);
    return {mSlots, place};
  }

 private:
  size_t PlaceOf(const Key& key) const {
    const auto place = mPlaces.find(key);
    return place == mPlaces.end() ? mSlots.size() : place->second;
  }

  Slots mSlots;
  std::map<Key, size_t> mPlaces;
  std::vector<size_t> mFree;
};

}  // namespace detail

// Iterates as pairs; never change the key of one.
template <class Key, class T>
class OrderedMap : public detail::OrderedSlots<Key, std::pair<Key, T>, std::pair<Key, T>> {
 public:
  using mapped_type = T;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<std::pair<Key, T>> entries) {
    for (const auto& [key, value] : entries) insert_or_assign(key, value);
  }

  // Null when the key is absent.
  const T* Find(const Key& key) const {
    const auto entry = this->find(key);
    return entry == this->end() ? nullptr : &entry->second;
  }
  T* Find(const Key& key) { return const_cast<T*>(std::as_const(*this).Find(key)); }

  const T& at(const Key& key) const {
    if (const T* value = Find(key)) return *value;
    throw std::out_of_range("The map has no such key");
  }
  T& at(const Key& key) { return const_cast<T&>(std::as_const(*this).at(key)); }
  T& operator[](const Key& key) { return try_emplace(key).first->second; }

  // The key's entry, and whether it is new.
  template <class... Args>
  auto try_emplace(const Key& key, Args&&... args) {
    if (const auto entry = this->find(key); entry != this->end()) return std::pair(entry, false);
    return std::pair(this->Add(key, {key, T(std::forward<Args>(args)...)}), true);
  }

  T& insert_or_assign(const Key& key, T value) {
    if (T* existing = Find(key)) return *existing = std::move(value);
    return this->Add(key, {key, std::move(value)})->second;
  }
};

template <class Key>
class OrderedSet : public detail::OrderedSlots<Key, Key, const Key> {
 public:
  OrderedSet() = default;
  OrderedSet(std::initializer_list<Key> keys) {
    for (const Key& key : keys) insert(key);
  }

  // Whether the key is new.
  bool insert(const Key& key) {
    if (this->contains(key)) return false;
    this->Add(key, key);
    return true;
  }
};

}  // namespace jorvel
