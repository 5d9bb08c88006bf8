// Small values kept by key between runs. Changes are in memory until `Flush` or the engine's end replace the file
// whole. A getter gives its fallback for a key that is absent or holds another type.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/value.h"
#include "engine/scene/engine.h"

namespace jorvel {

class Preferences : public System {
 public:
  Preferences();
  ~Preferences() override;

  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static std::string GetString(std::string_view key, std::string_view fallback = {});

  static void SetInt(std::string_view key, int value) { Set(key, value); }
  static void SetFloat(std::string_view key, float value) { Set(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Set(key, value); }
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // False when the file could not be written; the old one is then still whole.
  static bool Flush() { return Self().Write(); }

 private:
  static Preferences& Self() { return Engine::Get<Preferences>(); }
  static void Set(std::string_view key, Value value);
  bool Write();

  std::filesystem::path mFile = Engine::Current().options().preferencesFile;
  Value mValues = Value::Map();
  bool mChanged = false;
};

}  // namespace jorvel
