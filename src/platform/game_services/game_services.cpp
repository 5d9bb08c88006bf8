#include "platform/game_services/game_services.h"

#include <algorithm>
#include <sstream>

#include "engine/base/files.h"
#include "platform/device/device.h"
#include "platform/game_services/achievements.h"

namespace jorvel {

// The file is the player's id and then the unlocked achievements, one a line.
GameServices::GameServices(std::filesystem::path file) : mFile(std::move(file)) {
  constexpr size_t kMaxFileSize = 64 << 10;
  const std::optional<Bytes> contents = ReadFile(mFile.path(), kMaxFileSize);
  if (!contents) return;
  std::istringstream lines{std::string(AsText(*contents))};
  lines >> mPlayerId;
  for (std::string id; lines >> id;) mUnlocked.insert(id);
}

Task<bool> GameServices::SignIn() {
  if (mFirstAnswer) {
    const Completion<bool> first = *mFirstAnswer;
    const bool stored = co_await first;
    mSignedIn |= stored;
    co_return stored;
  }
  mSignedIn = true;
  if (!mPlayerId.empty()) co_return true;
  mPlayerId = "local-" + Device::Current().GetId(Device::Id::Installation);
  const Completion<bool> answer;
  mFirstAnswer = answer;
  const bool stored = co_await StoreProfile();
  mFirstAnswer.reset();
  if (!stored) {
    mPlayerId.clear();
    mSignedIn = false;
  }
  answer.Set(stored);
  co_return stored;
}

// A change made while the profile is on its way goes in a later write, with the profile: the disk holds the profile if
// any of them succeeds. Each failure is heard before the write that follows it begins, so asking again joins that
// write.
Task<bool> GameServices::StoreProfile() {
  while (true) {
    const Completion<std::error_code> written = Store();
    const uint32_t asked = mWritesAsked;
    if (!co_await written) co_return true;
    if (mWritesAsked == asked) co_return false;
  }
}

bool GameServices::Unlock(const std::string& id) {
  if (!MayChange(id)) return false;
  if (mUnlocked.insert(id).second) Store();
  return true;
}

bool GameServices::Increment(const std::string& id, int steps) { return steps > 0 && Unlock(id); }

bool GameServices::Reset(const std::string& id) {
  if (!MayChange(id)) return false;
  if (mUnlocked.erase(id) > 0) Store();
  return true;
}

bool GameServices::ResetAll() {
  if (!mSignedIn) return false;
  mUnlocked.clear();
  Store();
  return true;
}

bool GameServices::MayChange(const std::string& id) const {
  return mSignedIn && std::ranges::find(Achievement::kAll, id) != Achievement::kAll.end();
}

Completion<std::error_code> GameServices::Store() {
  ++mWritesAsked;
  std::string text = mPlayerId + '\n';
  for (const std::string& id : mUnlocked) text += id + '\n';
  return mFile.Replace(ToBytes(text));
}

}  // namespace jorvel
