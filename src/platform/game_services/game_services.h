// Stands in for a platform's game services: a local profile that signs in without a question, and its achievements.
// All is in one file of the data folder, written behind the frame; nothing leaves the machine.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/async/queued_file.h"
#include "engine/async/task.h"

namespace jorvel {

class GameServices {
 public:
  static constexpr const char* kPlayerName = "Local player";

  explicit GameServices(std::filesystem::path file);

  // Signed in at once. The first sign-in stores the profile: true on a later frame once it is on the disk, and false,
  // signed out again, when the disk refuses it and the writes of changes made meanwhile, which carry it too.
  // A sign-in while the first one's profile is on its way has that one's answer.
  Task<bool> SignIn();
  void SignOut() { mSignedIn = false; }
  bool IsSignedIn() const { return mSignedIn; }
  // While the first sign-in's profile is on its way, so that its answer is not yet known.
  bool IsSigningIn() const { return mFirstAnswer.has_value(); }
  // Empty before the first sign-in, and the same ever after.
  const std::string& PlayerId() const { return mPlayerId; }

  // Every achievement takes one step. These are false while signed out and for an unknown id. A change that the disk
  // refuses is logged, and written with the next.
  bool Unlock(const std::string& id);
  bool Increment(const std::string& id, int steps);
  bool Reset(const std::string& id);
  bool ResetAll();
  bool IsUnlocked(const std::string& id) const { return mUnlocked.contains(id); }

 private:
  bool MayChange(const std::string& id) const;
  Completion<std::error_code> Store();
  Task<bool> StoreProfile();

  QueuedFile mFile;
  std::string mPlayerId;
  std::set<std::string> mUnlocked;
  // Counts the calls of `Store`.
  uint32_t mWritesAsked = 0;
  bool mSignedIn = false;
  // The first sign-in's answer, for the sign-ins that come while it is on its way.
  std::optional<Completion<bool>> mFirstAnswer;
};

}  // namespace jorvel
