// A component whose Update has nothing to do until something changes takes itself off the frame's calls, so that a
// game in which nothing changes can sleep (engine/scene/agenda.h), and is woken by what it follows: an event, a
// routine's wait for time, a tap. One that must act at a moment waits for it in a routine rather than watching the
// clock in Update.
#pragma once

namespace jorvel {

class Component;

// No more Update or LateUpdate from the next frame on (nor the rest of this one's).
void RestUpdates(Component& component);
// Both again from the next update phase, which may be this frame's; harmless while it updates already. Being enabled
// wakes a component too.
void WakeUpdates(Component& component);
// Both go on in every frame that runs for another reason, but keep no frame busy: for a component that only follows
// what the rest of the frame changes, such as a scroll view whose content may grow. Resting or waking it ends that.
void WatchUpdates(Component& component);

}  // namespace jorvel
