// Deleting bundle files that are cut short or outdated.

#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/bundles/asset_store.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
using namespace AssetFiles;

// The hash in "BASE_HASH.bundle"; empty for any other name, such as that of a bundle called BASE_more.
std::string_view HashInFileName(std::string_view file, const std::string& base) {
  if (!file.starts_with(base + '_') || !file.ends_with(DATA_EXTENSION)) return {};
  file.remove_prefix(base.size() + 1);
  file.remove_suffix(std::min(file.size(), DATA_EXTENSION.size()));
  return IsBundleHash(file) ? file : std::string_view();
}

void DeleteOtherVersions(CatalogType type, const std::string& name, const std::string& hash, DownloadedList& list) {
  const fs::path folder = AssetStore::SavedBundle(type, name, hash).parent_path();
  if (!AssetStore::Exists(folder)) {
    std::erase_if(list, [&](const auto& line) { return line.first == name; });
    return;
  }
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
  DownloadedList list = AssetStore::ReadDownloadedList();
  bool foundDamage = false;
  for (const CatalogType type : kCatalogTypes) {
    if (!catalog(type)) continue;
    for (const auto& [name, manifest] : catalog(type)->Manifest) {
      const fs::path file = AssetStore::SavedBundle(type, name, manifest.Hash);
      const bool damaged = AssetStore::FileLength(file).value_or(manifest.FileSize) != manifest.FileSize;
      if (!damaged || !list.erase({name, manifest.Hash})) continue;
      fs::remove(file);
      foundDamage = true;
    }
  }
  if (foundDamage) {
    AssetStore::WriteDownloadedList(list);
    ClearDownloadSize();
  }
  fs::remove(AssetStore::DataPath(RESOURCE_VERIFIED_PATH));
  mHasVerifyDamagedResource = false;
  co_return foundDamage;
}

Task<> AddressablePseudo::CleanUpResources() {
  co_await Init();
  if (!mHasCleanUpResource) co_return;
  DownloadedList list = AssetStore::ReadDownloadedList();
  const size_t linesBefore = list.size();
  for (const CatalogType type : kCatalogTypes) {
    if (!catalog(type)) continue;
    for (const auto& [name, manifest] : catalog(type)->Manifest) DeleteOtherVersions(type, name, manifest.Hash, list);
  }
  if (list.size() != linesBefore) AssetStore::WriteDownloadedList(list);
  fs::remove(AssetStore::DataPath(RESOURCE_CLEANUP_PATH));
  mHasCleanUpResource = false;
}

}  // namespace jorvel
