/*
 * Finds text for table rows in two ways: by a key into the wording, or by picking one part of a
 * text that holds several languages.
 */
#include "game/master/master_text.h"

#include "game/core/define/language.h"
#include "game/core/text/text_extensions.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel::MasterText {

std::string Wording(std::string_view key) { return LocalizeManager::GetWording(key); }

bool IsJapanese() { return CurrentLanguage() == LANGUAGE::JAPANESE; }

std::string PartInLanguage(std::string_view text) {
  const std::vector<std::string_view> parts = SplitAt(text, '|');
  // The enum value is the position, so reordering LANGUAGE would pick other parts.
  const auto index = static_cast<size_t>(CurrentLanguage());
  return std::string(index < parts.size() ? parts[index] : "");
}

}  // namespace jorvel::MasterText
