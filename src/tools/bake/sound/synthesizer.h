// Plays a score on the General MIDI sound font, through FluidSynth. Safe to call from several threads at once.
#pragma once

#include "tools/bake/sound/samples.h"
#include "tools/bake/sound/score.h"

namespace jorvel {

// The score's length, and `tailSeconds` more in which notes and the room ring out. The same score gives the same sound.
Samples Synthesize(const Score& score, double tailSeconds);

}  // namespace jorvel
