// One bundle in use. It finds its file in the data folder, fetches it when it is missing or damaged, and then serves
// the bundle's assets. The file stays enciphered, and open until `Dispose`.
#pragma once

#include <filesystem>

#include "engine/async/completion.h"
#include "engine/async/task.h"
#include "engine/bundle/bundle.h"
#include "game/assets/catalog/address_catalog.h"

namespace jorvel {

class AssetBundleInfo : public std::enable_shared_from_this<AssetBundleInfo> {
 public:
  // The bundle joins `openBundles`, and its assets find there what they need.
  AssetBundleInfo(std::string name, Types::AddressManifest manifest, BundleSet& openBundles);

  // One of these two starts the load, and returns. A fetched file is added to the downloaded list.
  void LoadFromPackage();
  void LoadFromServer(std::string url, Callback<> onWrite);
  // Opens this file at once instead, also while a load is under way.
  void OpenInPlace(const std::filesystem::path& file);

  const std::string& Hash() const { return mManifest.Hash; }
  // The load has ended, with or without a bundle.
  bool IsLoaded() const { return !m_Loading; }
  bool IsOpen() const { return m_Data != nullptr; }

  // Makes the atlases that the manifest names, ahead of their use. The bundle keeps each asset that it has made.
  void RegistIncludeSpriteAtlas();
  // Always on a later frame. Null when there is no bundle, no such asset, or it is malformed.
  Task<std::shared_ptr<Asset>> LoadAssetAsync(std::string address);
  // The same at once. With a kind, an asset of any other is null too.
  std::shared_ptr<Asset> LoadAddress(const std::string& address, std::string_view kind = {});

  // Assets that were handed out stay usable. A load under way ends without a bundle.
  void Dispose();

 private:
  // `self` keeps the record alive to the load's end.
  Task<> loadAssetBundleAsync(std::shared_ptr<AssetBundleInfo> self);
  Task<std::shared_ptr<Bundle>> OpenOrFetch();
  // The file's bytes, from the package or the server.
  Task<Bytes> Fetch();
  Completion<std::shared_ptr<Bundle>> SaveFetched(const std::filesystem::path& file, Bytes body) const;
  void Finish(std::shared_ptr<Bundle> bundle);

  std::string mName;
  Types::AddressManifest mManifest;
  BundleSet& mOpenBundles;
  CatalogType mSource = CatalogType::BuiltIn;
  std::string mUrl;
  Callback<> mOnWrite;

  bool m_Loading = true;
  std::shared_ptr<Bundle> m_Data;
};

}  // namespace jorvel
