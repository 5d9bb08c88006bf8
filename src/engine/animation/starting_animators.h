// The animators that begin to run, enabled or activated with their object, for whatever must hold a clip still before
// its first step: a screen that covers what the clip would move, say.
#pragma once

#include "engine/async/event.h"

namespace jorvel {

class Animator;

// Emitted in the animation phase, before any animator steps, with each that began to run since the last: enabled,
// activated or released by its last hold. A handler may disable or hold it, which then shows nothing of its clip. An
// animator that clips start in that phase is told of in the next frame's, after its first step.
Event<Animator&>& AnimatorsStarting();

}  // namespace jorvel
