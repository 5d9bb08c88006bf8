// A growable list for code that runs every frame: clearing keeps the storage, and bad positions are forgiven.
// Where neither matters, use std::vector.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

namespace jorvel {

template <class T>
class BetterList {
 public:
  // Walks by position, so the list may grow or shrink during a loop over it.
  template <class List>
  struct Enumerator {
    using value_type = T;
    using difference_type = std::ptrdiff_t;

    List* list = nullptr;
    int index = 0;

    auto& operator*() const { return list->buffer[index]; }
    Enumerator& operator++() { return ++index, *this; }
    Enumerator operator++(int) { return {list, index++}; }
    bool operator==(const Enumerator&) const = default;
    bool operator==(std::default_sentinel_t) const { return index >= list->mSize; }
  };

  Enumerator<BetterList> begin() { return {this}; }
  Enumerator<const BetterList> begin() const { return {this}; }
  std::default_sentinel_t end() const { return {}; }

  int size() const { return mSize; }
  bool empty() const { return mSize == 0; }
  int capacity() const { return static_cast<int>(buffer.size()); }

  // Checked against the capacity, not the size: what `Clear` left behind can still be read.
  T& operator[](int index) { return buffer.at(index); }
  const T& operator[](int index) const { return buffer.at(index); }

  void Add(T item) {
    if (mSize == capacity()) AllocateMore();
    buffer[mSize++] = std::move(item);
  }

  // A position outside the list appends.
  void Insert(int index, T item) {
    const bool inside = Holds(index);
    Add(std::move(item));
    if (inside) std::ranges::rotate(Items().subspan(index), Items().subspan(index).end() - 1);
  }

  // -1 when there is no equal element.
  int IndexOf(const T& item) const {
    const auto found = std::ranges::find(*this, item);
    return found == end() ? -1 : found.index;
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  // Removes the first equal element.
  bool Remove(const T& item) {
    const int index = IndexOf(item);
    RemoveAt(index);
    return index >= 0;
  }

  // Ignores a position outside the list.
  void RemoveAt(int index) {
    if (!Holds(index)) return;
    std::ranges::move(Items().subspan(index + 1), buffer.begin() + index);
    buffer[--mSize] = T();
  }

  // The default value when the list is empty.
  T Pop() { return empty() ? T() : std::exchange(buffer[--mSize], T()); }

  // The elements stay in the storage, and so stay alive, until they are overwritten.
  void Clear() { mSize = 0; }
  void Release() { *this = {}; }

  // Makes room for `count` more elements, fills that room, and leaves the list empty.
  void ReadyBuffer(int count, const T& fill = T()) {
    for (int i = 0; i < count; ++i) Add(fill);
    Clear();
  }

  // Trims the storage to the elements and lends it, until the list next grows.
  std::span<T> ToArray() {
    buffer.resize(mSize);
    buffer.shrink_to_fit();
    return buffer;
  }

  // Stable, and quadratic. `compare(left, right)` is above 0 when `left` belongs after `right`.
  void Sort(auto compare) {
    for (int next = 1; next < mSize; ++next) {
      for (int i = next; i > 0 && compare(buffer[i - 1], buffer[i]) > 0; --i) std::swap(buffer[i - 1], buffer[i]);
    }
  }

 private:
  static constexpr int kFirstCapacity = 32;

  bool Holds(int index) const { return index >= 0 && index < mSize; }
  std::span<T> Items() { return std::span(buffer).first(mSize); }
  void AllocateMore() { buffer.resize(std::max(2 * capacity(), kFirstCapacity)); }

  std::vector<T> buffer;
  int mSize = 0;
};

}  // namespace jorvel
