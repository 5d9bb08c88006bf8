#include "platform/game_services/game_services.h"

#include <algorithm>
#include <sstream>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "platform/device/device.h"
#include "platform/game_services/achievements.h"

namespace jorvel {

namespace {

constexpr std::string_view kPlayerIdPrefix = "local-";

// Made from the installation's id.
bool IsPlayerId(std::string_view id) {
  return id.starts_with(kPlayerIdPrefix) && Device::IsId(id.substr(kPlayerIdPrefix.size()));
}

bool IsAchievement(std::string_view id) { return std::ranges::find(Achievement::kAll, id) != Achievement::kAll.end(); }

}  // namespace

// The file is the player's id and then the unlocked achievements, one a line. A file that is not whole, cut short or
// scribbled over, is kept aside, and what can be told is taken and written again: a player id that was made from the
// installation's id, even one that cannot be told, is made the same again at the next sign-in.
GameServices::GameServices(std::filesystem::path file) : mFile(std::move(file)) {
  constexpr size_t kMaxFileSize = 64 << 10;
  std::error_code error;
  const std::optional<Bytes> contents = ReadFile(mFile.path(), kMaxFileSize, &error);
  if (!contents && !std::filesystem::is_regular_file(mFile.path(), error)) return;
  const std::string_view text = contents ? AsText(*contents) : std::string_view();
  std::istringstream lines{std::string(text)};
  bool whole = text.ends_with('\n');
  std::string line;
  if (std::getline(lines, line) && IsPlayerId(line)) {
    mPlayerId = line;
  } else {
    whole = false;
  }
  while (std::getline(lines, line)) {
    if (IsAchievement(line)) {
      mUnlocked.insert(line);
    } else {
      whole = false;
    }
  }
  if (whole) return;
  const std::filesystem::path kept = std::filesystem::path(mFile.path()) += ".damaged";
  Log::Warning("The game services' file {} is damaged, and is kept as {}", mFile.path().string(), kept.string());
  std::filesystem::rename(mFile.path(), kept, error);
  // Without the player's id no file would be whole: the next sign-in writes what was told, with the id made again.
  if (!mPlayerId.empty()) Store();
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
  mPlayerId = std::string(kPlayerIdPrefix) + Device::Current().GetId(Device::Id::Installation);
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

bool GameServices::MayChange(const std::string& id) const { return mSignedIn && IsAchievement(id); }

Completion<std::error_code> GameServices::Store() {
  ++mWritesAsked;
  std::string text = mPlayerId + '\n';
  for (const std::string& id : mUnlocked) text += id + '\n';
  return mFile.Replace(ToBytes(text));
}

}  // namespace jorvel
