// What the desktop shows of the game beside its screen: the window's icon, and a message box when the game cannot
// start, since a game started from a desktop's menu has no terminal to say why.
#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/bitmap.h"

namespace jorvel {

class Window;

// The picture of the desktop's entry, which the bake puts in the content's desktop/ folder. Nothing, with a warning,
// when it is missing or damaged.
std::optional<Bitmap> LoadWindowIcon(const std::filesystem::path& contentFolder);
void ShowWindowIcon(Window& window);

// What the box says of a failure at start. In English only: the box is drawn by the system's own fonts, which often
// lack Japanese, before the game's are loaded.
std::string StartFailureText(const std::exception& error);
// Shows it in a message box when there is a display; false when there is none, or the box cannot be shown.
bool ShowStartFailure(const std::exception& error);

}  // namespace jorvel
