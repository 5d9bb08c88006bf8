// The action log of a photograph: one record for each hidden partner caught in it, or a single one for none.
#pragma once

#include <cstdint>

namespace jorvel {

// What became of the photograph; the log's `save_type`.
enum class PhotoModeSaveType : int32_t { Store = 0, Discard = 1, Share = 2 };

// Reads the player's photo state (the hidden partners, the happening and the result) and the film left, which the
// shutter has already spent. A shared photograph's records wait for the share's own post; the others go at once.
void SendPhotoModeLog(PhotoModeSaveType saveType, int frame);

}  // namespace jorvel
