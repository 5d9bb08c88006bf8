// A file of baked assets. Opening one reads its index; each asset is read and made when it is first asked for.
//
// The file is "JVB1", the length of the index (four bytes, big-endian), the index (a MessagePack array of
// BundleEntry), and then each asset's stored value as MessagePack.
#pragma once

#include <unordered_map>

#include "engine/base/stream.h"
#include "engine/prefab/asset.h"

namespace jorvel {

template <class T>
class ArrayFields;

struct BundleEntry {
  std::string kind;
  // What other assets call it.
  std::string name;
  // What the game calls it; empty for an asset that is only reached through others.
  std::string address;
  // From the end of the index.
  int64_t offset = 0;
  int64_t size = 0;

  static void Describe(ArrayFields<BundleEntry>& f);
};

class BundleWriter {
 public:
  void Add(std::string kind, std::string name, std::string address, const Value& stored);
  // The CRC that Bundle::Open wants is the Crc32 of these bytes.
  Bytes Finish() const;

 private:
  std::vector<BundleEntry> mEntries;
  Bytes mBodies;
};

class Bundle {
 public:
  // Null when the stream cannot be read, holds no bundle, or has another CRC. It may run on a worker.
  static std::shared_ptr<Bundle> Open(std::shared_ptr<Stream> stream, uint32_t crc);

  std::span<const BundleEntry> entries() const { return mEntries; }
  // Each is null when the bundle has no such asset.
  const BundleEntry* FindEntry(std::string_view kind, std::string_view name) const;
  const BundleEntry* FindAddress(std::string_view address) const;

  // Reads and decodes the stored values of these addresses now, which may be done on a worker before the bundle is
  // handed on, so that their loads only make the assets. What the bundle lacks, or cannot read, is left to the load.
  void ReadAhead(std::span<const std::string> addresses);

  // The asset of one of this bundle's entries, the same object each time. What it needs comes from `others`, which
  // should cover this bundle too. Throws ValueError when it is malformed or what it needs is missing.
  std::shared_ptr<Asset> Load(const BundleEntry& entry, AssetSource& others);

  // Lets go of the stream and of every asset; those that someone holds live on. Nothing is found afterwards.
  void Unload();

 private:
  struct Slot {
    std::shared_ptr<Asset> asset;
    // Read ahead, until the load takes it.
    std::optional<Value> stored;
    bool loading = false;
  };

  void ReadIndex();
  Bytes ReadAt(int64_t position, int64_t size);

  std::shared_ptr<Stream> mStream;
  int64_t mBodiesStart = 0;
  std::vector<BundleEntry> mEntries;
  std::vector<Slot> mSlots;
  std::map<std::pair<std::string_view, std::string_view>, size_t> mByName;
  std::map<std::string_view, size_t> mByAddress;
};

// The bundles that are open together, through which an asset finds those of its bundle's dependencies.
// A bundle leaves the set when it is unloaded or its owner drops it. Where two hold the same name, the one added first
// answers.
class BundleSet : public AssetSource {
 public:
  void Add(const std::shared_ptr<Bundle>& bundle);

  // Null when the bundle, which must be in the set, lacks the address. Throws as Bundle::Load does.
  std::shared_ptr<Asset> LoadAddress(Bundle& bundle, std::string_view address);
  std::shared_ptr<Asset> FindAsset(std::string_view kind, std::string_view name) override;

  // How many times a lookup has asked a bundle for a name; for tests.
  int64_t bundlesAsked() const { return mBundlesAsked; }

 private:
  static uint64_t KeyOf(std::string_view kind, std::string_view name);
  void Index(size_t slot, const Bundle& bundle);

  std::vector<std::weak_ptr<Bundle>> mBundles;
  // The slots of the bundles that hold each name, by a digest of the kind and the name, so that a lookup asks only
  // those: a set holds scores of bundles, and an asset's load looks up each that it needs.
  std::unordered_multimap<uint64_t, uint32_t> mSlotsByName;
  int64_t mBundlesAsked = 0;
};

}  // namespace jorvel
