/*
 * Keeps each preference under an encrypted name, with its value encrypted as text. The typed
 * setters turn their value into text and go through `SetString`; the typed getters take it back
 * from `GetString` and parse it, so the two sides must agree on the text's form.
 */
#include "game/save/files/encrypted_player_prefs.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/scene/preferences.h"
#include "game/save/files/crypt_utils.h"

namespace jorvel::EncryptedPlayerPrefs {
namespace {

// Written and compared exactly, case included: after a change of spelling, booleans stored the old
// way would read as the fallback.
constexpr std::string_view kTrue = "True";
constexpr std::string_view kFalse = "False";

// The vector is fixed, so a key always gives the same name.
std::string StoredName(std::string_view key) { return CryptionManager().Encrypt(key); }

template <class Number>
Number GetNumber(std::string_view key, Number fallback) {
  const std::string text = GetString(key);
  Number number{};
  // The whole text must be one number in range. Read as an int, "12" gives 12, while "12.5" stops
  // at the point and gives the fallback, as empty text does.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() ? number : fallback;
}

}  // namespace

void SetString(std::string_view key, std::string_view value) {
  Preferences::SetString(StoredName(key), CryptionManager().Encrypt(value));
}

void SetInt(std::string_view key, int value) { SetString(key, fmt::to_string(value)); }
void SetFloat(std::string_view key, float value) { SetString(key, fmt::to_string(value)); }
void SetBool(std::string_view key, bool value) { SetString(key, value ? kTrue : kFalse); }

std::string GetString(std::string_view key, std::string_view fallback) {
  const std::string stored = Preferences::GetString(StoredName(key));
  return stored.empty() ? std::string(fallback) : CryptionManager().Decrypt(stored);
}

int GetInt(std::string_view key, int fallback) { return GetNumber(key, fallback); }
float GetFloat(std::string_view key, float fallback) { return GetNumber(key, fallback); }

bool GetBool(std::string_view key, bool fallback) {
  const std::string text = GetString(key);
  // Text that is neither spelling, such as the empty text of an absent key, leaves the answer to
  // `fallback`.
  return text == kTrue || (text != kFalse && fallback);
}

bool HasKey(std::string_view key) { return Preferences::HasKey(StoredName(key)); }
bool Save() { return Preferences::Flush(); }

}  // namespace jorvel::EncryptedPlayerPrefs
