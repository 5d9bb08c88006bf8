// Labels, and what is left to download.

#include <fmt/ranges.h>

#include "engine/async/wait.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/bundles/asset_store.h"
#include "game/assets/bundles/game_links.h"
#include "game/core/extensions.h"
#include "game/native/qtx_native.h"

namespace jorvel {

using AssetFiles::DOWNLOADED_SEPRATOR;

// Answers which labels the loaded catalogs know, which of their bundles still have to come, and
// how many bytes that makes. GetDownloadSizeAsync sums what MissingBundles finds and keeps the sum
// under a key built from the sorted labels. A download run asks MissingBundles itself, before its
// first pass and after each one. Lookups walk m_Catalog in order and skip slots with no catalog.
// Sizes come from the manifests, not from the server.
AddressablePseudo::Labels AddressablePseudo::GetAllLabels() const {
  Labels labels{""};
  for (const Catalog& loaded : m_Catalog) {
    if (!loaded) continue;
    for (const auto& [label, bundles] : loaded->LabelMap) AddIfNeed(labels, label);
  }
  return labels;
}

// The first catalog in m_Catalog's order that has the address wins; null when none has it.
AddressablePseudo::Catalog AddressablePseudo::GetCatalogByAddress(const std::string& address) const {
  for (const Catalog& loaded : m_Catalog) {
    if (loaded && loaded->AddressMap.contains(address)) return loaded;
  }
  return nullptr;
}

AddressablePseudo::Catalog AddressablePseudo::GetCatalogByLabel(const std::string& label) const {
  for (const Catalog& loaded : m_Catalog) {
    if (loaded && loaded->LabelMap.contains(label)) return loaded;
  }
  return nullptr;
}

// Sorts its own copy, so the labels b, a and a, b share one key.
std::string AddressablePseudo::ToDownloadDictKeys(Labels labels) {
  std::ranges::sort(labels);
  return fmt::format("{}", fmt::join(labels, std::string_view(&DOWNLOADED_SEPRATOR, 1)));
}

AddressablePseudo::Labels AddressablePseudo::ConvertFromDownloadDictKey(std::string_view key) {
  Labels labels;
  if (IsNullOrWhitespace(key)) return labels;
  // Each step passes a label and its separator: with two one-letter labels start goes 0, 2, 4, and
  // 4 is past the size of 3. For the last label find gives npos, and substr cuts the overlong
  // count to the rest.
  for (size_t start = 0; start <= key.size(); start += labels.back().size() + 1) {
    labels.emplace_back(key.substr(start, key.find(DOWNLOADED_SEPRATOR, start) - start));
  }
  return labels;
}

Task<int64_t> AddressablePseudo::GetDownloadSizeAsync(Labels labels) {
  co_await WaitWhile([this] { return IsBusy(); });
  const BusyScope busy(*this, State::CalcDownloadSize);
  const auto [cached, isNew] = m_CacheDownloadSize.try_emplace(ToDownloadDictKeys(labels), 0);
  // Nothing suspends from here to the return, so no other task on this thread can clear the cache
  // under the reference.
  int64_t& size = cached->second;
  if (isNew) {
    for (const BundleRef& bundle : MissingBundles(labels, LostFiles::Ignore)) size += bundle.manifest->FileSize;
  }
  // An update of the game clears the flag, and with nothing to download no download would set it again.
  if (size == 0 && HasCurrentCatalog() && CoversFirstDownload(labels)) AssetGameLinks::MarkDownloadComplete();
  co_return size;
}

// False when no first labels are set. A label that no loaded catalog has cannot hold the mark
// back.
bool AddressablePseudo::CoversFirstDownload(const Labels& labels) const {
  return !m_FirstDownloadLabel.empty() && std::ranges::all_of(m_FirstDownloadLabel, [&](const std::string& label) {
    return std::ranges::count(labels, label) > 0 || !GetCatalogByLabel(label);
  });
}

std::vector<AddressablePseudo::BundleRef> AddressablePseudo::MissingBundles(const Labels& labels,
                                                                            LostFiles lostFiles) const {
  const Catalog& external = catalog(CatalogType::External);
  if (!external || mUsesBakedTree) return {};
  const AssetFiles::DownloadedList downloaded = AssetStore::ReadDownloadedList();
  const auto isMissing = [&](const std::string& name, const Types::AddressManifest& manifest) {
    if (!downloaded.contains({name, manifest.Hash})) return true;
    // After a catalog change, a bundle whose hash, CRC or size differs from the previous catalog
    // counts as missing even if it is listed.
    const auto* before = m_PrevExternalCatalog ? m_PrevExternalCatalog->Manifest.Find(name) : nullptr;
    if (before && !before->Equals(manifest.Hash, manifest.CRC, manifest.FileSize)) return true;
    const auto length = AssetStore::FileLength(AssetStore::SavedBundle(CatalogType::External, name, manifest.Hash));
    // A file of 600 bytes where the manifest says 1000 is missing either way. One that is listed
    // but gone is missing only with LostFiles::Count, which the download uses.
    return length ? *length != manifest.FileSize : lostFiles == LostFiles::Count;
  };

  std::vector<BundleRef> missing;
  std::set<std::string_view> seen;
  for (const std::string& label : labels) {
    if (!external->LabelMap.contains(label)) continue;
    for (const std::string& name : external->LabelMap.at(label)) {
      const Types::AddressManifest* manifest = external->Manifest.Find(name);
      // The name goes into seen before the check, so a bundle under two labels is looked up on the
      // disk and counted once.
      if (manifest && seen.insert(name).second && isMissing(name, *manifest)) {
        missing.push_back({name, CatalogType::External, {external, manifest}});
      }
    }
  }
  return missing;
}

int64_t AddressablePseudo::GetDataSize(std::span<const std::string> addresses) const {
  const auto sizeOf = [this](const std::string& address) -> int64_t {
    for (const Catalog& loaded : m_Catalog) {
      const std::string* bundle = loaded ? loaded->AddressMap.Find(address) : nullptr;
      // Falls through to the next catalog when this one lacks the address or the bundle's
      // manifest.
      if (const auto* manifest = bundle ? loaded->Manifest.Find(*bundle) : nullptr) return manifest->FileSize;
    }
    return 0;
  };
  int64_t total = 0;
  for (const std::string& address : addresses) total += sizeOf(address);
  return total;
}

int64_t AddressablePseudo::GetDataSize(std::span<const AddressableKeyEnum> keys) const {
  std::vector<std::string> addresses;
  for (const AddressableKeyEnum key : keys) addresses.emplace_back(AddressableKeyHelper::GetAddress(key));
  return GetDataSize(addresses);
}

bool AddressablePseudo::IsNetworkReachable() { return QTXNative::IsInternetReachable(); }

}  // namespace jorvel
