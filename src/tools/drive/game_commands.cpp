// The commands that know the game.

#include "tools/drive/driver.h"
#include "tools/drive/show.h"

namespace jorvel {

std::span<const DriveCommand> GameCommands() {
  static constexpr DriveCommand kCommands[] = {
      {"show", "KEY [HALF_HEIGHT]", Show},
  };
  return kCommands;
}

void DescribeGame(Value& answer) {
  answer.Set("state", "");
  answer.Set("popups", Value::Array());
}

}  // namespace jorvel
