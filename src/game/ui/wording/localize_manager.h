// The game's texts and localised pictures, by key, in the current language. A key's first word names its table.
//
//   Format(LocalizeManager::GetWording("COMMON_LIMIT_DAY"), days)
//
// A text that never changes needs no code: its prefab says `Text: {wording: COMMON_CLOSE}`.
#pragma once

#include <optional>

#include "engine/async/callback.h"
#include "game/assets/wording_data.h"
#include "game/core/containers/enum_comparer.h"
#include "game/core/define/language.h"

namespace jorvel {

class Sprite;

namespace LocalizeManager {

using LANGUAGE = jorvel::LANGUAGE;
using LanguageComparer = EnumComparer<LANGUAGE>;
// Gets null when there is no such picture.
using SpriteCallback = Callback<std::shared_ptr<Sprite>>;

inline LANGUAGE Language() { return CurrentLanguage(); }
inline LANGUAGE GetLanguageFromCode(std::string_view code) {
  return code == "ja" ? LANGUAGE::JAPANESE : LANGUAGE::ENGLISH;
}
// These three take effect with the next load.
inline void SetLanguage(LANGUAGE language) { SetCurrentLanguage(language); }
inline void SetLanguage(std::string_view code) { SetLanguage(GetLanguageFromCode(code)); }
// Whether the tables that are downloaded are loaded too.
void SetDownlodedFlag(bool downloaded);

// Texts that are bound to a key follow once the tables have arrived.
void LoadWording();
bool IsLoaded();
void ClearWordingDict();
void ReloadWordingDict();

// Empty for a key that is missing or still loading. In tests and the driver a missing key is also an error.
std::string GetWording(std::string_view key);
// For keys that may rightly be missing.
bool HasWording(std::string_view key);

std::optional<WordingSpriteInfo> GetWordingSpriteInfo(std::string_view key);
void GetWordingSprite(std::string_view key, SpriteCallback callback);
void GetWordingSprite(const std::optional<WordingSpriteInfo>& info, SpriteCallback callback);
void GetSprite(const WordingSpriteInfo& info, LANGUAGE language, SpriteCallback callback);
// `atlas` is the atlas's name without its closing "Atlas".
void GetSprite(std::string_view atlas, const std::string& file, LANGUAGE language, SpriteCallback callback);
void ClearSpriteCache();

}  // namespace LocalizeManager
}  // namespace jorvel
