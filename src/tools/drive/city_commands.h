// The commands that look into the city scene's state machine.
#pragma once

#include "tools/drive/driver.h"

namespace jorvel {

// `until city STATE`: runs until the city scene is in that state, as `CitySceneController::StateMode` names it.
void UntilCityState(Driver& driver, const std::string& argument, Value& answer);
// `city STATE`: once the city idles in its hub, enters that state as the hub would; for the states that only a
// server's schedule or a rare moment leads to.
void EnterCityState(Driver& driver, const std::string& argument, Value& answer);

}  // namespace jorvel
