/*
 * Loads the assets one by one inside an engine of its own and reports what fails. A
 * RecordingSource answers each load's requests for other assets by loading those first, so one
 * call may go many assets deep. Its stack of loads under way, mLoading, tells who is asking, which
 * fills in `needs`, and reveals an asset that needs itself; this works only while one thread does
 * the loading. Loaded prefabs and scenes then have their animators checked, and wording sprites
 * their names.
 */
#include "tools/bake/check.h"

#include <fmt/format.h>

#include "engine/animation/animator_check.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/scene_file.h"
#include "engine/ui/text_system.h"
#include "game/assets/wording_data.h"

namespace jorvel {
namespace {

// Serves the assets to each other, and notes who asked for what.
class RecordingSource : public AssetSource {
 public:
  explicit RecordingSource(std::vector<BakedAsset>& assets) : mAssets(assets), mSlots(assets.size()) {
    // Of two assets with the same kind and name, the first keeps the entry and is the one that
    // others are given; the second is still loaded by its index.
    for (size_t i = 0; i < assets.size(); ++i) mIndices.try_emplace(Id(assets[i].kind, assets[i].name), i);
  }

  bool Has(std::string_view kind, std::string_view name) const { return mIndices.contains(Id(kind, name)); }

  std::shared_ptr<Asset> FindAsset(std::string_view kind, std::string_view name) override {
    const auto found = mIndices.find(Id(kind, name));
    if (found == mIndices.end()) return nullptr;
    std::shared_ptr<Asset> asset = Load(found->second);
    // Load has taken its own index off the stack again, so the back is the asset that asked. The
    // stack is empty when nothing is loading, and then there is no one to note.
    if (!mLoading.empty()) mAssets[mLoading.back()].needs.insert(found->second);
    return asset;
  }

  // An asset that failed throws the same error at each of its users, so that it is reported once.
  std::shared_ptr<Asset> Load(size_t index) {
    const BakedAsset& baked = mAssets[index];
    Slot& slot = mSlots[index];
    // This must come before the slot is looked at: an asset still loading has an empty slot, and
    // would be loaded again without end. If A needs B and B needs A, the stack holds A and B when
    // A is asked for again.
    if (std::ranges::count(mLoading, index)) {
      baked.stored.Fail(fmt::format("the {} '{}' needs itself", baked.kind, baked.name));
    }
    if (!slot.asset && !slot.failure) {
      mLoading.push_back(index);
      try {
        slot.asset = LoadAsset(baked.kind, baked.name, baked.stored, *this);
        // The load of a large prefab builds no instance, and so neither checks it nor asks for what it needs.
        if (const auto prefab = std::dynamic_pointer_cast<Prefab>(slot.asset); prefab && prefab->unchecked()) {
          // Done while this index is still on the stack, so that what the instance asks for counts
          // as this asset's need.
          prefab->InstantiateInactive()->DiscardDormant();
        }
      } catch (...) {
        slot.failure = std::current_exception();
      }
      // Reached after a failure too, since the error is thrown only below; otherwise later
      // requests would be noted under the wrong asset.
      mLoading.pop_back();
    }
    if (slot.failure) std::rethrow_exception(slot.failure);
    return slot.asset;
  }

 private:
  struct Slot {
    std::shared_ptr<Asset> asset;
    std::exception_ptr failure;
  };

  static std::string Id(std::string_view kind, std::string_view name) { return fmt::format("{}:{}", kind, name); }

  std::vector<BakedAsset>& mAssets;
  std::vector<Slot> mSlots;
  std::unordered_map<std::string, size_t> mIndices;
  std::vector<size_t> mLoading;
};

std::unordered_set<std::string> WordingKeys(std::span<const BakedAsset> assets) {
  std::unordered_set<std::string> keys;
  for (const BakedAsset& asset : assets) {
    if (asset.kind != WordingData::kKind && asset.kind != WordingSpriteData::kKind) continue;
    for (const Value::Entry& entry : asset.stored.AsMap()) keys.insert(entry.key);
  }
  return keys;
}

// The game fetches these by address when it shows them, so they are no dependencies.
void CheckWordingSprites(Baking& baking, const Value& list, const RecordingSource& source) {
  // An entry with mAtlas "Title" and mFile "logo" looks for the sprite TitleAtlas/logo, the name
  // that ConvertAtlases gives to logo.svg in the folder TitleAtlas.
  for (const auto& [key, sprite] : list.AsMap()) {
    const std::string name = fmt::format("{}Atlas/{}", sprite["mAtlas"].AsString(), sprite["mFile"].AsString());
    if (!source.Has("sprite", name)) baking.Report(sprite.Source(), fmt::format("unknown sprite '{}'", name));
  }
}

void CheckAnimators(Baking& baking, const BakedAsset& baked, const Prefab& prefab) {
  if (baked.stored["abstract"] == Value(true)) return;
  const Ref<SceneObject> instance = prefab.InstantiateInactive();
  // With an empty source Report takes the message as it stands, so the file is put before it here.
  for (const std::string& fault : FindAnimatorFaults(*instance)) baking.Report({}, baked.source + ": " + fault);
  instance->DiscardDormant();
}

void CheckAsset(Baking& baking, RecordingSource& source, size_t index) {
  const BakedAsset& baked = baking.assets()[index];
  const std::shared_ptr<Asset> asset = source.Load(index);
  if (const auto* prefab = dynamic_cast<const Prefab*>(asset.get())) CheckAnimators(baking, baked, *prefab);
  if (const auto* scene = dynamic_cast<const SceneFile*>(asset.get())) CheckAnimators(baking, baked, scene->objects());
  if (baked.kind == WordingSpriteData::kKind) CheckWordingSprites(baking, baked.stored, source);
}

}  // namespace

void CheckAssets(Baking& baking) {
  std::vector<BakedAsset>& assets = baking.assets();
  // Declared before `source`, so that it is destroyed after the assets that `source` holds.
  const Engine engine;
  TextSystem::Get().SetWordingCheck(
      [keys = WordingKeys(assets)](const std::string& key) { return keys.contains(key); });
  RecordingSource source(assets);
  for (size_t i = 0; i < assets.size(); ++i) baking.Try(assets[i].source, [&] { CheckAsset(baking, source, i); });
}

}  // namespace jorvel
