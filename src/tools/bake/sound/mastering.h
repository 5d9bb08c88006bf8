// Turns a score into finished sound: cut to length, at an even loudness, and never clipped.
#pragma once

#include "tools/bake/sound/samples.h"
#include "tools/bake/sound/score.h"

namespace jorvel {

// Exactly as long as the score. What rings on after the end sounds over the start, so that it loops without a seam.
Samples MasterMusic(const Score& score);

// Starts with its first sound, and fades out soon after the score's end.
Samples MasterEffect(const Score& score);

}  // namespace jorvel
