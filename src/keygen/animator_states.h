// AnimatorStateNameEnum and its table, from animator_states.txt.
#pragma once

#include "keygen/source.h"

namespace jorvel::keygen {

Generated GenerateAnimatorStates(const std::filesystem::path& folder);

}  // namespace jorvel::keygen
