/*
 * Loads both catalogs of the baked tree up front and opens bundles only when an asset is asked
 * for. An address leads through a catalog to a bundle name, and `Open` finds that bundle's file,
 * opens it with its dependencies and adds it to the shared `BundleSet`, from which assets are then
 * loaded. Opened bundles are kept, so each is read from disk once.
 */
#include "game/assets/catalog/baked_content.h"

#include <fmt/format.h>

#include "engine/base/files.h"
#include "game/assets/catalog/asset_files.h"
#include "game/assets/catalog/seekable_aes_stream.h"
#include "platform/settings.h"

namespace jorvel {

std::shared_ptr<Bundle> OpenBundleFile(const std::filesystem::path& file, const Types::AddressManifest& manifest) {
  try {
    const auto stored = std::make_shared<FileStream>(file);
    const std::string& password = Settings::Current().keys.bundlePassword;
    // The checksum goes to `Bundle::Open` with the deciphering stream, as it is that of the plain
    // bytes.
    return Bundle::Open(std::make_shared<Types::SeekableAesStream>(stored, password, manifest.Salt), manifest.CRC);
  } catch (const std::system_error&) {
    return nullptr;
  }
}

BakedContent::BakedContent() : BakedContent(Settings::Current().ContentFolder()) {}

BakedContent::BakedContent(const std::filesystem::path& tree)
    : mPlaces{Place{.folder = tree / AssetFiles::ServedDir()},
              Place{.folder = tree / AssetFiles::kPackageFolder / AssetFiles::kPackagedBundleDir}} {
  for (Place& place : mPlaces) {
    const std::filesystem::path file = place.folder / AssetFiles::CATALOG_DATA_FILENAME;
    // A file that cannot be read becomes empty bytes, which are no catalog, so the one check below
    // covers both cases.
    place.catalog = Types::AddressCatalog::Read(ReadFile(file).value_or(Bytes()));
    if (!place.catalog) throw ValueError(fmt::format("{}: no catalog; has the content been baked?", file.string()));
  }
}

std::shared_ptr<Asset> BakedContent::LoadAddress(std::string_view address) {
  for (const Place& place : mPlaces) {
    if (const std::string* bundle = place.catalog->AddressMap.Find(std::string(address))) {
      return mBundles.LoadAddress(Open(*bundle), address);
    }
  }
  return nullptr;
}

std::shared_ptr<Asset> BakedContent::FindAsset(std::string_view kind, std::string_view name) {
  for (const Place& place : mPlaces) {
    // Bundles already open return at once. One that cannot be opened throws, which ends the whole
    // search.
    for (const auto& [bundle, manifest] : place.catalog->Manifest) Open(bundle);
  }
  return mBundles.FindAsset(kind, name);
}

Bundle& BakedContent::Open(const std::string& name) {
  if (const auto open = mOpen.find(name); open != mOpen.end()) return *open->second;
  for (const Place& place : mPlaces) {
    const Types::AddressManifest* manifest = place.catalog->Manifest.Find(name);
    if (!manifest) continue;
    const auto bundle = OpenBundleFile(place.folder / AssetFiles::BundleFileName(name, manifest->Hash), *manifest);
    // Leaves the loop for the throw below, so a bad file is not replaced by a bundle of that name
    // from the other place.
    if (!bundle) break;
    // Recorded before the dependencies are opened, so that a cycle ends: if A needs B and B needs
    // A, the second request for A finds it here. The map also keeps the returned reference valid.
    mOpen[name] = bundle;
    mBundles.Add(bundle);
    for (const std::string& dependency : manifest->Dependencies) Open(dependency);
    return *bundle;
  }
  throw ValueError(fmt::format("the bundle '{}' is missing or damaged", name));
}

}  // namespace jorvel
