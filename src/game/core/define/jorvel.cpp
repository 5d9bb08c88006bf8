/*
 * Turns the version numbers into text: 1040 gives "1040" and, for URLs, "v1040".
 */
#include "game/core/define/jorvel.h"

#include "engine/text/format.h"

namespace jorvel::Define::Jorvel {

std::string VersionStr() { return Format(VersionFormat, Ver); }

std::string URLVersion() { return Format(SrvURLVersionFormat, SrvVersion); }

}  // namespace jorvel::Define::Jorvel
