// Behaviours that have nothing to do in a state's frames, having no OnStateUpdate of their own, are registered as
// quiet: an animator in a state whose behaviours are all quiet can rest between the frames that show a new pose. Any
// other behaviour is taken to need every frame.
#pragma once

#include <type_traits>

#include "engine/animation/state_behaviour.h"

namespace jorvel {

bool IsQuietStateBehaviour(std::string_view name);
bool AddQuietStateBehaviour(std::string_view name);

template <std::derived_from<StateBehaviour> T>
bool RegisterQuietStateBehaviour(std::string_view name) {
  static_assert(std::is_same_v<decltype(&T::OnStateUpdate), decltype(&StateBehaviour::OnStateUpdate)>,
                "a behaviour with an OnStateUpdate of its own needs every frame");
  return StateBehaviour::Register<T>(name) && AddQuietStateBehaviour(name);
}

#define REGISTER_QUIET_STATE_BEHAVIOUR(Type) \
  [[maybe_unused]] static const bool kRegistered##Type = ::jorvel::RegisterQuietStateBehaviour<Type>(#Type)

}  // namespace jorvel
