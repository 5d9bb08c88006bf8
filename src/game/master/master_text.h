// How the rows of the master tables put themselves into the player's language.
#pragma once

#include <string>
#include <string_view>

namespace jorvel::MasterText {

// Empty for a key without wording.
std::string Wording(std::string_view key);

bool IsJapanese();

// The current language's part of "Japanese|English"; empty when the text has no such part.
std::string PartInLanguage(std::string_view text);

}  // namespace jorvel::MasterText
