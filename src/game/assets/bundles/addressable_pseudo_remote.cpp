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

// Decoded and then saved on workers: a catalog is large, and a slow disk slower still. Saved only once it is in use,
// so that a fetch stopped on the way leaves on the disk the catalog that the game uses, and no digest that would pass
// an older catalog for the server's.
Task<> AddressablePseudo::InstallCatalog(std::string file, std::string digest) {
  const auto text = std::make_shared<const std::string>(std::move(file));
  const Catalog fetched = co_await RunOnWorker([text] { return DecodeCatalog(AsBytes(*text)); });
  if (!fetched) {
    Log::Warning("The content server's catalog is damaged or unsafe");
    co_return;
  }
  m_PrevExternalCatalog = std::exchange(catalog(CatalogType::External), fetched);
  mCatalogConfirmed = true;
  ClearDownloadSize();
  const int version = AssetGameLinks::ResourceVersion().value_or(ServerResourceVersion);
  if (std::exchange(ServerResourceVersion, version) != version) AssetGameLinks::RequestCityVerification();

  // In the serial lane, so that two saves of the catalog never cross.
  const std::string unsaved = co_await RunOnWorker(
      [text, digest = std::move(digest), catalogFile = DataPath(SAVED_CATALOG_DATA_PATH),
       digestFile = DataPath(SAVED_CATALOG_HASH_PATH)] {
        try {
          // In this order an old catalog never lies beside the new digest.
          AssetStore::Write(catalogFile, AsBytes(*text));
          AssetStore::Write(digestFile, AsBytes(digest));
        } catch (const std::system_error& error) {
          return std::string(error.what());
        }
        return std::string();
      },
      Lane::Serial);
  if (!unsaved.empty()) Log::Warning("The catalog could not be saved: {}", unsaved);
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
