// Stands in for a platform's game services: a local profile that signs in without a question, and its achievements.
// All is in one file of the data folder; nothing leaves the machine.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace jorvel {

class GameServices {
 public:
  static constexpr const char* kPlayerName = "Local player";

  explicit GameServices(std::filesystem::path file);

  // False when the profile cannot be stored.
  bool SignIn();
  void SignOut() { mSignedIn = false; }
  bool IsSignedIn() const { return mSignedIn; }
  // Empty before the first sign-in, and the same ever after.
  const std::string& PlayerId() const { return mPlayerId; }

  // Every achievement takes one step. These are false while signed out, for an unknown id and when the disk refuses.
  bool Unlock(const std::string& id);
  bool Increment(const std::string& id, int steps);
  bool Reset(const std::string& id);
  bool ResetAll();
  bool IsUnlocked(const std::string& id) const { return mUnlocked.contains(id); }

 private:
  bool MayChange(const std::string& id) const;
  bool Store() const;

  std::filesystem::path mFile;
  std::string mPlayerId;
  std::set<std::string> mUnlocked;
  bool mSignedIn = false;
};

}  // namespace jorvel
