// Deleting bundle files that are cut short or outdated.

#include "engine/async/workers.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/bundles/asset_store.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
using namespace AssetFiles;

// The hash in "BASE_HASH.bundle"; empty for any other name, such as that of a bundle called BASE_more.
std::string_view HashInFileName(std::string_view file, const std::string& base) {
  // For the base "ui", "ui_more_HASH.bundle" passes this test too; what remains is "more_HASH",
  // which the hash check below turns away.
  if (!file.starts_with(base + '_') || !file.ends_with(DATA_EXTENSION)) return {};
  file.remove_prefix(base.size() + 1);
  // Removing more characters than the view holds would be undefined, hence the min.
  file.remove_suffix(std::min(file.size(), DATA_EXTENSION.size()));
  return IsBundleHash(file) ? file : std::string_view();
}

// A bundle's file in the data folder, and the length that its catalog gives.
struct SavedFile {
  std::string name;
  std::string hash;
  // Relative to the data folder, which is put in front when the file is measured or deleted.
  std::string path;
  int64_t size = 0;
};

// Keeps the file with the given hash and drops the others of that bundle, each with its line.
// Without the folder no version can be there, so all lines of the name go.
void DeleteOtherVersions(CatalogType type, const std::string& name, const std::string& hash, DownloadedList& list) {
  const fs::path folder = AssetStore::SavedBundle(type, name, hash).parent_path();
  if (!AssetStore::Exists(folder)) {
    std::erase_if(list, [&](const auto& line) { return line.first == name; });
    return;
  }
  // "a/b" gives "b"; with no slash, npos + 1 wraps to 0 and the whole name stays.
  const std::string base = name.substr(name.rfind('/') + 1);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string found(HashInFileName(entry.path().filename().native(), base));
    if (found.empty() || found == hash) continue;
    fs::remove(entry);
    list.erase({name, found});
  }
}

}  // namespace

Task<bool> AddressablePseudo::VerifyDamagedResources() {
  co_await Init();
  if (!mHasVerifyDamagedResource) co_return false;
  std::vector<SavedFile> saved;
  for (const CatalogType type : kCatalogTypes) {
    if (!catalog(type)) continue;
    for (const auto& [name, manifest] : catalog(type)->Manifest) {
      saved.push_back({name, manifest.Hash, SavedBundlePath(type, name, manifest.Hash), manifest.FileSize});
    }
  }
  // Looked at on a worker, since the catalogs name hundreds of files.
  const std::vector<SavedFile> damaged = co_await RunOnWorker([folder = AssetStore::DataPath(""), saved] {
    std::vector<SavedFile> cut;
    for (const SavedFile& file : saved) {
      // An absent file takes the expected size and so passes; only a file that exists with another
      // length is cut.
      if (AssetStore::FileLength(folder / file.path).value_or(file.size) != file.size) cut.push_back(file);
    }
    return cut;
  });
  bool foundDamage = false;
  // The list's lock is held throughout, and it is not recursive: reading or appending to the list
  // in here would deadlock.
  AssetStore::ChangeDownloadedList([&](DownloadedList& list) {
    for (const SavedFile& file : damaged) {
      // A damaged file that the list does not name is left alone.
      if (!list.erase({file.name, file.hash})) continue;
      fs::remove(AssetStore::DataPath(file.path));
      foundDamage = true;
    }
    return foundDamage;
  });
  // Sizes summed earlier took the deleted bundles for present.
  if (foundDamage) ClearDownloadSize();
  // Comes last, so that an exception above leaves the marker in place.
  fs::remove(AssetStore::DataPath(RESOURCE_VERIFIED_PATH));
  mHasVerifyDamagedResource = false;
  co_return foundDamage;
}

Task<> AddressablePseudo::CleanUpResources() {
  co_await Init();
  if (!mHasCleanUpResource) co_return;
  AssetStore::ChangeDownloadedList([&](DownloadedList& list) {
    const size_t linesBefore = list.size();
    for (const CatalogType type : kCatalogTypes) {
      if (!catalog(type)) continue;
      for (const auto& [name, manifest] : catalog(type)->Manifest) DeleteOtherVersions(type, name, manifest.Hash, list);
    }
    // Lines are only ever erased here, so an equal count means an unchanged list, which is not
    // written again.
    return list.size() != linesBefore;
  });
  fs::remove(AssetStore::DataPath(RESOURCE_CLEANUP_PATH));
  mHasCleanUpResource = false;
}

}  // namespace jorvel
