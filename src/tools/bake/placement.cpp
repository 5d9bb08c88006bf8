#include "tools/bake/placement.h"

#include <fmt/format.h>

namespace jorvel {
namespace {

using Label = AddressableLabelEnum;

constexpr Label kBuiltIn{};

// The ending of the asset path of the keys that each kind can fill. Any other kind is a data object.
constexpr std::pair<std::string_view, std::string_view> kKeyEndings[] = {
    {"atlas", ".spriteatlas"}, {"sprite", ".png"},      {"texture", ".png"},
    {"prefab", ".prefab"},     {"scene", ".scene"},     {"clip", ".anim"},
    {"sound", ".wav"},         {"bytes", ".bytes"},     {"controller", ".controller"},
    {"material", ".mat"},      {"text_style", ".mat"},  {"font", ".otf"},
    {"font", ".asset"},        {"material", ".shader"},
};
constexpr std::string_view kDataEnding = ".asset";

// The game uses few of these at a time, and each is large or needs a large atlas: every key gets a bundle of its own.
constexpr std::string_view kPackedSeparately[] = {
    "title_music",        "music",    "photo_frames", "partner_backgrounds",
    "puzzle_backgrounds", "partners", "talkers",      "first_talkers"};

std::string_view LastStep(std::string_view path) { return path.substr(path.rfind('/') + 1); }

bool Fits(std::string_view kind, const AddressableEntry& key) {
  bool listed = false;
  for (const auto& [candidate, ending] : kKeyEndings) {
    if (candidate != kind) continue;
    if (key.assetPath.ends_with(ending)) return true;
    listed = true;
  }
  return !listed && key.assetPath.ends_with(kDataEnding);
}

const AddressableEntry* FindKey(const BakedAsset& asset) {
  static const auto byName = [] {
    std::unordered_map<std::string_view, const AddressableEntry*> keys;
    for (const AddressableEntry& key : AddressableKeyHelper::Entries()) {
      // One address is a whole path.
      const std::string_view fileName = LastStep(key.address);
      keys[fileName.substr(0, fileName.find('.'))] = keys[key.name] = &key;
    }
    return keys;
  }();
  // The sprites of an atlas are reached through it.
  const auto found = byName.find(asset.kind == "sprite" ? std::string_view(asset.name) : LastStep(asset.name));
  return found != byName.end() && Fits(asset.kind, *found->second) ? found->second : nullptr;
}

// The first download is there before any other is asked for.
bool ArrivesBy(Label needed, Label user) {
  return needed == kBuiltIn || needed == user || (needed == Label::dl_city1 && user != kBuiltIn);
}

std::string BundleName(std::string text) {
  for (char& letter : text) {
    letter = std::isalnum(static_cast<unsigned char>(letter)) ? static_cast<char>(std::tolower(letter)) : '_';
  }
  return text;
}

class Placer {
 public:
  explicit Placer(Baking& baking) : mBaking(baking), mAssets(baking.assets()) {}

  // What it needs is placed first. Assets that loaded form no cycle.
  void Place(BakedAsset& asset) {
    if (!asset.bundle.empty()) return;
    for (const size_t needed : asset.needs) Place(mAssets[needed]);

    // An asset that is no key ships with the game, unless it needs a download: then it joins that.
    const bool isFixed = asset.key || asset.kind == "scene";
    if (asset.key) asset.label = asset.key->label;
    for (const size_t index : asset.needs) {
      const BakedAsset& needed = mAssets[index];
      if (ArrivesBy(needed.label, asset.label)) continue;
      if (!isFixed && ArrivesBy(asset.label, needed.label)) {
        asset.label = needed.label;
      } else {
        ReportLate(asset, needed);
      }
    }
    asset.bundle = ChooseBundle(asset);
  }

 private:
  std::string ChooseBundle(const BakedAsset& asset) const {
    if (asset.key) {
      const bool alone = std::ranges::count(kPackedSeparately, asset.key->group);
      return BundleName(alone ? fmt::format("{}_{}", asset.key->group, asset.key->name)
                              : std::string(asset.key->group));
    }
    if (asset.kind == "sprite" && !asset.needs.empty()) return mAssets[*asset.needs.begin()].bundle;
    if (asset.kind == "scene") return BundleName("scene_" + asset.name);
    if (asset.label != kBuiltIn) {
      return BundleName(fmt::format("{}_{}", AddressableKeyHelper::GetLabels(asset.label), asset.name));
    }
    // By top folder, so that the kit's art, prefabs and clips share one.
    const size_t slash = asset.name.find('/');
    const bool hasFolder = slash != std::string::npos || asset.kind == "atlas";
    return BundleName("shared_" + (hasFolder ? asset.name.substr(0, slash) : asset.kind));
  }

  void ReportLate(const BakedAsset& asset, const BakedAsset& needed) {
    const auto origin = [](Label label) {
      return label == kBuiltIn ? "the game" : AddressableKeyHelper::GetLabels(label);
    };
    mBaking.Report(asset.source,
                   fmt::format("this comes with {}, but the {} '{}' only with {}; use the kit, or load it "
                               "by its key at run time",
                               origin(asset.label), needed.kind, needed.name, origin(needed.label)));
  }

  Baking& mBaking;
  std::vector<BakedAsset>& mAssets;
};

}  // namespace

void MatchKeys(Baking& baking) {
  std::map<std::string, BakedAsset*> sorted;
  for (BakedAsset& asset : baking.assets())
    sorted[fmt::format("{} {} {}", asset.kind, asset.name, asset.source)] = &asset;

  std::vector<BakedAsset> kept;
  std::map<const AddressableEntry*, std::string> keySources;
  for (const auto& [order, asset] : sorted) {
    if (!kept.empty() && kept.back().kind == asset->kind && kept.back().name == asset->name) {
      baking.Report(asset->source, fmt::format("'{}' is also made by {}", asset->name, kept.back().source));
      continue;
    }
    asset->key = FindKey(*asset);
    if (asset->key && !keySources.emplace(asset->key, asset->source).second) {
      baking.Report(asset->source,
                    fmt::format("the key {} is also filled by {}", asset->key->name, keySources[asset->key]));
    }
    kept.push_back(std::move(*asset));
  }
  baking.assets() = std::move(kept);
}

void AssignBundles(Baking& baking) {
  Placer placer(baking);
  for (BakedAsset& asset : baking.assets()) placer.Place(asset);
}

std::vector<const AddressableEntry*> KeysWithoutContent(std::span<const BakedAsset> assets) {
  std::unordered_set<const AddressableEntry*> filled;
  for (const BakedAsset& asset : assets) filled.insert(asset.key);
  std::vector<const AddressableEntry*> empty;
  for (const AddressableEntry& key : AddressableKeyHelper::Entries()) {
    const auto canFill = [&](const auto& row) { return key.assetPath.ends_with(row.second); };
    if (!filled.contains(&key) && std::ranges::any_of(kKeyEndings, canFill)) empty.push_back(&key);
  }
  return empty;
}

}  // namespace jorvel
