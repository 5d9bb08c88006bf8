// The commands that play the city as a player would: through whatever it shows, and on from stage to stage.
#pragma once

#include <optional>

#include "tools/drive/driver.h"

namespace jorvel {

// Where a lesson's talk window, over a popup or not, waits for a tap anywhere; none without one.
std::optional<Vector2> LessonTapPoint();
// `settle`: taps through stories, tutorials and popups until the city idles in its hub.
void Settle(Driver& driver, const std::string& argument, Value& answer);
// `until story`: leaves a won stage's popup and taps through tutorials and popups as `settle` does, but stops once a
// story is on the screen, so that a script can play it by taps. Fails when the city comes to rest without one.
void UntilStory(Driver& driver, const std::string& argument, Value& answer);
// `clear N`: from the idle city, wins the next N stages by taps, trying a lost one again once lives have come back.
void ClearStages(Driver& driver, const std::string& argument, Value& answer);

}  // namespace jorvel
