// Preferences whose keys and values are both stored encrypted. A getter gives its fallback for a key that is absent,
// or holds no value of that type.
#pragma once

#include <string>
#include <string_view>

namespace jorvel::EncryptedPlayerPrefs {

void SetString(std::string_view key, std::string_view value);
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetBool(std::string_view key, bool value);

std::string GetString(std::string_view key, std::string_view fallback = {});
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
bool GetBool(std::string_view key, bool fallback = false);

bool HasKey(std::string_view key);
// False when the preferences could not be written.
bool Save();

}  // namespace jorvel::EncryptedPlayerPrefs
