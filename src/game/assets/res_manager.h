// The one door through which the game loads assets, by key or by address. It caches each asset under a priority, and
// the game flow drops whole priorities when it leaves a state. Whoever holds an asset keeps it alive regardless.
//
//   const auto prefab = co_await ResManager::Instance().Load<Prefab>(AddressableKeyEnum::RewardItem);
//   if (prefab) ResManager::InstantiateGameObject(prefab, mList);
//
//   ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
//       AddressableKeyEnum::HudAtlas, Bind(this, [this](std::shared_ptr<SpriteAtlas> atlas) { ... }),
//       CachePriority::Permanent);
#pragma once

#include <map>

#include "engine/async/completion.h"
#include "engine/prefab/prefab.h"
#include "game/assets/asset_address.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/assets/load_handle.h"
#include "game/core/lifetime/singleton_component.h"

namespace jorvel {

// A higher one lives longer.
enum class CachePriority : int32_t {
  None,  // Not cached.
  PuzzleStage,
  City,
  Scene,  // Every game state drops this and all below when it is left.
  Se,
  Tips,
  Wording,  // This and all below go when the remote master data is loaded.
  Manual,   // Removed address by address.
  Permanent,
  Length,
};

class ResManager : public SingletonComponent<ResManager> {
 public:
  using CachePriority = jorvel::CachePriority;

  static constexpr std::string_view ResourcesName = "Res/";
  static constexpr std::string_view cacheUnionMark = "@";

  bool IsReady() const { return mIsReady; }
  Task<> Initialize();

  // Calls back exactly once, with null when the load fails. A cached asset comes inside this call, and only then is the
  // result true; any other comes on a later frame. An address that no catalog has fails at once.
  // Throws std::bad_cast when the cache holds an asset of another kind under that address.
  template <std::derived_from<Asset> T>
  bool AddressableLoadAsset(const AssetAddress& address, Callback<std::shared_ptr<T>> finished = {},
                            CachePriority priority = CachePriority::Scene) {
    return Request(address.text,
                   {priority, [](const Asset& asset) { return dynamic_cast<const T*>(&asset) != nullptr; },
                    [finished](std::shared_ptr<Asset> asset) { finished(std::static_pointer_cast<T>(asset)); }});
  }

  // The same, for `co_await`. The load goes on whether or not it is awaited.
  template <std::derived_from<Asset> T>
  Completion<std::shared_ptr<T>> Load(const AssetAddress& address, CachePriority priority = CachePriority::Scene) {
    const Completion<std::shared_ptr<T>> loaded;
    AddressableLoadAsset<T>(address, loaded, priority);
    return loaded;
  }

  // Never loads. Null unless a T is cached under the address.
  template <std::derived_from<Asset> T>
  std::shared_ptr<T> GetAddressableCacheAsset(const AssetAddress& address) const {
    return std::dynamic_pointer_cast<T>(Cached(address.text));
  }

  // What `AddressableLoadAsset` would deliver inside the call, with no callback made: the cached T, registered under
  // the priority as a load would register it, or null when it would have to load. Throws std::bad_cast as that does.
  template <std::derived_from<Asset> T>
  std::shared_ptr<T> TakeCached(const std::string& address, CachePriority priority = CachePriority::Scene) {
    std::shared_ptr<Asset> cached = TakeCachedAsset(address, priority);
    if (cached && dynamic_cast<const T*>(cached.get()) == nullptr) throw std::bad_cast();
    return std::static_pointer_cast<T>(std::move(cached));
  }

  // None of these three touches what is Permanent. "LessThan" includes the priority itself.
  void RemoveAddressableCache(const AssetAddress& address);
  void RemoveAddressableCaches(CachePriority priority);
  void RemoveAddressableCachesLessThan(CachePriority priority);
  void UnloadAndReleseAll();

  // The bytes still to download for these labels and the empty one.
  void GetDownloadSizeAsync(std::vector<std::string> labels, Callback<int64_t> finished);

  // An asset that ships with the game, by its name, at once. Null when there is none. Throws std::invalid_argument
  // for a name without a folder.
  template <std::derived_from<Asset> T>
  std::shared_ptr<T> LoadAsset(std::string_view filePath, bool useCache = true) {
    return std::dynamic_pointer_cast<T>(LoadResource(T::kKind, filePath, useCache));
  }

  // The same on the next frame, unless it is cached.
  template <std::derived_from<Asset> T>
  std::shared_ptr<LoadHandle<T>> LoadAssetAsync(std::string_view filePath, bool useCache = true) {
    const auto handle = std::make_shared<LoadHandle<T>>();
    RequestResource(T::kKind, filePath, useCache,
                    [handle](std::shared_ptr<Asset> asset) { handle->SetAsset(std::dynamic_pointer_cast<T>(asset)); });
    return handle;
  }

  // A new instance of a prefab, or a copy of a live object. Throws when there is nothing to copy.
  static Ref<SceneObject> InstantiateGameObject(const std::shared_ptr<const Prefab>& original,
                                                Ref<Transform> parent = nullptr, bool worldPositionStays = false);
  static Ref<SceneObject> InstantiateGameObject(const SceneObject& original, Ref<Transform> parent = nullptr,
                                                bool worldPositionStays = false);

 private:
  using AssetCallback = Callback<std::shared_ptr<Asset>>;

  struct Waiter {
    CachePriority priority;
    bool (*accepts)(const Asset&);
    AssetCallback finished;
  };
  // In the order in which they asked.
  using Waiters = std::vector<Waiter>;

  // Each holds one reference on the asset's bundles.
  struct CacheEntry {
    std::shared_ptr<Asset> asset;
    CachePriority priority;
  };

  void LateAwake() override;
  std::shared_ptr<Asset> TakeCachedAsset(const std::string& address, CachePriority priority);
  void OnDestroy() override;

  bool Request(const std::string& address, Waiter waiter);
  Task<> RunLoad(std::string address, std::shared_ptr<Waiters> waiters);
  void Deliver(const std::string& address, const std::shared_ptr<Asset>& asset, const Waiters& waiters);
  // Whether the entry is new.
  bool RegisterCache(const std::string& address, CachePriority priority, const std::shared_ptr<Asset>& asset);
  std::shared_ptr<Asset> Cached(const std::string& address) const;
  void DropPriorities(CachePriority lowest, CachePriority highest);

  static std::string getCacheName(std::string_view filePath);
  std::shared_ptr<Asset> LoadResource(std::string_view kind, std::string_view filePath, bool useCache);
  void RequestResource(std::string_view kind, std::string_view filePath, bool useCache, AssetCallback finished);
  Task<> loadAssetCoroutine(std::string_view kind, std::string filePath, bool useCache, AssetCallback finished);

  bool mIsReady = false;
  std::map<std::string, CacheEntry> keepObjects;
  std::map<std::string, std::shared_ptr<Waiters>> loadingProcesses;
  // The built-in resources, by cache name.
  std::map<std::string, std::shared_ptr<Asset>> objectCache;
};

}  // namespace jorvel
