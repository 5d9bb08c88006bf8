/*
 * Loads assets by address through the bundles and keeps them in a cache ordered by priority. A
 * request is answered from the cache inside the call, joins a load of the same address that is
 * already listed, or starts a new one. That load takes itself off the list and then delivers to
 * its waiters in order. Each cache entry owns one bundle reference, which goes back when the entry
 * is dropped. Built-in resources go another way, through a cache of their own that has no
 * priorities.
 */
#include "game/assets/res_manager.h"

#include "engine/base/log.h"
#include "engine/prefab/fields.h"
#include "engine/prefab/resources.h"
#include "engine/scene/scene.h"
#include "game/assets/bundles/addressable_pseudo.h"

namespace jorvel {
namespace {

AddressablePseudo& Bundles() { return AddressablePseudo::Instance(); }

// A key that no catalog lists, though the one that should is at hand, has no content.
void ReportMissing(const std::string& address) {
  const bool isKey = AddressableKeyHelper::ConvertFromAddress(address) != kNoKey;
  const bool isListed = Bundles().GetCatalogByAddress(address) != nullptr;
  const auto entries = AddressableKeyHelper::Entries();
  const auto ships = [&](const auto& entry) { return entry.address == address && entry.IsBuiltIn(); };
  // Without an external catalog, an unlisted key counts as missing content only if its entry ships
  // built in. Otherwise the catalog itself may not be there yet, and the general message is
  // logged.
  if (isKey && !isListed && (Bundles().HasExternalCatalog() || std::ranges::any_of(entries, ships))) {
    return Log::Warning("The content has no asset '{}'", address);
  }
  Log::Warning("The asset '{}' could not be loaded", address);
}

}  // namespace

REGISTER_COMPONENT(ResManager);

void ResManager::LateAwake() { sceneObject().MoveToScene(Scene::Persistent()); }

void ResManager::OnDestroy() {
  UnloadAndReleseAll();
  SingletonComponent::OnDestroy();
}

Task<> ResManager::Initialize() {
  mIsReady = true;
  co_return;
}

bool ResManager::Request(const std::string& address, Waiter waiter) {
  if (const std::shared_ptr<Asset> cached = Cached(address)) {
    RegisterCache(address, waiter.priority, cached);
    if (!waiter.accepts(*cached)) throw std::bad_cast();
    // The local pointer keeps the asset alive even if the callback drops its cache entry.
    waiter.finished(cached);
    return true;
  }
  if (const auto running = loadingProcesses.find(address); running != loadingProcesses.end()) {
    running->second->push_back(std::move(waiter));
    return false;
  }
  // The list must be in the map before the task starts. A load can fail at once, and RunLoad then
  // removes the entry while StartTask is still running; an entry added afterwards would stay for
  // good and collect waiters that nobody answers.
  const auto waiters = loadingProcesses[address] = std::make_shared<Waiters>(1, std::move(waiter));
  StartTask(RunLoad(address, waiters));
  return false;
}

std::shared_ptr<Asset> ResManager::TakeCachedAsset(const std::string& address, CachePriority priority) {
  std::shared_ptr<Asset> cached = Cached(address);
  if (cached) RegisterCache(address, priority, cached);
  return cached;
}

// Address and waiters are taken by value, since the task outlives the call that started it and the
// map may forget the list meanwhile.
Task<> ResManager::RunLoad(std::string address, std::shared_ptr<Waiters> waiters) {
  std::shared_ptr<Asset> asset;
  try {
    asset = co_await Bundles().LoadAssetAsync(address);
    if (!asset) ReportMissing(address);
  } catch (const Cancelled&) {
    // During shutdown the waiters get no call. A cancellation at any other time goes on with a
    // null asset, so they are still answered.
    if (Engine::Current().shuttingDown()) co_return;
  } catch (const std::exception& error) {
    Log::Warning("The asset '{}' could not be loaded: {}", address, error.what());
  }
  // After a full release, the address may belong to a newer load.
  const auto listed = loadingProcesses.find(address);
  if (listed != loadingProcesses.end() && listed->second == waiters) loadingProcesses.erase(listed);
  // The list has left the map by now, so a callback that asks for the same address again cannot
  // append to the vector being walked here.
  Deliver(address, asset, *waiters);
}

// The load's one reference goes to the cache entry that it makes, whichever waiter asks for that.
void ResManager::Deliver(const std::string& address, const std::shared_ptr<Asset>& asset, const Waiters& waiters) {
  // With two fitting waiters, City and then Scene, the first makes the entry and passes the load's
  // reference to it. The second finds the entry, only raises it to Scene, and takes no reference.
  bool holdsReference = asset != nullptr;
  for (const Waiter& waiter : waiters) {
    const bool fits = asset && waiter.accepts(*asset);
    if (asset && !fits) Log::Warning("The asset '{}' is of another kind than was asked for", address);
    if (fits && waiter.priority != CachePriority::None && RegisterCache(address, waiter.priority, asset)) {
      // An earlier waiter's callback may have removed the entry that had it.
      if (!std::exchange(holdsReference, false)) Bundles().Retain(address);
    }
    // A waiter that asked for another kind gets null here, whereas a cached asset of the wrong
    // kind makes Request throw.
    Guarded(nullptr, [&] { waiter.finished(fits ? asset : nullptr); });
  }
  // No entry took the reference, for example because each waiter asked with None. The asset itself
  // lives on for whoever kept the pointer.
  if (holdsReference) Bundles().Release(address);
}

bool ResManager::RegisterCache(const std::string& address, CachePriority priority,
                               const std::shared_ptr<Asset>& asset) {
  const auto [entry, isNew] = keepObjects.try_emplace(address, CacheEntry{asset, priority});
  // A priority only ever rises: asking with City for an entry at Scene leaves it at Scene.
  entry->second.priority = std::max(entry->second.priority, priority);
  return isNew;
}

std::shared_ptr<Asset> ResManager::Cached(const std::string& address) const {
  const auto entry = keepObjects.find(address);
  return entry == keepObjects.end() ? nullptr : entry->second.asset;
}

void ResManager::RemoveAddressableCache(const AssetAddress& address) {
  const auto entry = keepObjects.find(address.text);
  if (entry == keepObjects.end() || entry->second.priority == CachePriority::Permanent) return;
  keepObjects.erase(entry);
  Bundles().Release(address.text);
}

void ResManager::RemoveAddressableCaches(CachePriority priority) {
  if (priority < CachePriority::Permanent) DropPriorities(priority, priority);
}

void ResManager::RemoveAddressableCachesLessThan(CachePriority priority) {
  // Scene drops PuzzleStage, City and Scene and leaves Se and above. Permanent or a higher value
  // does nothing at all, rather than dropping everything below it.
  if (priority < CachePriority::Permanent) DropPriorities(CachePriority::None, priority);
}

// Permanent entries go here too. Running loads are forgotten but not stopped by this: each holds
// its own waiters, still delivers to them, and can make new cache entries afterwards.
void ResManager::UnloadAndReleseAll() {
  DropPriorities(CachePriority::None, CachePriority::Permanent);
  loadingProcesses.clear();
  objectCache.clear();
}

void ResManager::DropPriorities(CachePriority lowest, CachePriority highest) {
  std::erase_if(keepObjects, [&](const auto& item) {
    const auto& [address, entry] = item;
    const bool drops = entry.priority >= lowest && entry.priority <= highest;
    // The address refers to the key inside the map, so the release has to come before the entry is
    // erased.
    if (drops) Bundles().Release(address);
    return drops;
  });
}

void ResManager::GetDownloadSizeAsync(std::vector<std::string> labels, Callback<int64_t> finished) {
  AddIfNeed(labels, std::string());
  Detach([labels, finished]() -> Task<> { finished(co_await Bundles().GetDownloadSizeAsync(labels)); });
}

std::string ResManager::getCacheName(std::string_view filePath) {
  const size_t slash = filePath.rfind('/');
  if (slash == std::string_view::npos) throw std::invalid_argument(fmt::format("'{}' names no folder", filePath));
  // The last slash becomes the mark: "Icons/Shop/Coin" gives "Res/Icons/Shop@Coin".
  return fmt::format("{}{}{}{}", ResourcesName, filePath.substr(0, slash), cacheUnionMark, filePath.substr(slash + 1));
}

std::shared_ptr<Asset> ResManager::LoadResource(std::string_view kind, std::string_view filePath, bool useCache) {
  // The name is built even when the cache is not used, so a path without a folder throws either
  // way.
  const std::string cacheName = getCacheName(filePath);
  if (const auto cached = objectCache.find(cacheName); useCache && cached != objectCache.end()) return cached->second;
  Bundles();  // It stands behind the built-in resources.
  const std::shared_ptr<Asset> asset = Resources::Get().FindAsset(kind, filePath);
  // A miss is not remembered, so the next call searches again. Without useCache the result is
  // neither read from the cache nor stored in it.
  if (useCache && asset) objectCache.emplace(cacheName, asset);
  return asset;
}

void ResManager::RequestResource(std::string_view kind, std::string_view filePath, bool useCache,
                                 AssetCallback finished) {
  const auto cached = objectCache.find(getCacheName(filePath));
  if (useCache && cached != objectCache.end()) return finished(cached->second);
  // The path is copied because the caller's text may be gone by the next frame. The kind can stay
  // a view, as it comes from the asset type's static kKind.
  StartTask(loadAssetCoroutine(kind, std::string(filePath), useCache, std::move(finished)));
}

Task<> ResManager::loadAssetCoroutine(std::string_view kind, std::string filePath, bool useCache,
                                      AssetCallback finished) {
  co_await NextFrame();
  finished(LoadResource(kind, filePath, useCache));
}

Ref<SceneObject> ResManager::InstantiateGameObject(const std::shared_ptr<const Prefab>& original, Ref<Transform> parent,
                                                   bool worldPositionStays) {
  if (!original) throw std::invalid_argument("There is no prefab to instantiate");
  if (!worldPositionStays) return original->Instantiate(parent);
  // The instance is first made without a parent, so its own placement counts as the world
  // placement that SetParent then keeps.
  const Ref<SceneObject> instance = original->Instantiate();
  instance->transform().SetParent(parent, true);
  return instance;
}

Ref<SceneObject> ResManager::InstantiateGameObject(const SceneObject& original, Ref<Transform> parent,
                                                   bool worldPositionStays) {
  if (!worldPositionStays) return Clone(original, parent);
  // The copy starts under the original's parent and so stands where the original does. Only then
  // does it move to the new parent, keeping that place.
  const Ref<SceneObject> copy = Clone(original, original.transform().parent());
  copy->transform().SetParent(parent, true);
  return copy;
}

}  // namespace jorvel
