/*
 * Converts the catalog between its MessagePack bytes and memory. `Read` and `Write` go through the
 * field lists in the `Describe` methods, whose hooks keep `Flags`, the stored form, in step with
 * `IsBuiltInOnly`, the form that callers use. Manifest hashes are held as hexadecimal text and
 * turned into bytes on request.
 */
#include "game/assets/catalog/address_catalog.h"

#include "engine/codec/byte_text.h"
#include "engine/codec/record.h"

namespace jorvel::Types {

AddressManifest::AddressManifest(std::string hash, uint32_t crc, int64_t fileSize, Names dependencies, Bytes salt,
                                 Names labels, Names spriteAtlasName)
    : Hash(std::move(hash)),
      CRC(crc),
      FileSize(fileSize),
      Dependencies(std::move(dependencies)),
      Salt(std::move(salt)),
      Labels(std::move(labels)),
      SpriteAtlasName(std::move(spriteAtlasName)) {}

AddressManifest::AddressManifest(const Hash128& hash, uint32_t crc, int64_t fileSize, Names dependencies, Bytes salt,
                                 Names labels, Names spriteAtlasName)
    : AddressManifest(ToHex(hash), crc, fileSize, std::move(dependencies), std::move(salt), std::move(labels),
                      std::move(spriteAtlasName)) {}

Hash128 AddressManifest::ConvertedHash() const {
  Hash128 hash{};
  // Both checks are needed: text of 30 hexadecimal digits would decode well, but to 15 bytes, and
  // so also leaves the result all zeros.
  const std::optional<Bytes> bytes = FromHex(Hash);
  if (bytes && bytes->size() == hash.size()) std::ranges::copy(*bytes, hash.begin());
  return hash;
}

bool AddressManifest::Equals(std::string_view hash, uint32_t crc, int64_t size) const {
  return Hash == hash && CRC == crc && FileSize == size;
}

// The comparison is one of text, so `Hash` matches only in the very spelling that `ToHex` gives.
bool AddressManifest::Equals(const Hash128& hash, uint32_t crc, int64_t size) const {
  return Equals(ToHex(hash), crc, size);
}

void AddressManifest::Describe(ArrayFields<AddressManifest>& f) {
  f("Hash", &AddressManifest::Hash);
  f("CRC", &AddressManifest::CRC);
  f("FileSize", &AddressManifest::FileSize);
  f("Dependencies", &AddressManifest::Dependencies);
  f("Salt", &AddressManifest::Salt);
  f("Labels", &AddressManifest::Labels);
  f("SpriteAtlasName", &AddressManifest::SpriteAtlasName);
}

AddressCatalog::AddressCatalog(Manifests manifest, Addresses addressMap, LabelBundles labelMap, bool isBuiltInOnly)
    : Manifest(std::move(manifest)),
      AddressMap(std::move(addressMap)),
      LabelMap(std::move(labelMap)),
      IsBuiltInOnly(isBuiltInOnly) {}

// `IsBuiltInOnly` stays false here whatever the flags say; only `OnAfterDeserialize` derives it
// from them.
AddressCatalog::AddressCatalog(Manifests manifest, Addresses addressMap, LabelBundles labelMap,
                               std::optional<std::vector<uint32_t>> flags)
    : Manifest(std::move(manifest)),
      AddressMap(std::move(addressMap)),
      LabelMap(std::move(labelMap)),
      Flags(std::move(flags)) {}

std::shared_ptr<AddressCatalog> AddressCatalog::Read(ByteSpan file) {
  try {
    return FromMessagePack<std::shared_ptr<AddressCatalog>>(file);
  } catch (const ValueError&) {
    // The error thrown for absent flags also ends here as null. Exceptions of other types pass
    // through to the caller.
    return nullptr;
  }
}

// The hook run before writing changes `Flags`, so a copy is written and this const object stays as
// it was.
Bytes AddressCatalog::Write() const { return ToMessagePack(AddressCatalog(*this)); }

// Replaces whatever `Flags` held with a single word, 1 or 0.
void AddressCatalog::OnBeforeSerialize() { Flags = std::vector<uint32_t>{IsBuiltInOnly}; }

void AddressCatalog::OnAfterDeserialize() {
  if (!Flags) throw ValueError("the catalog has no flags");
  // An empty list is accepted and means false, unlike an absent one. Only bit 0 counts: a first
  // word of 3 gives true, 2 gives false.
  IsBuiltInOnly = !Flags->empty() && (Flags->front() & 1) != 0;
}

void AddressCatalog::Describe(ArrayFields<AddressCatalog>& f) {
  f("Manifest", &AddressCatalog::Manifest);
  f("AddressMap", &AddressCatalog::AddressMap);
  f("LabelMap", &AddressCatalog::LabelMap);
  f("Flags", &AddressCatalog::Flags);
  f.BeforeWrite(&AddressCatalog::OnBeforeSerialize);
  f.AfterRead(&AddressCatalog::OnAfterDeserialize);
}

}  // namespace jorvel::Types
