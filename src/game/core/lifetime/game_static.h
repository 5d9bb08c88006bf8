// What would be a static variable. Such state is kept with the engine instead: it survives scene changes and a soft
// reboot, but every test, and every game run after another in one process, starts afresh.
//
//   struct TweenIds { std::set<int> inUse; };
//   GameStatic<TweenIds>().inUse.insert(id);
#pragma once

#include <type_traits>

#include "engine/scene/engine.h"

namespace jorvel {

namespace detail {

template <class T>
struct GameStaticHolder : System {
  T value{};
};

}  // namespace detail

// The one `T` of the running game, made on first use. The type is the key, so give each owner a struct of its own.
// It goes after every scene object has. Main thread only.
template <class T>
  requires std::is_class_v<T>
T& GameStatic() {
  return Engine::Get<detail::GameStaticHolder<T>>().value;
}

}  // namespace jorvel
