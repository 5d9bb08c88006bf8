// Keeping the downloaded catalog current.

#include <cctype>

#include "engine/async/workers.h"
#include "engine/base/log.h"
#include "engine/http/http.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/bundles/asset_store.h"
#include "game/assets/bundles/game_links.h"
#include "game/core/text/text_extensions.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

using namespace AssetFiles;
using AssetStore::DataPath;

// Nothing when the request fails; an error page is no answer.
Task<std::optional<std::string>> FetchFile(std::string folder, std::string_view name) {
  const HttpResponse response = co_await Http::Fetch({.url = fmt::format("{}/{}", folder, name)});
  if (response.IsSuccess()) co_return std::string(response.text());
  Log::Warning("The content server's {} did not come: status {} {}", name, response.status, response.error);
  co_return std::nullopt;
}

// An MD5 in hexadecimal, as the baker writes it.
constexpr size_t kDigestLength = 32;

// None when it did not come, or when what came is no digest: a garbled answer must not pass for a new catalog.
Task<std::optional<std::string>> FetchDigest(std::string folder) {
  const std::optional<std::string> text = co_await FetchFile(std::move(folder), CATALOG_HASH_FILENAME);
  if (!text) co_return std::nullopt;
  const std::string_view digest = WithoutByteOrderMark(*text);
  if (digest.size() != kDigestLength ||
      !std::ranges::all_of(digest, [](unsigned char c) { return std::isxdigit(c); })) {
    Log::Warning("The content server's {} is no digest", CATALOG_HASH_FILENAME);
    co_return std::nullopt;
  }
  co_return std::string(digest);
}

std::optional<std::string> SavedDigest() { return AssetStore::ReadText(DataPath(SAVED_CATALOG_HASH_PATH)); }

}  // namespace

std::string AddressablePseudo::GetDomainURL() const {
  const std::optional<int> version = AssetGameLinks::ResourceVersion();
  return version ? Settings::Current().ContentBase() + ResourceVersionDir(*version) : "";
}

bool AddressablePseudo::NeedsNoDownload() const {
  const Catalog& builtIn = catalog(CatalogType::BuiltIn);
  return mUsesBakedTree || (builtIn && builtIn->IsBuiltInOnly);
}

bool AddressablePseudo::HasCurrentCatalog() const { return NeedsNoDownload() || mCatalogConfirmed; }

bool AddressablePseudo::MayAskServer() const {
  return AssetGameLinks::ResourceVersion() && catalog(CatalogType::BuiltIn) && !NeedsNoDownload() &&
         !AssetGameLinks::IsOffline();
}

Task<> AddressablePseudo::LoadRemoteCatalog(bool checkInit) {
  if (checkInit) co_await Init();
  if (!MayAskServer()) co_return;
  const BusyScope busy(*this, State::LoadRemoteCatalog);
  const std::string folder = GetDomainURL();

  const std::optional<std::string> digest = co_await FetchDigest(folder);
  if (digest) {
    mCatalogConfirmed = HasExternalCatalog() && SavedDigest() == *digest;
    if (mCatalogConfirmed) co_return;
  }
  if (const std::optional<std::string> file = co_await FetchFile(folder, CATALOG_DATA_FILENAME)) {
    co_await InstallCatalog(*file, digest.value_or(SavedDigest().value_or("")));
  }
}

// Decoded and saved on a worker: a catalog is large, and a slow disk slower still.
Task<> AddressablePseudo::InstallCatalog(std::string file, std::string digest) {
  struct Installed {
    Catalog fetched;
    std::string unsaved;
  };
  const Installed installed = co_await RunOnWorker([file = std::move(file), digest = std::move(digest),
                                                    catalogFile = DataPath(SAVED_CATALOG_DATA_PATH),
                                                    digestFile = DataPath(SAVED_CATALOG_HASH_PATH)] {
    Installed installed{.fetched = DecodeCatalog(AsBytes(file))};
    if (!installed.fetched) return installed;
    try {
      // In this order an old catalog never lies beside the new digest.
      AssetStore::Write(catalogFile, AsBytes(file));
      AssetStore::Write(digestFile, AsBytes(digest));
    } catch (const std::system_error& error) {
      installed.unsaved = error.what();
    }
    return installed;
  });
  if (!installed.fetched) {
    Log::Warning("The content server's catalog is damaged or unsafe");
    co_return;
  }
  if (!installed.unsaved.empty()) Log::Warning("The catalog could not be saved: {}", installed.unsaved);

  m_PrevExternalCatalog = std::exchange(catalog(CatalogType::External), installed.fetched);
  mCatalogConfirmed = true;
  ClearDownloadSize();
  const int version = AssetGameLinks::ResourceVersion().value_or(ServerResourceVersion);
  if (std::exchange(ServerResourceVersion, version) != version) AssetGameLinks::RequestCityVerification();
}

Task<bool> AddressablePseudo::EqualsRemoteCatalog() {
  co_await Init();
  if (!MayAskServer()) co_return !mHasUpdatableCatalog;
  const BusyScope busy(*this, State::LoadRemoteCatalog);

  const std::optional<std::string> saved = SavedDigest();
  if (!saved) mHasUpdatableCatalog = true;
  if (const std::optional<std::string> digest = co_await FetchDigest(GetDomainURL())) {
    mCatalogConfirmed = HasExternalCatalog() && saved == *digest;
    if (!mCatalogConfirmed && saved && !IsNullOrWhitespace(*saved)) mHasUpdatableCatalog = true;
  }
  if (mHasUpdatableCatalog) ClearDownloadSize();
  co_return !mHasUpdatableCatalog;
}

}  // namespace jorvel
