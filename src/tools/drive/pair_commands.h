// The commands by which two driven games on one server play together: one hands the other its friend code, and each
// waits for the other's turn. They meet through small files in the folder that both run in.
#pragma once

#include "tools/drive/driver.h"

namespace jorvel {

// `code save FILE`: writes the player's friend code to the file. `code type FILE`: types the code that it holds.
void SaveFriendCode(Driver& driver, const std::string& name, Value& answer);
void TypeFriendCode(Driver& driver, const std::string& name, Value& answer);
// `transfer save ID_FILE CODE_FILE`: writes the player's support id and the pass code last issued, for a game on
// another data folder (or this one, once its save is lost) to take the save over with `code type`.
void SaveTransferCode(Driver& driver, const std::string& names, Value& answer);
// `signal FILE` makes the file; `until file FILE` runs the game, at the pace of the real clock, until it exists.
void Signal(Driver& driver, const std::string& name, Value& answer);
void UntilFile(Driver& driver, const std::string& name, Value& answer);

}  // namespace jorvel
