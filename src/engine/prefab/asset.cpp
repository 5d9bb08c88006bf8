#include "engine/prefab/asset.h"

#include <fmt/format.h>

#include <mutex>
#include <unordered_map>

namespace jorvel {
namespace {

std::map<std::string_view, detail::AssetLoader>& Loaders() {
  static std::map<std::string_view, detail::AssetLoader> loaders;
  return loaders;
}

// Each source's links, so that one that goes first unlinks them rather than leave them to read freed memory: a
// prefab that its load did not build asks its source for more at its first build, which may come after the source
// has gone. Never destroyed, since sources go at any time until the program ends.
struct Links {
  std::mutex mutex;
  std::unordered_multimap<const AssetSource*, SourceLink*> bySource;
};

Links& AllLinks() {
  static Links* const links = new Links;
  return *links;
}

}  // namespace

AssetSource::~AssetSource() {
  Links& links = AllLinks();
  const std::scoped_lock lock(links.mutex);
  const auto [first, end] = links.bySource.equal_range(this);
  for (auto link = first; link != end; ++link) link->second->mSource = nullptr;
  links.bySource.erase(first, end);
}

void SourceLink::Reset(AssetSource* source) {
  if (source == mSource) return;
  Links& links = AllLinks();
  const std::scoped_lock lock(links.mutex);
  if (mSource) {
    const auto [first, end] = links.bySource.equal_range(mSource);
    for (auto link = first; link != end; ++link) {
      if (link->second == this) {
        links.bySource.erase(link);
        break;
      }
    }
  }
  mSource = source;
  if (source) links.bySource.emplace(source, this);
}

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
  if (found == mEntries.end()) return mFallback.get() ? mFallback.get()->FindAsset(kind, name) : nullptr;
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
