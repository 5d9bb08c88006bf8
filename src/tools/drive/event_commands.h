// The commands that read which events the server has on, so that a script plays whichever it meets.
#pragma once

#include "tools/drive/driver.h"

namespace jorvel {

// `event carnival|missions|boostrush [over [SECONDS]]`: answers the event of that kind that the game's schedules have
// on now, by the name that the game shows for it, with the seconds to its end and, for a carnival whose data the game
// has loaded, the partner at the top of its ladder. With `over`, jumps the clocks to SECONDS (none by default) after
// that end, as a player who is away until then. Fails when none is on.
void ReadEvent(Driver& driver, const std::string& argument, Value& answer);
// `until event carnival|missions|boostrush [partner]`: runs until the name of the event of that kind that is on, or
// the name of the carnival's partner, is among the visible texts.
void UntilEvent(Driver& driver, const std::string& argument, Value& answer);

}  // namespace jorvel
