// The asset catalog that the content server hands out, and the list of downloaded bundles kept beside the bundles.
// The first byte chooses which. A name from either becomes part of a file's path only once it has been checked.
#include "engine/base/files.h"
#include "game/assets/catalog/address_catalog.h"
#include "game/assets/catalog/asset_files.h"

#include "fuzz/fuzz_target.h"

namespace {

using namespace jorvel;
using namespace jorvel::AssetFiles;

// A checked name leads to a file in the bundles' folder, never above it or beside it.
void CheckPathOf(std::string_view bundle, std::string_view hash) {
  if (!IsSafeBundleName(bundle) || !IsBundleHash(hash)) return;
  const std::string path = SavedBundlePath(CatalogType::External, bundle, hash);
  const std::string folder = SavedBundleDir(CatalogType::External);
  fuzz::Check(path.starts_with(folder + "/") && IsSafeRelativePath(path.substr(folder.size() + 1)),
              "a bundle's file lies in the bundles' folder");
}

void ReadCatalog(ByteSpan bytes) {
  const std::shared_ptr<Types::AddressCatalog> catalog = Types::AddressCatalog::Read(bytes);
  if (!catalog) return;
  for (const auto& [bundle, manifest] : catalog->Manifest) {
    manifest.ConvertedHash();
    CheckPathOf(bundle, manifest.Hash);
  }
  // What was read writes out as a catalog that reads again.
  fuzz::Check(Types::AddressCatalog::Read(catalog->Write()) != nullptr, "a catalog that was read writes out readably");
}

void ReadDownloadedList(std::string_view text) {
  DownloadedList kept;
  for (const auto& [bundle, hash] : ParseDownloadedList(text)) {
    CheckPathOf(bundle, hash);
    if (IsSafeBundleName(bundle) && IsBundleHash(hash)) kept.emplace(bundle, hash);
  }
  // The game writes the bundles that it downloaded, and must find them again.
  fuzz::Check(ParseDownloadedList(FormatDownloadedList(kept)) == kept, "the list reads back as it was written");
}

}  // namespace

FUZZ_TARGET(catalog) {
  if (fuzz::TakeChoice(bytes) % 2 == 0) {
    ReadCatalog(bytes);
  } else {
    ReadDownloadedList(AsText(bytes));
  }
}
