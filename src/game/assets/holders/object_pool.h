// Objects that are kept for reuse, and a base for components that go back to their pool when their work is done.
#pragma once

#include <deque>
#include <mutex>

#include "engine/async/observable.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

// First in, first out. `Handle` is what holds an object: a Ref or a shared pointer.
template <class Handle>
class ObjectPool {
 public:
  // Empties it. With `useLock`, several threads may get and put.
  void Init(bool useLock = false) {
    mObjects.clear();
    mUsesLock = useLock;
  }

  // An empty handle when no object is free.
  Handle GetObject() {
    const auto lock = Lock();
    if (mObjects.empty()) return {};
    Handle oldest = std::move(mObjects.front());
    mObjects.pop_front();
    return oldest;
  }

  void PutObject(Handle item) {
    const auto lock = Lock();
    mObjects.push_back(std::move(item));
  }

  int Count() const {
    const auto lock = Lock();
    return static_cast<int>(mObjects.size());
  }

 private:
  std::unique_lock<std::mutex> Lock() const {
    return mUsesLock ? std::unique_lock(mLock) : std::unique_lock<std::mutex>();
  }

  std::deque<Handle> mObjects;
  mutable std::mutex mLock;
  bool mUsesLock = false;
};

namespace Types {

// `class Spark : public Types::PoolObject<Spark>`, which calls `m_OnFinish.OnNext()` when it has burnt out.
// An override of `Awake` calls this one first.
template <class T>
class PoolObject : public ComponentEx {
 public:
  using Pool = ObjectPool<Ref<T>>;

  Observable<> OnFinish() const { return m_OnFinish; }
  void SetPoolParent(std::weak_ptr<Pool> pool) { PoolParent = std::move(pool); }

 protected:
  void Awake() override {
    m_OnFinish.Subscribe(this, [this] {
      if (const auto pool = PoolParent.lock()) pool->PutObject(static_cast<T*>(this));
    });
    destroyed().Add([finish = m_OnFinish] { finish.OnCompleted(); });
  }

  Subject<> m_OnFinish;

 private:
  std::weak_ptr<Pool> PoolParent;
};

}  // namespace Types
}  // namespace jorvel
