#include "game/assets/bundles/asset_bundle_info.h"

#include "engine/async/wait.h"
#include "engine/async/workers.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/http/http.h"
#include "game/assets/bundles/asset_store.h"
#include "game/assets/catalog/baked_content.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

// Null unless the file is the one that the manifest describes. The check reads all of it, and the atlases that the
// bundle makes as it opens are read there too. For a worker.
std::shared_ptr<Bundle> OpenChecked(const fs::path& file, const Types::AddressManifest& manifest) {
  if (AssetStore::FileLength(file) != manifest.FileSize) return nullptr;
  const std::shared_ptr<Bundle> bundle = OpenBundleFile(file, manifest);
  if (bundle) bundle->ReadAhead(manifest.SpriteAtlasName);
  return bundle;
}

Completion<std::shared_ptr<Bundle>> OpenOnWorker(const fs::path& file, const Types::AddressManifest& manifest) {
  return RunOnWorker([file, manifest] { return OpenChecked(file, manifest); });
}

}  // namespace

AssetBundleInfo::AssetBundleInfo(std::string name, Types::AddressManifest manifest, BundleSet& openBundles)
    : mName(std::move(name)), mManifest(std::move(manifest)), mOpenBundles(openBundles) {}

void AssetBundleInfo::LoadFromPackage() { Detach(loadAssetBundleAsync(shared_from_this()), nullptr); }

void AssetBundleInfo::LoadFromServer(std::string url, Callback<> onWrite) {
  mSource = CatalogType::External;
  mUrl = std::move(url);
  mOnWrite = std::move(onWrite);
  Detach(loadAssetBundleAsync(shared_from_this()), nullptr);
}

void AssetBundleInfo::OpenInPlace(const fs::path& file) { Finish(OpenBundleFile(file, mManifest)); }

Task<> AssetBundleInfo::loadAssetBundleAsync([[maybe_unused]] std::shared_ptr<AssetBundleInfo> self) {
  std::shared_ptr<Bundle> bundle;
  try {
    bundle = co_await OpenOrFetch();
  } catch (const Cancelled&) {
    // The game closes: nothing waits for the bundle any more.
    if (Engine::Current().shuttingDown()) co_return;
    Log::Warning("The bundle '{}' could not be fetched: its fetch was cancelled", mName);
  } catch (const std::exception& error) {
    Log::Warning("The bundle '{}' could not be fetched: {}", mName, error.what());
  }
  if (!bundle && m_Loading && mSource == CatalogType::BuiltIn) {
    // A full disk must not keep the game from what it ships with.
    bundle =
        co_await OpenOnWorker(AssetStore::BakedFile(mSource, AssetFiles::BundleFileName(mName, Hash())), mManifest);
  }
  if (m_Loading) Finish(std::move(bundle));
}

Task<std::shared_ptr<Bundle>> AssetBundleInfo::OpenOrFetch() {
  const fs::path file = AssetStore::SavedBundle(mSource, mName, Hash());
  if (AssetStore::Exists(file)) {
    if (const std::shared_ptr<Bundle> bundle = co_await OpenOnWorker(file, mManifest)) co_return bundle;
    Log::Warning("The file of the bundle '{}' is damaged, and is fetched again", mName);
    fs::remove(file);
  }
  const std::shared_ptr<Bundle> bundle = co_await SaveFetched(file, co_await Fetch());
  if (!bundle) throw std::runtime_error("what came is damaged");
  if (mSource == CatalogType::External) AssetStore::MarkUpkeepDue();
  mOnWrite();
  co_return bundle;
}

Task<Bytes> AssetBundleInfo::Fetch() {
  if (mSource == CatalogType::BuiltIn) {
    const fs::path packaged = AssetStore::BakedFile(mSource, AssetFiles::BundleFileName(mName, Hash()));
    co_return co_await RunOnWorker([packaged] { return ReadFile(packaged).value_or(Bytes()); });
  }
  HttpResponse response =
      co_await Http::Fetch({.url = mUrl, .maxResponseSize = static_cast<size_t>(mManifest.FileSize)});
  if (!response.IsSuccess()) throw std::runtime_error(fmt::format("status {} {}", response.status, response.error));
  co_return std::move(response.body);
}

// The file is written, checked and listed in one job, which runs to its end however the load ends meanwhile: the disk
// then never holds a checked file that the list does not name, which the download would fetch again.
Completion<std::shared_ptr<Bundle>> AssetBundleInfo::SaveFetched(const fs::path& file, Bytes body) const {
  return RunOnWorker(
      [file, body = std::move(body), manifest = mManifest, name = mName, listFile = AssetStore::DownloadedListFile()] {
        AssetStore::Write(file, body);
        const std::shared_ptr<Bundle> bundle = OpenChecked(file, manifest);
        if (!bundle) {
          std::error_code ignored;
          fs::remove(file, ignored);
          return bundle;
        }
        try {
          AssetStore::AppendDownloadedList({{name, manifest.Hash}}, listFile);
        } catch (const std::system_error& error) {
          // The file is whole and checked; unlisted, it is only fetched again some later day.
          Log::Warning("The bundle '{}' is not on the downloaded list: {}", name, error.what());
        }
        return bundle;
      });
}

void AssetBundleInfo::Finish(std::shared_ptr<Bundle> bundle) {
  m_Loading = false;
  m_Data = std::move(bundle);
  if (m_Data) mOpenBundles.Add(m_Data);
}

void AssetBundleInfo::RegistIncludeSpriteAtlas() {
  for (const std::string& address : mManifest.SpriteAtlasName) LoadAddress(address);
}

Task<std::shared_ptr<Asset>> AssetBundleInfo::LoadAssetAsync(std::string address) {
  co_await WaitWhile([this] { return m_Loading; });
  co_await NextFrame();
  co_return LoadAddress(address);
}

std::shared_ptr<Asset> AssetBundleInfo::LoadAddress(const std::string& address, std::string_view kind) {
  const BundleEntry* entry = m_Data ? m_Data->FindAddress(address) : nullptr;
  if (!entry || (!kind.empty() && entry->kind != kind)) return nullptr;
  try {
    return m_Data->Load(*entry, mOpenBundles);
  } catch (const ValueError& error) {
    Log::Warning("The asset '{}' in the bundle '{}' is unusable: {}", address, mName, error.what());
    return nullptr;
  }
}

void AssetBundleInfo::Dispose() {
  m_Loading = false;
  if (m_Data) std::exchange(m_Data, nullptr)->Unload();
}

}  // namespace jorvel
