/*
 * Lets a script wait for a state of the city scene, or put the scene into one. Both commands turn
 * the name into its enum value before any frame runs, so a misspelt state fails at once, and then
 * poll through the driver's Until.
 */
#include "tools/drive/city_commands.h"

#include <fmt/format.h>

#include "engine/base/enum_names.h"
#include "game/city/scene/city_scene_controller.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;

StateMode CityStateNamed(const std::string& name) {
  const auto state = EnumFromName<StateMode>(name);
  if (!state) throw DriveError(fmt::format("the city has no state '{}'", name));
  return *state;
}

Ref<CitySceneController> TheCity() { return SceneObject::FindOfType<CitySceneController>(); }

}  // namespace

void UntilCityState(Driver& driver, const std::string& argument, Value&) {
  const StateMode state = CityStateNamed(argument);
  driver.Until(
      [&] {
        // Looked up anew for each check; while there is no city scene, the wait goes on.
        const Ref<CitySceneController> city = TheCity();
        return city && city->Mode() == state;
      },
      fmt::format("the city's state '{}'", argument));
}

void EnterCityState(Driver& driver, const std::string& argument, Value& answer) {
  const StateMode state = CityStateNamed(argument);
  driver.Until(
      [] {
        const Ref<CitySceneController> city = TheCity();
        return city && city->Mode() == StateMode::City && !city->IsBusy();
      },
      "the city to idle in its hub");
  TheCity()->ChangeMode(state);
  // Read back from the scene, not echoed from the argument.
  answer.Set("state", EnumName(TheCity()->Mode()));
}

}  // namespace jorvel
