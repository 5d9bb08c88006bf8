#include "engine/prefab/asset.h"

#include <fmt/format.h>

namespace jorvel {
namespace {

std::map<std::string_view, detail::AssetLoader>& Loaders() {
  static std::map<std::string_view, detail::AssetLoader> loaders;
  return loaders;
}

}  // namespace

bool detail::RegisterAssetKind(std::string_view kind, AssetLoader load) { return Loaders().emplace(kind, load).second; }

std::shared_ptr<Asset> LoadAsset(std::string_view kind, std::string_view name, const Value& stored,
                                 AssetSource& assets) {
  const auto loader = Loaders().find(kind);
  if (loader == Loaders().end()) stored.Fail(fmt::format("unknown kind of asset '{}'", kind));
  std::shared_ptr<Asset> asset = loader->second(stored, assets);
  if (asset->name().empty()) asset->SetName(std::string(name));
  return asset;
}

std::shared_ptr<Asset> AssetSource::RequireAsset(std::string_view kind, const Value& reference) {
  if (reference.IsMap()) return LoadAsset(kind, {}, reference, *this);
  std::shared_ptr<Asset> asset = FindAsset(kind, reference.AsString());
  if (!asset) reference.Fail(fmt::format("unknown {} '{}'", kind, reference.AsString()));
  return asset;
}

void AssetTable::AddStored(std::string_view kind, std::string name, Value stored) {
  mEntries[{std::string(kind), std::move(name)}] = {.stored = std::move(stored)};
}

std::shared_ptr<Asset> AssetTable::FindAsset(std::string_view kind, std::string_view name) {
  const auto found = mEntries.find({std::string(kind), std::string(name)});
  if (found == mEntries.end()) return mFallback ? mFallback->FindAsset(kind, name) : nullptr;
  Entry& entry = found->second;
  if (entry.asset) return entry.asset;
  if (std::exchange(entry.loading, true)) entry.stored.Fail(fmt::format("the {} '{}' needs itself", kind, name));
  try {
    entry.asset = LoadAsset(kind, name, entry.stored, *this);
  } catch (...) {
    entry.loading = false;
    throw;
  }
  return entry.asset;
}

}  // namespace jorvel
