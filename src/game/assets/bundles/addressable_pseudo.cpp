/*
 * Starts the asset system: it reads the downloaded and the built-in catalog, clears away what an
 * older package left, reads the upkeep markers and then turns to the server's catalog. The
 * catalogs may be read on a worker beforehand, but their results enter the shared members only in
 * `LoadCatalogs`, on the caller's side. `m_State` makes start-up happen once, and `UseBakedTree`
 * goes round all of it by setting the state to idle itself.
 */
#include "game/assets/bundles/addressable_pseudo.h"

#include <future>

#include "engine/async/wait.h"
#include "engine/async/workers.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/prefab/resources.h"
#include "game/assets/bundles/asset_store.h"
#include "game/assets/bundles/game_links.h"
#include "game/core/extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/core/util/util.h"

namespace jorvel {
namespace {

using namespace AssetFiles;
using AssetStore::DataPath;

constexpr int64_t kSecondsPerDay = 86400;

// Names and hashes end up in file paths, so `DecodeCatalog` turns down the whole catalog for a
// single bad entry. A size of 0 passes, -1 does not.
bool IsSound(const std::pair<std::string, Types::AddressManifest>& bundle) {
  const auto& [name, manifest] = bundle;
  return IsSafeBundleName(name) && IsBundleHash(manifest.Hash) && manifest.FileSize >= 0 &&
         manifest.FileSize <= static_cast<int64_t>(kDefaultMaxFileSize);
}

// The saved catalog is read only beside its digest. Empty when it is not there.
std::filesystem::path SavedCatalogFile() {
  const std::filesystem::path saved = DataPath(SAVED_CATALOG_DATA_PATH);
  const bool hasSaved = AssetStore::Exists(saved) && AssetStore::Exists(DataPath(SAVED_CATALOG_HASH_PATH));
  return hasSaved ? saved : std::filesystem::path();
}

std::filesystem::path BuiltInCatalogFile() {
  return AssetStore::BakedFile(CatalogType::BuiltIn, CATALOG_DATA_FILENAME);
}

// The copies of the old package's bundles, and their lines.
void DropPackageCopies(const Types::AddressCatalog& builtIn) {
  if (!AssetStore::Exists(DataPath(DOWNLOADED_LIST_PATH))) return;
  AssetStore::ChangeDownloadedList([&](DownloadedList& list) {
    std::erase_if(list, [&](const auto& line) { return builtIn.Manifest.contains(line.first); });
    return true;
  });

  // The files go after their lines. If a removal throws, the digest stays unwritten, and the next
  // start comes through here again and removes the rest.
  const std::filesystem::path folder = DataPath(SavedBundleDir(CatalogType::BuiltIn));
  if (!AssetStore::Exists(folder)) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_directory()) std::filesystem::remove(entry);
  }
}

}  // namespace

// From here on `Resources` may call `FindAsset`, even before `Init`, which is why `OpenBuiltIn`
// can read its catalog by itself.
AddressablePseudo::AddressablePseudo() { Resources::Get().SetFallback(this); }

Task<> AddressablePseudo::Init() {
  if (m_State != State::NotStarted) {
    // Only a start-up under way is waited for; in any later state the call returns at once. A
    // first call that was cancelled also leaves the state idle, so nobody starts over.
    co_await WaitWhile([this] { return m_State == State::Initializing; });
    co_return;
  }
  const BusyScope busy(*this, State::Initializing);
  LoadCatalogs();
  ReadMarkers();
  co_await LoadRemoteCatalog(false);
}

void AddressablePseudo::UseBakedTree() {
  mUsesBakedTree = true;
  for (const CatalogType type : kCatalogTypes) {
    catalog(type) = ReadCatalog(AssetStore::BakedFile(type, CATALOG_DATA_FILENAME));
  }
  // The cached sizes were worked out from the catalogs just replaced.
  ClearDownloadSize();
  m_State = State::Idle;
}

AddressablePseudo::Catalog AddressablePseudo::DecodeCatalog(ByteSpan file) {
  const Catalog decoded = Types::AddressCatalog::Read(file);
  return decoded && std::ranges::all_of(decoded->Manifest, IsSound) ? decoded : nullptr;
}

AddressablePseudo::Catalog AddressablePseudo::ReadCatalog(const std::filesystem::path& file) {
  const Catalog read = DecodeCatalog(ReadFile(file).value_or(Bytes()));
  if (!read) Log::Warning("The catalog {} is missing or damaged", file.string());
  return read;
}

// Owns all that it carries and refers to nothing in the system, so a worker can fill it. The
// digest stays empty when the built-in catalog could not be decoded.
struct AddressablePseudo::CatalogsRead {
  std::filesystem::path saved;
  Catalog external;
  Catalog builtIn;
  std::string builtInDigest;
};

struct AddressablePseudo::CatalogsAhead {
  std::future<CatalogsRead> read;
};

// May run on a worker.
AddressablePseudo::CatalogsRead AddressablePseudo::ReadCatalogs(const std::filesystem::path& saved,
                                                                const std::filesystem::path& builtIn) {
  CatalogsRead read{.saved = saved};
  if (!saved.empty()) read.external = DecodeCatalog(ReadFile(saved).value_or(Bytes()));
  const Bytes file = ReadFile(builtIn).value_or(Bytes());
  read.builtIn = DecodeCatalog(file);
  // Hashes the same bytes that were decoded, so digest and catalog cannot come from two states of
  // the file.
  if (read.builtIn) read.builtInDigest = Util::GenerateHash(file);
  return read;
}

void AddressablePseudo::ReadCatalogsAhead() {
  if (mCatalogsAhead || m_State != State::NotStarted) return;
  // The paths are worked out here, on the calling thread; only reading and decoding are left to
  // the worker. A packaged task cannot be copied, so the lambda shares it through a pointer.
  auto job = std::make_shared<std::packaged_task<CatalogsRead()>>(
      [saved = SavedCatalogFile(), builtIn = BuiltInCatalogFile()] { return ReadCatalogs(saved, builtIn); });
  mCatalogsAhead = std::make_shared<CatalogsAhead>(CatalogsAhead{job->get_future()});
  RunOnWorker([job] { (*job)(); });
}

void AddressablePseudo::LoadCatalogs() {
  // Blocks until the worker is done, and rethrows what the job threw. The exchange clears the
  // member because a future gives its result only once.
  const CatalogsRead read = mCatalogsAhead ? std::exchange(mCatalogsAhead, nullptr)->read.get()
                                           : ReadCatalogs(SavedCatalogFile(), BuiltInCatalogFile());
  if (!read.saved.empty() && !read.external) Log::Warning("The catalog {} is missing or damaged", read.saved.string());
  if (!read.builtIn) Log::Warning("The catalog {} is missing or damaged", BuiltInCatalogFile().string());
  catalog(CatalogType::External) = read.external;
  // A load of an asset that ships with the game reads this catalog itself if it comes first.
  if (!catalog(CatalogType::BuiltIn)) catalog(CatalogType::BuiltIn) = read.builtIn;
  // With no digest to compare, an update cannot be told from a damaged file, so the old files
  // stay.
  if (!read.builtIn) return;
  try {
    CheckAppUpdate(read.builtInDigest);
  } catch (const std::system_error& error) {
    // The digest is written last, so the next start tries again.
    Log::Warning("The files of the last version could not be cleared away: {}", error.what());
  }
}

void AddressablePseudo::CheckAppUpdate(const std::string& digest) {
  // A missing digest file differs from every digest, so the first start counts as an update too.
  if (AssetStore::ReadText(DataPath(SAVED_LOCAL_HASH_PATH)) == digest) return;
  AssetGameLinks::ForgetDownloadOnNextLoad();
  DropPackageCopies(*catalog(CatalogType::BuiltIn));
  AssetStore::Write(DataPath(SAVED_LOCAL_HASH_PATH), AsBytes(digest));
}

void AddressablePseudo::ReadMarkers() {
  mHasVerifyDamagedResource = AssetStore::Exists(DataPath(RESOURCE_VERIFIED_PATH));
  if (const std::optional<std::string> marker = AssetStore::ReadText(DataPath(RESOURCE_CLEANUP_PATH))) {
    // Only the first line counts: "1700000000\r\nx" is cut to "1700000000". Text that is no number
    // gives 0, a time so long ago that the clean-up is due. Without a marker the flag keeps its
    // value.
    const int64_t created = TryParse<int64_t>(marker->substr(0, marker->find_first_of("\r\n"))).value_or(0);
    // The interval is 30 * 86400 = 2592000 seconds. A marker of 1700000000 is not yet due at
    // 1702592000, but is one second later.
    mHasCleanUpResource = created < DateTimeUtil::NowSeconds() - MIN_CLEANUP_INTERVAL_DAYS * kSecondsPerDay;
  }
}

void AddressablePseudo::SetupLocalHashifNeeds() {
  const std::filesystem::path file = DataPath(SAVED_LOCAL_HASH_PATH);
  if (AssetStore::Exists(file)) return;
  try {
    // Must hash the same file in the same way as `ReadCatalogs`, or the next start would find a
    // difference and drop the package copies.
    if (const auto builtIn = ReadFile(BuiltInCatalogFile()))
      AssetStore::Write(file, AsBytes(Util::GenerateHash(*builtIn)));
  } catch (const std::system_error& error) {
    Log::Warning("The catalog's digest could not be written: {}", error.what());
  }
}

void AddressablePseudo::SetFirstDownloadLabels(Labels labels) {
  m_FirstDownloadLabel = std::move(labels);
  AddIfNeed(m_FirstDownloadLabel, std::string());
}

}  // namespace jorvel
