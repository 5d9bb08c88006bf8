#include "engine/ui/text_system.h"

#include "engine/ui/text.h"

namespace jorvel {

WordingKey WordingKey::FromValue(const Value& value) {
  const WordingKey wording{value.IsNull() ? "" : value.AsString()};
  const auto& exists = TextSystem::Get().mExists;
  if (exists && !wording.key.empty() && !exists(wording.key)) value.Fail("unknown wording key " + wording.key);
  return wording;
}

void TextSystem::SetWordingLookup(WordingLookup lookup) {
  mLookup = std::move(lookup);
  RefreshWordings();
}

void TextSystem::RefreshWordings() {
  // A lookup may load tables, and so enable or disable texts.
  for (Text* text : std::vector(mEnabledTexts)) text->RefreshWording();
}

}  // namespace jorvel
