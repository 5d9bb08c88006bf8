// `show KEY [HALF_HEIGHT]` puts one asset before a plain sky, in place of the one shown last. The game
// stops for good, with its save, wording and master tables loaded.
//
// KEY is a key, an address, or the name of an asset without one, such as kit/Dialog. Interface goes on a canvas.
// Anything else stands before a camera that frames it, or that sees HALF_HEIGHT units above and below the origin.
// A popup is opened by the popup manager, without its `InitPopup`. A scene is opened, and an atlas is laid out as a
// sheet.
#pragma once

#include "tools/drive/driver.h"

namespace jorvel {

void Show(Driver& driver, const std::string& argument, Value& answer);

// Lets start-up load the save, the tables and the language, and then has the game stand aside, so that a tool can
// work on the loaded game without its states.
void TakeOverFromGame(Driver& driver);

}  // namespace jorvel
