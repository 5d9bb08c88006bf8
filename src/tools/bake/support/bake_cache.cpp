/*
 * Looks up a value by its digest and, if no intact file is found, makes it and stores it for next
 * time. A damaged file counts as missing. Should `make` throw, nothing is stored.
 */
#include "tools/bake/support/bake_cache.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>

#include "engine/base/files.h"
#include "engine/codec/byte_text.h"
#include "engine/codec/compression.h"
#include "engine/codec/crypto.h"
#include "engine/codec/message_pack.h"

namespace jorvel {
namespace {

// A file is a MessagePack value and then its CRC, which stands in for flushing each one to the disk.
constexpr size_t kSealSize = 8;

// Eight digits, leading zeros included, to match kSealSize.
std::string Seal(ByteSpan body) { return fmt::format("{:08x}", Crc32(body)); }

std::optional<Value> ReadKept(const std::filesystem::path& path) {
  const std::optional<Bytes> file = ReadFile(path);
  if (!file || file->size() <= kSealSize) return std::nullopt;
  const ByteSpan body = ByteSpan(*file).first(file->size() - kSealSize);
  if (!AsText(*file).ends_with(Seal(body))) return std::nullopt;
  return MessagePackToValue(body);
}

// A failure only costs time in the next bake.
void Keep(const std::filesystem::path& path, const Value& value) {
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  // Each thread writes a draft of its own, and the rename then replaces the final file in one
  // step, so readers do not meet one that is still being written.
  const std::string draft = fmt::format("{}.{}.tmp", path.string(), gettid());
  const Bytes body = ValueToMessagePack(value);
  std::ofstream(draft, std::ios::binary) << AsText(body) << Seal(body);
  std::filesystem::rename(draft, path, ignored);
}

}  // namespace

CacheKey::CacheKey(std::string_view converter, int version) { Add(converter).Add(std::to_string(version)); }

CacheKey& CacheKey::Add(std::string_view input) {
  // Hashes the digest so far, 64 characters, together with the input. Order and boundaries
  // therefore count: adding "ab" and "c" gives another key than "a" and "bc".
  mText = ToHex(Sha256(AsBytes(mText.append(input))));
  return *this;
}

Value BakeCache::Get(const CacheKey& key, const std::function<Value()>& make) const {
  const std::filesystem::path path = mFolder / key.text();
  if (std::optional<Value> kept = ReadKept(path)) return std::move(*kept);
  Value made = make();
  Keep(path, made);
  return made;
}

}  // namespace jorvel
