// Hands a text, and perhaps a picture, to the device for the player to post.
#pragma once

#include <string>
#include <string_view>

namespace jorvel {

class Texture;

namespace ShareUtil {

// The wording, with the current language's link to the game as its argument.
std::string ShareText(std::string_view wordingKey);

// The picture goes by way of `tempFile` in the temporary folder; when that cannot be written, this throws. Otherwise
// it is true, whatever the device makes of it.
bool Post(const std::string& text, const Texture* picture = nullptr, const std::string& tempFile = "Savetemp.png");

}  // namespace ShareUtil
}  // namespace jorvel
