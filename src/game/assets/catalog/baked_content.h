// Reads the baked tree where it lies, at once and with no download: for tools and tests. The game goes through the
// asset system instead.
#pragma once

#include <filesystem>

#include "engine/bundle/bundle.h"
#include "game/assets/catalog/address_catalog.h"

namespace jorvel {

// Deciphers the file as it is read. Null when it is missing or damaged. It may run on a worker.
std::shared_ptr<Bundle> OpenBundleFile(const std::filesystem::path& file, const Types::AddressManifest& manifest);

// Whatever is damaged or missing in the tree throws ValueError. Prefabs and scenes need a running engine.
class BakedContent : public AssetSource {
 public:
  // The tree that the settings name.
  BakedContent();
  explicit BakedContent(const std::filesystem::path& tree);

  const Types::AddressCatalog& catalog(CatalogType type) const { return *mPlaces[static_cast<int>(type)].catalog; }

  // Null when nothing has that address, or it is of another kind.
  template <std::derived_from<Asset> T>
  std::shared_ptr<T> Load(std::string_view address) {
    return std::dynamic_pointer_cast<T>(LoadAddress(address));
  }
  std::shared_ptr<Asset> LoadAddress(std::string_view address);

  // Opens every bundle, since the catalogs know addresses and not names.
  std::shared_ptr<Asset> FindAsset(std::string_view kind, std::string_view name) override;

 private:
  struct Place {
    std::filesystem::path folder;
    std::shared_ptr<Types::AddressCatalog> catalog;
  };

  // With all that it depends on.
  Bundle& Open(const std::string& name);

  std::array<Place, 2> mPlaces;
  std::map<std::string, std::shared_ptr<Bundle>> mOpen;
  BundleSet mBundles;
};

}  // namespace jorvel
