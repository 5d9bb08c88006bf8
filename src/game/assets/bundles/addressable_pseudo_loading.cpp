// Opening the bundles behind an address, and counting who needs them.

#include <fmt/format.h>

#include "engine/async/wait.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/bundles/asset_bundle_info.h"
#include "game/assets/bundles/asset_store.h"

namespace jorvel {

// The references of a load under way. They go back unless it ends by keeping them.
class AddressablePseudo::HeldBundles {
 public:
  // Takes one reference on each bundle of the closure. The throw comes before the counting,
  // because the destructor does not run for a constructor that throws and could not give anything
  // back.
  HeldBundles(AddressablePseudo& assets, const std::string& bundle) : mAssets(assets), mGeneration(assets.mGeneration) {
    std::string unknown;
    mBundles = assets.Closure(bundle, kCatalogTypes, &unknown);
    if (!unknown.empty() || mBundles.empty()) throw ValueError(fmt::format("no catalog has the bundle '{}'", unknown));
    assets.IncABRefCounters(mBundles);
  }
  ~HeldBundles() {
    // `ReleaseAll` has already wiped the counts of an older generation. Giving them back again
    // would take references from loads that began since.
    if (mGeneration == mAssets.mGeneration) mAssets.DecABRefCounters(mBundles);
  }
  HeldBundles(const HeldBundles&) = delete;
  HeldBundles& operator=(const HeldBundles&) = delete;

  const std::vector<BundleRef>& bundles() const { return mBundles; }
  // With the list empty the destructor has nothing to give back, and the references pass to the
  // caller, who returns them with `Release`. Afterwards `bundles()` is empty as well.
  void Keep() { mBundles.clear(); }

 private:
  AddressablePseudo& mAssets;
  int mGeneration;
  std::vector<BundleRef> mBundles;
};

Task<std::shared_ptr<Asset>> AddressablePseudo::LoadAssetAsync(std::string address) {
  co_await Init();
  // Points into a catalog, which may be replaced during a wait, so it is not used after the next
  // `co_await`.
  const std::string* bundle = BundleOfAddress(address);
  if (!bundle) co_return nullptr;
  HeldBundles held(*this, *bundle);
  // `Closure` puts the bundle it was asked for first, so the front is the one that holds the
  // address. Holding the record here keeps it alive even if `ReleaseAll` empties the cache during
  // the waits.
  const std::shared_ptr<AssetBundleInfo> record = loadAssetBundle(held.bundles().front());
  co_await LoadBundles(held.bundles());
  const std::shared_ptr<Asset> asset = co_await record->LoadAssetAsync(address);
  if (asset) held.Keep();
  co_return asset;
}

// Does not await `Init`, unlike `LoadAssetAsync`, so before the catalogs are read each address
// gives the empty name.
Task<std::string> AddressablePseudo::LoadAssetBundleByAddressAsync(std::string address) {
  if (!BundleOfAddress(address)) co_return "";
  // A copy, since the name is given back after a wait.
  const std::string bundle = *BundleOfAddress(address);
  HeldBundles held(*this, bundle);
  co_await LoadBundles(held.bundles());
  held.Keep();
  co_return bundle;
}

// Side by side: no asset is made before all are open, so their order does not matter, and nor do cycles.
Task<> AddressablePseudo::LoadBundles(std::vector<BundleRef> bundles) {
  std::vector<std::shared_ptr<AssetBundleInfo>> records;
  for (const BundleRef& bundle : bundles) records.push_back(loadAssetBundle(bundle));
  // A bundle that failed counts as loaded without being open, so the wait ends for it too. The
  // condition has its own copy of the records, which keeps them alive while it is polled.
  co_await WaitUntil([records] { return std::ranges::all_of(records, &AssetBundleInfo::IsLoaded); });
  for (const auto& record : records) record->RegistIncludeSpriteAtlas();
}

std::shared_ptr<AssetBundleInfo> AddressablePseudo::loadAssetBundle(const BundleRef& bundle) {
  // A reference to the cache's slot: the new record is stored before its load begins, so a second
  // request in the meantime finds it and shares the load.
  std::shared_ptr<AssetBundleInfo>& record = m_CacheData[bundle.name];
  // One that failed gets another try, since another asset may hold it for a long time.
  if (record && (!record->IsLoaded() || record->IsOpen())) return record;
  record = std::make_shared<AssetBundleInfo>(bundle.name, *bundle.manifest, mOpenBundles);
  const std::string fileName = AssetFiles::BundleFileName(bundle.name, bundle.manifest->Hash);
  if (mUsesBakedTree) {
    record->OpenInPlace(AssetStore::BakedFile(bundle.type, fileName));
  } else if (bundle.type == CatalogType::BuiltIn) {
    record->LoadFromPackage();
  } else {
    // The cached download sizes may have counted this bundle as still to come, so the callback
    // drops them.
    record->LoadFromServer(GetDomainURL() + '/' + fileName, [this] { ClearDownloadSize(); });
  }
  return record;
}

const std::string* AddressablePseudo::BundleOfAddress(const std::string& address) const {
  const Catalog holder = GetCatalogByAddress(address);
  return holder ? holder->AddressMap.Find(address) : nullptr;
}

std::optional<AddressablePseudo::BundleRef> AddressablePseudo::FindBundle(const std::string& name,
                                                                          std::span<const CatalogType> types) const {
  // The order of `types` decides: `kCatalogTypes` has the downloaded catalog first, so its version
  // of a bundle wins over the built-in one.
  for (const CatalogType type : types) {
    if (const auto* manifest = catalog(type) ? catalog(type)->Manifest.Find(name) : nullptr) {
      // The pointer leads to the manifest but shares ownership of the whole catalog, so the entry
      // stays valid when a newer catalog takes its place.
      return BundleRef{name, type, {catalog(type), manifest}};
    }
  }
  return std::nullopt;
}

// Walks the dependencies with a stack, marking each name as it is pushed. If A needs B and C, and
// both need D, the result is A, C, D, B, with D once. A cycle back to A ends there, since A is
// marked from the start.
std::vector<AddressablePseudo::BundleRef> AddressablePseudo::Closure(const std::string& bundle,
                                                                     std::span<const CatalogType> types,
                                                                     std::string* unknown) const {
  std::vector<BundleRef> closure;
  std::set<std::string> seen{bundle};
  std::vector<std::string> pending{bundle};
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    std::optional<BundleRef> found = FindBundle(name, types);
    if (!found) {
      // Keeps only the last missing name. The walk goes on, so the result still has whatever else
      // could be found.
      if (unknown) *unknown = name;
      continue;
    }
    for (const std::string& dependency : found->manifest->Dependencies) {
      if (seen.insert(dependency).second) pending.push_back(dependency);
    }
    closure.push_back(std::move(*found));
  }
  return closure;
}

void AddressablePseudo::IncABRefCounters(std::span<const BundleRef> bundles) {
  for (const BundleRef& bundle : bundles) ++mABRefCounter[bundle.name];
}

void AddressablePseudo::DecABRefCounters(std::span<const BundleRef> bundles) {
  for (const BundleRef& bundle : bundles) {
    // A bundle that had no count goes to -1 here and is erased like one that reached 0, so no
    // negative count is left to swallow a later reference.
    if (--mABRefCounter[bundle.name] > 0) continue;
    mABRefCounter.erase(bundle.name);
    // Lets `OpenBuiltIn` take a fresh reference if a built-in resource needs the bundle again.
    mResourceBundles.erase(bundle.name);
    // The record leaves the cache before it is disposed of, so the next load makes a new one.
    // There may be none, as `Retain` counts without loading.
    if (const auto record = m_CacheData.extract(bundle.name)) record.mapped()->Dispose();
  }
}

bool AddressablePseudo::Retain(const std::string& address) {
  const std::string* bundle = BundleOfAddress(address);
  if (bundle) IncABRefCounters(Closure(*bundle));
  return bundle != nullptr;
}

bool AddressablePseudo::Release(const std::string& address) {
  const std::string* bundle = BundleOfAddress(address);
  if (bundle) DecABRefCounters(Closure(*bundle));
  return bundle != nullptr;
}

void AddressablePseudo::ReleaseAll() {
  // The cache is emptied first, and the records are disposed of from the detached map.
  for (const auto& [name, record] : std::exchange(m_CacheData, {})) record->Dispose();
  mABRefCounter.clear();
  mResourceBundles.clear();
  ++mGeneration;
}

int AddressablePseudo::ReferenceCount(const std::string& bundle) const {
  // A lookup with `[]` would add an entry of 0 for each bundle asked about.
  const auto count = mABRefCounter.find(bundle);
  return count == mABRefCounter.end() ? 0 : count->second;
}

// For a sprite "icons/star" the full name is tried first, then "icons" is opened, the atlas's
// address, and the open bundles are searched for the sprite. A name without a slash is simply
// tried twice.
std::shared_ptr<Asset> AddressablePseudo::FindAsset(std::string_view kind, std::string_view name) {
  const std::string address(name);
  if (const auto record = OpenBuiltIn(address)) {
    if (const auto asset = record->LoadAddress(address, kind)) return asset;
  }
  // A sprite has no address, but its atlas has.
  OpenBuiltIn(address.substr(0, address.rfind('/')));
  return kind == "sprite" ? mOpenBundles.FindAsset(kind, name) : nullptr;
}

std::shared_ptr<AssetBundleInfo> AddressablePseudo::OpenBuiltIn(const std::string& address) {
  static constexpr std::array kPackage{CatalogType::BuiltIn};
  Catalog& builtIn = catalog(CatalogType::BuiltIn);
  if (!builtIn) builtIn = ReadCatalog(AssetStore::BakedFile(CatalogType::BuiltIn, AssetFiles::CATALOG_DATA_FILENAME));
  const std::string* name = builtIn ? builtIn->AddressMap.Find(address) : nullptr;
  // `Closure` would leave out a bundle that the manifest lacks, and `at` below would then throw.
  if (!name || !builtIn->Manifest.contains(*name)) return nullptr;

  for (const BundleRef& bundle : Closure(*name, kPackage)) {
    // All built-in resources together hold one reference on a bundle, however often they are
    // looked up.
    if (mResourceBundles.insert(bundle.name).second) ++mABRefCounter[bundle.name];
    std::shared_ptr<AssetBundleInfo>& record = m_CacheData[bundle.name];
    if (!record) record = std::make_shared<AssetBundleInfo>(bundle.name, *bundle.manifest, mOpenBundles);
    // A record that another load has made but not yet opened goes on to be opened in place,
    // because this caller cannot wait.
    if (record->IsOpen()) continue;
    record->OpenInPlace(AssetStore::BakedFile(bundle.type, AssetFiles::BundleFileName(bundle.name, record->Hash())));
  }
  return m_CacheData.at(*name);
}

}  // namespace jorvel
