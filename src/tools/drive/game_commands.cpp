// The commands that know the game.

#include "tools/drive/driver.h"

namespace jorvel {

std::span<const DriveCommand> GameCommands() { return {}; }

void DescribeGame(Value& answer) {
  answer.Set("state", "");
  answer.Set("popups", Value::Array());
}

}  // namespace jorvel
