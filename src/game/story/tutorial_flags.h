// The picture pages of the tutorials that have any. The tutorials' ids are in core/define/flags.h.
#pragma once

#include <map>

#include "game/core/define/flags.h"
#include "game/puzzle/puzzle_define.h"

namespace jorvel::Define::TutorialFlag {

using TutorialData = Puzzle::TutorialData;

// A tutorial that is told by an overlay or by another screen has no row.
extern const std::map<Id, TutorialData> TutorialDataTbl;

}  // namespace jorvel::Define::TutorialFlag
