/*
 * Keeps one earlier save folder beside the current one, and copies of damaged files. A copy is
 * built under a ".writing" name and renamed once whole, so the former copy stays until then; a
 * move renames the save folder itself.
 */
#include "game/save/files/kept_copy.h"

#include "engine/base/log.h"
#include "game/core/define/jorvel.h"
#include "game/save/files/encrypted_files.h"

namespace jorvel::KeptCopy {
namespace {

namespace fs = std::filesystem;

fs::path SaveFolder() { return InDataFolder(Define::Jorvel::SAVE_DIR); }

// Links take no time and no room. They are as good as copies, since our files are replaced and never rewritten.
void LinkOrCopy(const fs::path& from, const fs::path& to) {
  // Leftovers of an interrupted attempt would make the copy fail on files that already exist.
  fs::remove_all(to);
  std::error_code noLinks;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::create_hard_links, noLinks);
  if (!noLinks) return;
  // Linking may have failed midway, so its part is cleared before real copies are made. This time
  // an error throws, for `TryToKeep` to catch.
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

void BecomeKeptCopy(const fs::path& folder) {
  // A folder cannot be renamed onto one that has files in it.
  fs::remove_all(Folder());
  fs::rename(folder, Folder());
}

// Runs `keep` unless there is nothing at `source`.
template <class Keep>
bool TryToKeep(const fs::path& source, Keep keep) {
  try {
    if (fs::exists(source) && !fs::is_empty(source)) keep();
    return true;
  } catch (const fs::filesystem_error& error) {
    Log::Warning("No copy of {} can be kept: {}", source.string(), error.code().message());
    return false;
  }
}

}  // namespace

fs::path Folder() { return SaveFolder() += ".old"; }

bool Exists() {
  std::error_code error;
  return fs::exists(Folder(), error);
}

bool CopySaveFolder() {
  return TryToKeep(SaveFolder(), [] {
    const fs::path unfinished = Folder() += ".writing";
    LinkOrCopy(SaveFolder(), unfinished);
    BecomeKeptCopy(unfinished);
  });
}

bool MoveSaveFolder() {
  return TryToKeep(SaveFolder(), [] {
    BecomeKeptCopy(SaveFolder());
    // The move is already done, so this error is dropped: thrown, it would be reported as a failed
    // move.
    std::error_code madeByTheNextSave;
    fs::create_directory(SaveFolder(), madeByTheNextSave);
  });
}

void OfDamagedFile(const fs::path& file) {
  TryToKeep(file, [&] { LinkOrCopy(file, fs::path(file) += ".damaged"); });
}

}  // namespace jorvel::KeptCopy
