// Small values kept by key between runs. Changes are in memory until `Flush` or the engine's end replace the file
// whole. A flush writes on a worker, behind the frame, so that a slow disk holds up no frame; the engine's end waits
// for it and writes what is left. A getter gives its fallback for a key that is absent or holds another type.
#pragma once

#include <string>
#include <string_view>

#include "engine/async/completion.h"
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

  // Begins replacing the file with the values as they are now. False while the last write that ended failed: the old
  // file is then still whole, and this flush tries again.
  static bool Flush() {
    Self().BeginWrite();
    return !Self().mFailing;
  }
  // The same, for what must be on the disk before something else happens: true, on a later frame, once the file holds
  // the values of this call.
  static Completion<bool> FlushAndWait() { return Self().BeginWrite(); }

 private:
  static Preferences& Self() { return Engine::Get<Preferences>(); }
  static void Set(std::string_view key, Value value);
  Completion<bool> BeginWrite();
  // A write on its worker; kept out of this header, which many files include, with its <future>.
  struct Writing;
  static Task<> Settle(Completion<> job, std::shared_ptr<Writing> writing);

  std::filesystem::path mFile = Engine::Current().options().preferencesFile;
  Value mValues = Value::Map();
  bool mChanged = false;
  bool mFailing = false;
  // The newest write, null before the first; those before it have ended.
  std::shared_ptr<Writing> mWriting;
  Completion<bool> mWritten;
};

}  // namespace jorvel
