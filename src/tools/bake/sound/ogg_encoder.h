// Writes Ogg Vorbis. libsndfile could too, but it numbers each stream at random, and a bake must repeat exactly.
#pragma once

#include "engine/base/bytes.h"
#include "tools/bake/sound/samples.h"

namespace jorvel {

Bytes EncodeOgg(const Samples& sound);

}  // namespace jorvel
