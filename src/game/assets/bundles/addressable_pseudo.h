// The asset system: the two catalogs, the bundles in use, and the download. Screens load through `ResManager`; the
// game flow starts this, keeps its catalog current and runs its upkeep. docs/assets.md has the whole picture.
//
// A task of this class is cancelled like any other, with the task that awaits it; the system is then idle again.
#pragma once

#include <filesystem>
#include <map>

#include "engine/async/task.h"
#include "engine/bundle/bundle.h"
#include "game/assets/bundles/download_observable.h"
#include "game/assets/catalog/asset_files.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/core/lifetime/singleton.h"

namespace jorvel {

class AssetBundleInfo;

class AddressablePseudo : public Types::Singleton<AddressablePseudo>, public AssetSource {
 public:
  using AssetBundleInfo = jorvel::AssetBundleInfo;
  using CatalogType = jorvel::CatalogType;
  using Catalog = std::shared_ptr<const Types::AddressCatalog>;
  using Labels = std::vector<std::string>;

  enum class State : int32_t {
    NotStarted,
    Idle,
    Initializing,
    LoadRemoteCatalog,
    WaitDownload,
    Downloading,
    CalcDownloadSize,
  };

  static constexpr uint8_t DEFAULT_DOWNLOAD_THREAD_COUNT = 3;
  static constexpr int MIN_CLEANUP_INTERVAL_DAYS = 30;

  AddressablePseudo();

  // Start-up (addressable_pseudo.cpp).

  // Begins reading and decoding the catalogs on a worker, so that `Init` finds them read: they are large for a player
  // who has downloaded much, and a slow disk is slower still. `Init` waits for what is left of it.
  void ReadCatalogsAhead();
  // Reads the catalogs, drops what an update of the game made stale, and asks the server for a newer catalog. Only
  // the first call does anything.
  Task<> Init();
  // For tools and tests, in place of `Init` or after it: every bundle, downloadable ones too, is read where the baker
  // left it. Nothing is copied, fetched or written.
  void UseBakedTree();
  // After the asset folder was deleted, keeps the next start from taking that for an update.
  void SetupLocalHashifNeeds();

  bool IsInitialised() const { return !IsBusy() && catalog(CatalogType::BuiltIn); }
  bool IsBusy() const { return m_State != State::Idle; }
  bool HasExternalCatalog() const { return catalog(CatalogType::External) != nullptr; }

  // The empty label is always among those that were set.
  const Labels& FirstDownloadLabels() const { return m_FirstDownloadLabel; }
  void SetFirstDownloadLabels(Labels labels);

  // The content server's catalog (addressable_pseudo_remote.cpp). Neither task fails when the server does.

  // Empty until the game server has named the resource version.
  std::string GetDomainURL() const;
  // Fetches and stores the catalog, unless the saved one is current.
  Task<> LoadRemoteCatalog(bool checkInit = true);
  // Only asks. False when a newer catalog is known to wait.
  Task<bool> EqualsRemoteCatalog();
  bool HasUpdatableCatalog() const { return mHasUpdatableCatalog; }
  void ResetUpdatableCatalogFlag() { mHasUpdatableCatalog = false; }
  // Whether a download size of 0 can be believed: the server has confirmed the catalog, or none is needed.
  bool HasCurrentCatalog() const;

  // Labels and sizes (addressable_pseudo_sizes.cpp).

  Labels GetAllLabels() const;
  // The downloaded catalog wins. Null when neither holds it.
  Catalog GetCatalogByAddress(const std::string& address) const;
  Catalog GetCatalogByLabel(const std::string& label) const;
  static std::string ToDownloadDictKeys(Labels labels);
  static Labels ConvertFromDownloadDictKey(std::string_view key);
  // The bytes still to download, once the system is idle. When nothing of the first download is left by a current
  // catalog, the player's `CompleteDownloadResource` is set.
  Task<int64_t> GetDownloadSizeAsync(Labels labels);
  void ClearDownloadSize() { m_CacheDownloadSize.clear(); }
  // The stored size of each one's bundle, summed, downloaded or not.
  int64_t GetDataSize(std::span<const std::string> addresses) const;
  int64_t GetDataSize(std::span<const AddressableKeyEnum> keys) const;
  static bool IsNetworkReachable();

  // The download (bundle_download.cpp).

  // The system counts as downloading from this call, so subscribe to the result.
  DownloadObservable DownloadDependenciesAsObservable(Labels labels);
  // Requests may outlast a download that has failed.
  bool IsExistDownloadThread() const { return downloadingCount > 0; }
  uint8_t DownloadThreadCount = DEFAULT_DOWNLOAD_THREAD_COUNT;

  // Upkeep (addressable_pseudo_upkeep.cpp). Each job runs only when it is due, and throws when the disk refuses.

  bool HasVerifyDamagedResource() const { return mHasVerifyDamagedResource; }
  bool HasCleanUpResource() const { return mHasCleanUpResource; }
  // Deletes the listed files whose length is wrong; true when there was one.
  Task<bool> VerifyDamagedResources();
  // Deletes outdated versions of the catalogs' bundles.
  Task<> CleanUpResources();

  // Loading (addressable_pseudo_loading.cpp).

  // A load that gives an asset holds a reference on its bundle, and on all that this depends on, until `Release`.
  // One that gives null or throws holds none.
  Task<std::shared_ptr<Asset>> LoadAssetAsync(std::string address);
  // Loads and holds the address's bundle, and gives its name; empty when no catalog has the address. Throws
  // ValueError when the catalogs lack a bundle that it needs.
  Task<std::string> LoadAssetBundleByAddressAsync(std::string address);
  // One more reference, or one less. False when no catalog has the address.
  bool Retain(const std::string& address);
  bool Release(const std::string& address);
  void ReleaseAll();
  int ReferenceCount(const std::string& bundle) const;

  // An asset that ships with the game, at once; this is what stands behind `Resources`. Its bundles stay open.
  std::shared_ptr<Asset> FindAsset(std::string_view kind, std::string_view name) override;

 private:
  friend class BundleDownload;
  class BusyScope;

  struct BundleRef {
    std::string name;
    CatalogType type;
    // Within its catalog, which it keeps: a closure is walked at every load and release, and copies of each manifest
    // of it would cost more than the walk.
    std::shared_ptr<const Types::AddressManifest> manifest;
  };
  // A file that is listed but gone costs nothing by a size, since a load fetches it; a download fetches it anyway.
  enum class LostFiles { Ignore, Count };

  static constexpr std::array kCatalogTypes{CatalogType::External, CatalogType::BuiltIn};

  const Catalog& catalog(CatalogType type) const { return m_Catalog[static_cast<int>(type)]; }
  Catalog& catalog(CatalogType type) { return m_Catalog[static_cast<int>(type)]; }
  // Null unless it is a catalog whose every name is fit to become a path.
  static Catalog DecodeCatalog(ByteSpan file);
  static Catalog ReadCatalog(const std::filesystem::path& file);
  // What a start reads of the catalogs; kept out of this header with its <future>.
  struct CatalogsRead;
  struct CatalogsAhead;
  static CatalogsRead ReadCatalogs(const std::filesystem::path& saved, const std::filesystem::path& builtIn);
  void LoadCatalogs();
  // The digest is the built-in catalog's.
  void CheckAppUpdate(const std::string& digest);
  void ReadMarkers();

  bool NeedsNoDownload() const;
  bool MayAskServer() const;
  Task<> InstallCatalog(std::string file, std::string digest);

  std::vector<BundleRef> MissingBundles(const Labels& labels, LostFiles lostFiles) const;
  bool CoversFirstDownload(const Labels& labels) const;

  const std::string* BundleOfAddress(const std::string& address) const;
  std::optional<BundleRef> FindBundle(const std::string& name, std::span<const CatalogType> types) const;
  // The bundle and all that it depends on, each once. Names that the catalogs lack go to `unknown`.
  std::vector<BundleRef> Closure(const std::string& bundle, std::span<const CatalogType> types = kCatalogTypes,
                                 std::string* unknown = nullptr) const;
  void IncABRefCounters(std::span<const BundleRef> bundles);
  void DecABRefCounters(std::span<const BundleRef> bundles);
  class HeldBundles;
  Task<> LoadBundles(std::vector<BundleRef> bundles);
  std::shared_ptr<AssetBundleInfo> loadAssetBundle(const BundleRef& bundle);
  std::shared_ptr<AssetBundleInfo> OpenBuiltIn(const std::string& address);

  State m_State = State::NotStarted;
  // Null unless they are being read ahead.
  std::shared_ptr<CatalogsAhead> mCatalogsAhead;
  bool mUsesBakedTree = false;
  std::array<Catalog, 2> m_Catalog;
  // The downloaded catalog that the last fetch replaced.
  Catalog m_PrevExternalCatalog;
  bool mCatalogConfirmed = false;
  bool mHasUpdatableCatalog = false;
  bool mHasVerifyDamagedResource = false;
  bool mHasCleanUpResource = false;
  int ServerResourceVersion = AssetFiles::MIN_SERVER_RESOURCE_VERSION;

  Labels m_FirstDownloadLabel;
  // By label-set key.
  std::map<std::string, int64_t> m_CacheDownloadSize;
  // Of one request for a bundle. It only ever grows.
  int timeoutSecond = 30;
  int downloadingCount = 0;

  BundleSet mOpenBundles;
  std::map<std::string, std::shared_ptr<AssetBundleInfo>> m_CacheData;
  std::map<std::string, int> mABRefCounter;
  // The bundles that built-in resources hold a reference on.
  std::set<std::string> mResourceBundles;
  // Counts the calls of ReleaseAll, which voids the references of the loads under way.
  int mGeneration = 0;
};

// Puts the system in a state, and makes it idle again however the work ends.
class AddressablePseudo::BusyScope {
 public:
  BusyScope(AddressablePseudo& assets, State state) : mAssets(assets) { assets.m_State = state; }
  ~BusyScope() { mAssets.m_State = State::Idle; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  AddressablePseudo& mAssets;
};

}  // namespace jorvel
