// The catalog: which bundle holds each address, which bundles carry each download label, and what each bundle's file
// is. One ships with the game and one comes from the content server; both are plain MessagePack.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/ordered_map.h"

namespace jorvel {

template <class T>
class ArrayFields;

// Loops over both visit them in this order.
enum class CatalogType : int32_t { External, BuiltIn };

using Hash128 = std::array<uint8_t, 16>;

namespace Types {

struct AddressManifest {
  using Names = std::vector<std::string>;

  AddressManifest() = default;
  AddressManifest(std::string hash, uint32_t crc, int64_t fileSize, Names dependencies = {}, Bytes salt = {},
                  Names labels = {}, Names spriteAtlasName = {});
  AddressManifest(const Hash128& hash, uint32_t crc, int64_t fileSize, Names dependencies = {}, Bytes salt = {},
                  Names labels = {}, Names spriteAtlasName = {});

  // 32 hexadecimal digits; part of the file's name.
  std::string Hash;
  // Of the deciphered file.
  uint32_t CRC = 0;
  int64_t FileSize = 0;
  Names Dependencies;
  Bytes Salt;
  Names Labels;
  // The addresses of the atlases in the bundle.
  Names SpriteAtlasName;

  // All zeros when `Hash` is not such a text.
  Hash128 ConvertedHash() const;
  bool Equals(std::string_view hash, uint32_t crc, int64_t size) const;
  bool Equals(const Hash128& hash, uint32_t crc, int64_t size) const;

  static void Describe(ArrayFields<AddressManifest>& f);
};

struct AddressCatalog {
  using Manifests = OrderedMap<std::string, AddressManifest>;
  using Addresses = OrderedMap<std::string, std::string>;
  using LabelBundles = OrderedMap<std::string, std::vector<std::string>>;

  AddressCatalog() = default;
  AddressCatalog(Manifests manifest, Addresses addressMap, LabelBundles labelMap, bool isBuiltInOnly);
  AddressCatalog(Manifests manifest, Addresses addressMap, LabelBundles labelMap,
                 std::optional<std::vector<uint32_t>> flags);

  // By bundle name.
  Manifests Manifest;
  // From address to bundle name.
  Addresses AddressMap;
  LabelBundles LabelMap;
  std::optional<std::vector<uint32_t>> Flags = std::vector<uint32_t>();
  // Nothing is to be downloaded. Stored as bit 0 of the first flag word.
  bool IsBuiltInOnly = false;

  // Null for nil and for bytes that are no catalog. The names in it are not checked; see IsSafeBundleName.
  static std::shared_ptr<AddressCatalog> Read(ByteSpan file);
  Bytes Write() const;

  void OnBeforeSerialize();
  // Throws ValueError when there are no flags.
  void OnAfterDeserialize();

  static void Describe(ArrayFields<AddressCatalog>& f);
};

}  // namespace Types
}  // namespace jorvel
