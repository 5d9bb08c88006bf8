// The commands that know the game.

#include "tools/drive/driver.h"
#include "tools/drive/server_commands.h"
#include "tools/drive/show.h"

namespace jorvel {

std::span<const DriveCommand> GameCommands() {
  static constexpr DriveCommand kCommands[] = {
      {"show", "KEY [HALF_HEIGHT]", Show},
      {"server", kServerCommandUsage, SwitchServer},
  };
  return kCommands;
}

void DescribeGame(Value& answer) {
  answer.Set("state", "");
  answer.Set("popups", Value::Array());
}

}  // namespace jorvel
