/*
 * Groups the placed assets into bundles, writes those that changed, and then writes the catalogs
 * that lead to them. PlanBundles builds the plan, WriteBundle fills in each bundle's manifest and
 * file, and MakeCatalog reads the manifests, so it has to wait until all bundles are done. The
 * paths of all current files gather in one set, and RemoveOthers deletes whatever is not in it.
 * The plan points into the baking's assets, which must not move or change meanwhile.
 */
#include "tools/bake/output.h"

#include "engine/base/files.h"
#include "engine/bundle/bundle.h"
#include "engine/codec/byte_text.h"
#include "engine/codec/compression.h"
#include "engine/codec/crypto.h"
#include "game/assets/catalog/asset_files.h"
#include "game/assets/catalog/seekable_aes_stream.h"
#include "platform/settings.h"
#include "tools/bake/support/parallel.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

constexpr size_t kSaltSize = 8;

struct PlannedBundle {
  struct Item {
    // Not owned: it points into the assets given to PlanBundles.
    const BakedAsset* asset = nullptr;
    std::string address;
  };

  AddressableLabelEnum label{};
  std::vector<Item> items;
  // A set, so that each bundle is named once and in a fixed order, which keeps the manifest
  // repeatable.
  std::set<std::string> dependencies;

  Types::AddressManifest manifest;
  fs::path file;
  // Stays false when the file was already there.
  bool written = false;

  CatalogType catalog() const { return label == AddressableLabelEnum{} ? CatalogType::BuiltIn : CatalogType::External; }
};

using Plan = std::map<std::string, PlannedBundle>;

// An asset that is no key goes by its name where that is free, scenes and prefabs first.
std::vector<std::string> ChooseAddresses(std::span<const BakedAsset> assets) {
  // An address left empty means that the asset is in its bundle but not in the catalog.
  std::vector<std::string> addresses(assets.size());
  std::set<std::string_view> taken;
  // If a prefab and a texture share a free name, the second pass gives it to the prefab and the
  // last pass leaves the texture without one. An asset named in an earlier pass fails the insert
  // in the last and keeps its address.
  for (const std::string_view preferred : {"scene", "prefab", ""}) {
    for (size_t i = 0; i < assets.size(); ++i) {
      const BakedAsset& asset = assets[i];
      if (asset.key) {
        addresses[i] = asset.key->address;
      } else if (asset.kind != "sprite" && (preferred.empty() || asset.kind == preferred) &&
                 AddressableKeyHelper::ConvertFromAddress(asset.name) == kNoKey && taken.insert(asset.name).second) {
        addresses[i] = asset.name;
      }
    }
  }
  return addresses;
}

Plan PlanBundles(std::span<const BakedAsset> assets) {
  const std::vector<std::string> addresses = ChooseAddresses(assets);
  Plan plan;
  for (size_t i = 0; i < assets.size(); ++i) {
    PlannedBundle& bundle = plan[assets[i].bundle];
    // Each item sets the label again, so the assets of one bundle have to share a label.
    bundle.label = assets[i].label;
    bundle.items.push_back({&assets[i], addresses[i]});
    for (const size_t needed : assets[i].needs) {
      if (assets[needed].bundle != assets[i].bundle) bundle.dependencies.insert(assets[needed].bundle);
    }
  }
  return plan;
}

fs::path CatalogFolder(const fs::path& tree, CatalogType type) {
  return type == CatalogType::BuiltIn ? tree / AssetFiles::kPackageFolder / AssetFiles::kPackagedBundleDir
                                      : tree / AssetFiles::ServedDir();
}

void Write(const fs::path& file, ByteSpan contents) {
  fs::create_directories(file.parent_path());
  if (const std::error_code error = ReplaceFile(file, contents)) throw std::system_error(error, file.string());
}

// Covers the password, since the file changes with it.
std::string HashOf(ByteSpan plain) {
  // Keyed with the password, so a new password gives new hashes and thus new files, even for
  // unchanged content.
  const Bytes digest = HmacSha256(AsBytes(Settings::Current().keys.bundlePassword), plain);
  return ToHex(ByteSpan(digest).first(sizeof(Hash128)));
}

// Runs in parallel with other bundles, so it may change only its own bundle and must not touch
// shared state.
void WriteBundle(const fs::path& tree, const std::string& name, PlannedBundle& bundle) {
  Types::AddressManifest& manifest = bundle.manifest;
  BundleWriter writer;
  for (const auto& [asset, address] : bundle.items) {
    writer.Add(asset->kind, asset->name, address, asset->stored);
    if (asset->kind == "atlas" && asset->key) manifest.SpriteAtlasName.push_back(address);
  }
  // The hash, checksum and size all describe the bundle before it is enciphered.
  Bytes plain = writer.Finish();
  manifest.Hash = HashOf(plain);
  manifest.CRC = Crc32(plain);
  manifest.FileSize = std::ssize(plain);
  manifest.Dependencies.assign(bundle.dependencies.begin(), bundle.dependencies.end());
  // From the hash, so that no two versions share a keystream and the bake is repeatable.
  manifest.Salt = Sha256(AsBytes(manifest.Hash));
  manifest.Salt.resize(kSaltSize);
  if (bundle.catalog() == CatalogType::External)
    manifest.Labels.emplace_back(AddressableKeyHelper::GetLabels(bundle.label));

  bundle.file = CatalogFolder(tree, bundle.catalog()) / AssetFiles::BundleFileName(name, manifest.Hash);
  // The file's name is made from the hash, so a file of that name and size is taken as current.
  // For a missing file, file_size returns the largest value, which matches no bundle. The manifest
  // is complete by now, as the catalogs need it even when nothing is written.
  if (std::error_code missing; fs::file_size(bundle.file, missing) == plain.size()) return;
  const auto enciphered = std::make_shared<MemoryStream>();
  Types::SeekableAesStream(enciphered, Settings::Current().keys.bundlePassword, manifest.Salt).Write(plain);
  Write(bundle.file, enciphered->bytes());
  bundle.written = true;
}

// Each catalog holds only its own bundles: the game would download any that the server's names.
Bytes MakeCatalog(const Plan& plan, CatalogType type) {
  Types::AddressCatalog catalog;
  for (const auto& [name, bundle] : plan) {
    if (bundle.catalog() != type) continue;
    catalog.Manifest[name] = bundle.manifest;
    for (const std::string& label : bundle.manifest.Labels) catalog.LabelMap[label].push_back(name);
    for (const PlannedBundle::Item& item : bundle.items) {
      if (!item.address.empty()) catalog.AddressMap[item.address] = name;
    }
  }
  return catalog.Write();
}

void RemoveOthers(const fs::path& tree, const std::set<std::string>& wanted) {
  std::vector<fs::path> stale;
  for (const std::string_view folder : {AssetFiles::kPackageFolder, AssetFiles::kServedFolder}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree / folder)) {
      // Paths are compared as text, so the wanted ones must be built from the same tree path as
      // here.
      if (!entry.is_directory() && !wanted.contains(entry.path().native())) stale.push_back(entry.path());
    }
  }
  // Removed only after the walk, since deleting files during it may or may not affect what the
  // iterator still finds.
  for (const fs::path& file : stale) fs::remove(file);
}

}  // namespace

OutputFigures WriteTree(Baking& baking, const fs::path& tree) {
  Plan plan = PlanBundles(baking.assets());
  // Each task changes a different element and none adds or removes one, so the map can be shared
  // without a lock. The figures and the wanted set are filled afterwards, on one thread.
  ParallelFor(plan.size(), [&](size_t i) {
    auto& [name, bundle] = *std::next(plan.begin(), i);
    WriteBundle(tree, name, bundle);
  });

  OutputFigures figures{.bundles = static_cast<int>(plan.size())};
  std::set<std::string> wanted;
  for (const auto& [name, bundle] : plan) {
    wanted.insert(bundle.file);
    figures.bundlesWritten += bundle.written;
    (bundle.catalog() == CatalogType::BuiltIn ? figures.builtInBytes : figures.downloadBytes) +=
        bundle.manifest.FileSize;
  }

  // Marks the file as wanted even when it is unchanged, or RemoveOthers would delete it.
  const auto update = [&](const fs::path& file, const Bytes& contents) {
    wanted.insert(file);
    if (ReadFile(file) != contents) Write(file, contents);
  };
  for (const auto& [path, contents] : baking.looseFiles()) update(tree / path, contents);
  // After the bundles that they name, and the digest last, for a game or server that is running.
  const Bytes served = MakeCatalog(plan, CatalogType::External);
  update(CatalogFolder(tree, CatalogType::BuiltIn) / AssetFiles::CATALOG_DATA_FILENAME,
         MakeCatalog(plan, CatalogType::BuiltIn));
  update(CatalogFolder(tree, CatalogType::External) / AssetFiles::CATALOG_DATA_FILENAME, served);
  // Taken from the same bytes that were written as the catalog, so that the two agree. Only the
  // served catalog gets a digest.
  update(CatalogFolder(tree, CatalogType::External) / AssetFiles::CATALOG_HASH_FILENAME, ToBytes(ToHex(Md5(served))));
  // Last, so that a write that throws leaves the files of the earlier bake undeleted.
  RemoveOthers(tree, wanted);
  return figures;
}

}  // namespace jorvel
