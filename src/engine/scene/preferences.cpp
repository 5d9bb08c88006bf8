#include "engine/scene/preferences.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/codec/json.h"

namespace jorvel {

Preferences::Preferences() {
  std::error_code error;
  if (mFile.empty() || !std::filesystem::exists(mFile, error)) return;
  try {
    mValues = ParseJson(AsText(ReadFile(mFile).value_or(Bytes()))).AsMap();
  } catch (const ValueError& damage) {
    Log::Warning("The preferences cannot be read and are set aside: {}", damage.what());
    std::filesystem::rename(mFile, mFile.string() + ".damaged", error);
  }
}

Preferences::~Preferences() { Write(); }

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

bool Preferences::Write() {
  if (!mChanged || mFile.empty()) return true;
  const std::error_code error = ReplaceFile(mFile, AsBytes(WriteJson(mValues)));
  if (error) Log::Warning("The preferences cannot be written: {}", error.message());
  mChanged = static_cast<bool>(error);
  return !error;
}

}  // namespace jorvel
