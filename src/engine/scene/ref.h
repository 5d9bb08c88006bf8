// `Ref<T>` is how anything holds an object that may be gone by the time it is used. It tests false once the object
// is freed, and using it then throws, which the frame loop catches and logs. Main thread only.
#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace jorvel {

class DeadReference : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A slot in the table of live objects, and which of that slot's occupants is meant.
struct ObjectId {
  uint32_t slot = 0;
  uint32_t generation = 0;

  bool IsSet() const { return generation != 0; }
  bool IsAlive() const { return generation != 0 && sGenerations[slot] == generation; }
  auto operator<=>(const ObjectId&) const = default;

 private:
  friend class Object;
  static inline const uint32_t* sGenerations = nullptr;
};

// The base of whatever a `Ref` can point at or a callback can be bound to.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId objectId() const { return mObjectId; }
  // Positive, and never used again in this process.
  int instanceId() const { return mInstanceId; }
  // Where the object is, for messages.
  virtual std::string Path() const { return {}; }

 private:
  ObjectId mObjectId;
  int mInstanceId;
};

namespace detail {
[[noreturn]] void ThrowDeadReference(bool wasSet, const char* function);
}

// T may be incomplete wherever the Ref is only stored, copied or tested.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : mObject(object), mId(object ? object->objectId() : ObjectId()) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(U& object) : Ref(&object) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) : mObject(other.get()), mId(other.id()) {}

  explicit operator bool() const { return mId.IsAlive(); }
  // Null when empty or dead.
  T* get() const { return mId.IsAlive() ? mObject : nullptr; }
  T& operator*() const { return *operator->(); }
  T* operator->() const {
    if (!mId.IsAlive()) detail::ThrowDeadReference(mId.IsSet(), __PRETTY_FUNCTION__);
    return mObject;
  }

  // Empty when the object is no U.
  template <class U>
  Ref<U> As() const {
    return dynamic_cast<U*>(get());
  }

  ObjectId id() const { return mId; }
  bool operator==(const Ref& other) const { return mId == other.mId; }
  bool operator==(std::nullptr_t) const { return !mId.IsAlive(); }
  bool operator<(const Ref& other) const { return mId < other.mId; }

 private:
  T* mObject = nullptr;
  ObjectId mId;
};

template <std::derived_from<Object> T>
Ref(T&) -> Ref<T>;

}  // namespace jorvel

template <class T>
struct std::hash<jorvel::Ref<T>> {
  size_t operator()(const jorvel::Ref<T>& ref) const { return ref.id().slot; }
};
