// A dictionary and a list that several threads may share. Every operation takes the container's own lock and hands
// out copies; to walk one, walk its `Clone()`. Meant for small containers.
#pragma once

#include <algorithm>
#include <mutex>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jorvel {

template <class Container>
class ThreadSafeContainer {
 public:
  int Count() const { return static_cast<int>(Lock()->size()); }
  bool IsReadOnly() const { return false; }
  void Clear() { Lock()->clear(); }
  Container Clone() const { return *Lock(); }

  // Throws std::out_of_range when the elements do not fit.
  template <class T>
  void CopyTo(std::span<T> array, size_t arrayIndex) const {
    const auto items = Lock();
    if (arrayIndex > array.size() || items->size() > array.size() - arrayIndex) {
      throw std::out_of_range("The array is too short");
    }
    std::ranges::copy(*items, array.subspan(arrayIndex).begin());
  }

 protected:
  // The container, locked for as long as this lives.
  template <class C>
  struct Locked {
    std::scoped_lock<std::mutex> lock;
    C& items;

    C* operator->() const { return &items; }
    C& operator*() const { return items; }
  };

  Locked<Container> Lock() { return {std::scoped_lock(mLock), mItems}; }
  Locked<const Container> Lock() const { return {std::scoped_lock(mLock), mItems}; }

 private:
  mutable std::mutex mLock;
  Container mItems;
};

template <class Key, class T>
class ThreadSafeDictionary : public ThreadSafeContainer<std::unordered_map<Key, T>> {
 public:
  // Throws std::out_of_range for an absent key.
  T Get(const Key& key) const { return this->Lock()->at(key); }
  void Set(const Key& key, T value) { this->Lock()->insert_or_assign(key, std::move(value)); }

  std::optional<T> TryGetValue(const Key& key) const {
    const auto items = this->Lock();
    const auto found = items->find(key);
    return found == items->end() ? std::nullopt : std::optional(found->second);
  }

  // Throws std::invalid_argument for a key that is present.
  void Add(const Key& key, T value) {
    if (!this->Lock()->emplace(key, std::move(value)).second) throw std::invalid_argument("The key is already present");
  }
  void Add(const std::pair<Key, T>& item) { Add(item.first, item.second); }

  bool ContainsKey(const Key& key) const { return this->Lock()->contains(key); }
  bool Contains(const std::pair<Key, T>& item) const { return TryGetValue(item.first) == item.second; }

  bool Remove(const Key& key) { return this->Lock()->erase(key) > 0; }
  // Whatever value the key holds.
  bool Remove(const std::pair<Key, T>& item) { return Remove(item.first); }

  std::vector<Key> Keys() const { return Collect<Key>(std::views::keys); }
  std::vector<T> Values() const { return Collect<T>(std::views::values); }

 private:
  template <class Element>
  std::vector<Element> Collect(auto view) const {
    const auto items = this->Lock();
    const auto elements = view(*items);
    return {elements.begin(), elements.end()};
  }
};

// A position outside the list throws std::out_of_range.
template <class T>
class ThreadSafeList : public ThreadSafeContainer<std::vector<T>> {
 public:
  explicit ThreadSafeList(size_t initialCapacity = 0) { this->Lock()->reserve(initialCapacity); }

  T Get(size_t index) const { return this->Lock()->at(index); }
  void Set(size_t index, T item) { this->Lock()->at(index) = std::move(item); }

  void Add(T item) { this->Lock()->push_back(std::move(item)); }
  void AddRange(const std::ranges::input_range auto& more) {
    std::ranges::copy(more, std::back_inserter(*this->Lock()));
  }

  void Insert(size_t index, T item) {
    const auto items = this->Lock();
    if (index > items->size()) throw std::out_of_range("No such position in the list");
    items->insert(items->begin() + index, std::move(item));
  }

  // -1 when there is no equal element.
  int IndexOf(const T& item) const {
    const auto items = this->Lock();
    const auto found = std::ranges::find(*items, item);
    return found == items->end() ? -1 : static_cast<int>(found - items->begin());
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  // Removes the first equal element.
  bool Remove(const T& item) {
    const auto items = this->Lock();
    const auto found = std::ranges::find(*items, item);
    if (found == items->end()) return false;
    items->erase(found);
    return true;
  }

  void RemoveAt(size_t index) {
    const auto items = this->Lock();
    if (index >= items->size()) throw std::out_of_range("No such position in the list");
    items->erase(items->begin() + index);
  }
};

}  // namespace jorvel
