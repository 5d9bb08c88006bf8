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
// bundle makes as it opens are read there too, out of the frame.
Completion<std::shared_ptr<Bundle>> OpenOnWorker(const fs::path& file, const Types::AddressManifest& manifest) {
  return RunOnWorker([file, manifest] {
    if (AssetStore::FileLength(file) != manifest.FileSize) return std::shared_ptr<Bundle>();
    const std::shared_ptr<Bundle> bundle = OpenBundleFile(file, manifest);
    if (bundle) bundle->ReadAhead(manifest.SpriteAtlasName);
    return bundle;
  });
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
  co_await Fetch(file);
  const std::shared_ptr<Bundle> bundle = co_await OpenOnWorker(file, mManifest);
  if (!bundle) {
    fs::remove(file);
    throw std::runtime_error("what came is damaged");
  }
  try {
    AssetStore::AppendDownloadedList({{mName, Hash()}});
  } catch (const std::system_error& error) {
    // The file is whole and checked; unlisted, it is only fetched again some later day.
    Log::Warning("The bundle '{}' is not on the downloaded list: {}", mName, error.what());
  }
  if (mSource == CatalogType::External) AssetStore::MarkUpkeepDue();
  mOnWrite();
  co_return bundle;
}

Task<> AssetBundleInfo::Fetch(fs::path file) {
  if (mSource == CatalogType::BuiltIn) {
    const fs::path packaged = AssetStore::BakedFile(mSource, AssetFiles::BundleFileName(mName, Hash()));
    co_await RunOnWorker([file, packaged] { AssetStore::Write(file, ReadFile(packaged).value_or(Bytes())); });
    co_return;
  }
  HttpResponse response =
      co_await Http::Fetch({.url = mUrl, .maxResponseSize = static_cast<size_t>(mManifest.FileSize)});
  if (!response.IsSuccess()) throw std::runtime_error(fmt::format("status {} {}", response.status, response.error));
  co_await RunOnWorker([file, body = std::move(response.body)] { AssetStore::Write(file, body); });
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
