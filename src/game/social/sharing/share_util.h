// Hands a text, and perhaps a picture, to the device for the player to post, and tells the player what became of them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/text/format.h"

namespace jorvel {

class Texture;

namespace ShareUtil {

// The wording, with the current language's link to the game as {0} and `more` after it. Where there is no link that
// others could open, the text ends before the place of the link.
std::string ShareText(std::string_view wordingKey, std::initializer_list<FormatArg> more = {});
// The invitation to play together, with the player's friend ID once the server has given one.
std::string Invitation();

// The picture goes by way of `tempFile` in the temporary folder; when that cannot be written, this throws. A picture
// that cannot be read back shares nothing: false, and the message says so. Otherwise it is true, whatever the device
// makes of it, and a message over the screen says what was copied and kept.
bool Post(const std::string& text, const Texture* picture = nullptr, const std::string& tempFile = "Savetemp.png");
// In place of a share whose picture could not be made: the message says that nothing was shared.
void TellPictureNotDrawn();

}  // namespace ShareUtil
}  // namespace jorvel
