#include "engine/scene/preferences.h"

namespace jorvel {

Preferences::Preferences() = default;

bool Preferences::HasKey(std::string_view key) { return Self().mValues.Find(key) != nullptr; }

int Preferences::GetInt(std::string_view key, int fallback) {
  const Value& value = Self().mValues[key];
  return value.IsInt() ? static_cast<int>(value.AsInt64()) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
  const Value& value = Self().mValues[key];
  return value.IsNumber() ? value.AsFloat() : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  const Value& value = Self().mValues[key];
  return value.IsString() ? value.AsString() : std::string(fallback);
}

void Preferences::Set(std::string_view key, Value value) {
  if (Self().mValues[key] == value) return;
  Self().mValues.Set(key, std::move(value));
  Self().mChanged = true;
}

void Preferences::DeleteKey(std::string_view key) { Self().mChanged |= Self().mValues.Remove(key); }

void Preferences::DeleteAll() {
  Self().mValues = Value::Map();
  Self().mChanged = true;
}

bool Preferences::Flush() {
  Self().mChanged = false;
  return true;
}

}  // namespace jorvel
