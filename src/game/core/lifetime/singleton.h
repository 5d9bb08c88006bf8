// Bases for plain classes of which the game has one, made on first use: `class UserData : public Singleton<UserData>`.
// An instance lives as a `GameStatic` does. For managers on scene objects, see singleton_component.h.
#pragma once

#include <memory>
#include <vector>

#include "game/core/lifetime/disposable.h"
#include "game/core/lifetime/game_static.h"

namespace jorvel {

template <class T>
class Singleton {
 public:
  static T& Instance() {
    Slot& slot = GameStatic<Slot>();
    if (!slot.instance) slot.instance = slot.made.emplace_back(std::make_unique<T>()).get();
    return *slot.instance;
  }

  static bool IsDisposed() { return !GameStatic<Slot>().instance; }

  // The next `Instance()` is a fresh one. The old one is kept, so that work still under way on it stays safe, until
  // the next deletion: the one before it is freed then, since a soft reboot ends all that was under way.
  static void DeleteInstance() {
    Slot& slot = GameStatic<Slot>();
    if (slot.made.size() > 1) slot.made.erase(slot.made.begin(), slot.made.end() - 1);
    slot.instance = nullptr;
  }

 private:
  struct Slot {
    T* instance = nullptr;
    std::vector<std::unique_ptr<T>> made;
  };
};

namespace Types {

// One that can be disposed, but never replaced.
template <class T>
class Singleton : public Disposable {
 public:
  static T& Instance() { return jorvel::Singleton<T>::Instance(); }
};

}  // namespace Types

}  // namespace jorvel
