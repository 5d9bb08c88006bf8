#include "platform/game_services/game_services.h"

#include <algorithm>
#include <sstream>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "platform/device/device.h"
#include "platform/game_services/achievements.h"

namespace jorvel {

// The file is the player's id and then the unlocked achievements, one a line.
GameServices::GameServices(std::filesystem::path file) : mFile(std::move(file)) {
  constexpr size_t kMaxFileSize = 64 << 10;
  const std::optional<Bytes> contents = ReadFile(mFile, kMaxFileSize);
  if (!contents) return;
  std::istringstream lines{std::string(AsText(*contents))};
  lines >> mPlayerId;
  for (std::string id; lines >> id;) mUnlocked.insert(id);
}

bool GameServices::SignIn() {
  if (mPlayerId.empty()) {
    mPlayerId = "local-" + Device::Current().GetId(Device::Id::Installation);
    if (!Store()) mPlayerId.clear();
  }
  return mSignedIn = !mPlayerId.empty();
}

bool GameServices::Unlock(const std::string& id) { return MayChange(id) && (!mUnlocked.insert(id).second || Store()); }

bool GameServices::Increment(const std::string& id, int steps) { return steps > 0 && Unlock(id); }

bool GameServices::Reset(const std::string& id) { return MayChange(id) && (mUnlocked.erase(id) == 0 || Store()); }

bool GameServices::ResetAll() {
  if (!mSignedIn) return false;
  mUnlocked.clear();
  return Store();
}

bool GameServices::MayChange(const std::string& id) const {
  return mSignedIn && std::ranges::find(Achievement::kAll, id) != Achievement::kAll.end();
}

bool GameServices::Store() const {
  std::string text = mPlayerId + '\n';
  for (const std::string& id : mUnlocked) text += id + '\n';

  std::error_code error;
  std::filesystem::create_directories(mFile.parent_path(), error);
  if (!error) error = ReplaceFile(mFile, AsBytes(text));
  if (error) Log::Warning("Cannot write {}: {}", mFile.string(), error.message());
  return !error;
}

}  // namespace jorvel
