// What the disk said when it refused a write, told as far as the player can do something about it: the disk is full,
// the folder may not be written or the disk is read-only, or a file stands in the place of a folder.
#pragma once

#include <system_error>

namespace jorvel {

enum class DiskRefusal { NoRoom, Locked, NotFolder, Other };

DiskRefusal RefusalOf(std::error_code failure);

}  // namespace jorvel
