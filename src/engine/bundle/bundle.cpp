/*
 * Packs stored values into one file and makes assets from it on demand. The writer gathers entries
 * and bodies, and Finish puts the header and index before them. Open checks the CRC and reads the
 * index, leaving the bodies to ReadAhead or Load. Load keeps the asset in its entry's slot, and
 * while making it may come back through the BundleSet for what it needs, from this bundle or
 * another. The name maps hold views into mEntries, which must not change once the index is read.
 */
#include "engine/bundle/bundle.h"

#include <fmt/format.h>

#include "engine/codec/message_pack.h"
#include "engine/codec/record.h"

namespace jorvel {
namespace {

constexpr std::string_view kMagic = "JVB1";
constexpr int kLengthSize = 4;
constexpr int64_t kHeaderSize = kMagic.size() + kLengthSize;
constexpr int64_t kMaxReadSize = int64_t{256} << 20;
constexpr int64_t kCrcChunkSize = 64 << 10;

void Append(Bytes& to, ByteSpan bytes) { to.insert(to.end(), bytes.data(), bytes.data() + bytes.size()); }

// Goes in chunks so that a large file is not held whole: 150 KiB takes reads of 64, 64 and 22. An
// empty stream gives an empty chunk, and the loop ends at once.
uint32_t CrcOf(Stream& stream) {
  stream.SetPosition(0);
  Bytes chunk(std::min(kCrcChunkSize, stream.Length()));
  uint32_t crc = 0;
  while (const size_t count = stream.Read(chunk)) crc = Crc32(ByteSpan(chunk).first(count), crc);
  return crc;
}

}  // namespace

void BundleEntry::Describe(ArrayFields<BundleEntry>& f) {
  f("kind", &BundleEntry::kind);
  f("name", &BundleEntry::name);
  f("address", &BundleEntry::address);
  f("offset", &BundleEntry::offset);
  f("size", &BundleEntry::size);
}

void BundleWriter::Add(std::string kind, std::string name, std::string address, const Value& stored) {
  const Bytes body = ValueToMessagePack(stored);
  // The size of mBodies before the append is this body's offset, so the entry must come first:
  // after a body of 10 bytes the next starts at 10.
  mEntries.push_back({std::move(kind), std::move(name), std::move(address), std::ssize(mBodies), std::ssize(body)});
  Append(mBodies, body);
}

Bytes BundleWriter::Finish() const {
  const Bytes index = ToMessagePack(mEntries);
  Bytes file = ToBytes(kMagic);
  // Highest byte first: a length of 300 is written as 0, 0, 1, 44, which ReadIndex shifts together
  // again as 1 << 8 | 44.
  for (int byte = kLengthSize - 1; byte >= 0; --byte) file.push_back(static_cast<uint8_t>(index.size() >> (8 * byte)));
  Append(file, index);
  Append(file, mBodies);
  return file;
}

std::shared_ptr<Bundle> Bundle::Open(std::shared_ptr<Stream> stream, uint32_t crc) {
  try {
    if (CrcOf(*stream) != crc) return nullptr;
    auto bundle = std::make_shared<Bundle>();
    bundle->mStream = std::move(stream);
    bundle->ReadIndex();
    return bundle;
  } catch (const std::runtime_error&) {
    // Both the stream's system_error and ReadIndex's ValueError are runtime_errors.
    return nullptr;
  }
}

void Bundle::ReadIndex() {
  const Bytes header = ReadAt(0, kHeaderSize);
  if (!AsText(header).starts_with(kMagic)) throw ValueError("not a bundle");
  int64_t indexSize = 0;
  for (const uint8_t byte : ByteSpan(header).last(kLengthSize)) indexSize = indexSize << 8 | byte;
  mEntries = FromMessagePack<std::vector<BundleEntry>>(ReadAt(kHeaderSize, indexSize));
  mSlots.resize(mEntries.size());
  mBodiesStart = kHeaderSize + indexSize;

  const int64_t bodiesSize = mStream->Length() - mBodiesStart;
  for (size_t i = 0; i < mEntries.size(); ++i) {
    const BundleEntry& entry = mEntries[i];
    // Subtracting the offset, rather than adding it to the size, cannot overflow: with 100 bytes
    // of bodies, offset 90 leaves 10, and a size of 20 is refused.
    if (entry.offset < 0 || entry.size < 0 || entry.size > bodiesSize - entry.offset) {
      throw ValueError("an entry lies outside its bundle");
    }
    mByName.try_emplace({entry.kind, entry.name}, i);
    if (!entry.address.empty()) mByAddress.try_emplace(entry.address, i);
  }
}

Bytes Bundle::ReadAt(int64_t position, int64_t size) {
  try {
    // Checked before the buffer is made, so that a false length cannot claim more memory than 256
    // MiB or the bytes that remain.
    if (size <= std::min(kMaxReadSize, mStream->Length() - position)) {
      Bytes bytes(size);
      mStream->SetPosition(position);
      if (mStream->Read(bytes) == bytes.size()) return bytes;
    }
  } catch (const std::system_error& error) {
    throw ValueError(error.what());
  }
  throw ValueError("the bundle is cut short");
}

const BundleEntry* Bundle::FindEntry(std::string_view kind, std::string_view name) const {
  const auto found = mByName.find({kind, name});
  return found == mByName.end() ? nullptr : &mEntries[found->second];
}

const BundleEntry* Bundle::FindAddress(std::string_view address) const {
  const auto found = mByAddress.find(address);
  return found == mByAddress.end() ? nullptr : &mEntries[found->second];
}

void Bundle::ReadAhead(std::span<const std::string> addresses) {
  for (const std::string& address : addresses) {
    const BundleEntry* entry = FindAddress(address);
    if (!entry) continue;
    try {
      mSlots.at(entry - mEntries.data()).stored = MessagePackToValue(ReadAt(mBodiesStart + entry->offset, entry->size));
    } catch (const ValueError&) {
      // The load meets the same, and reports it.
    }
  }
}

std::shared_ptr<Asset> Bundle::Load(const BundleEntry& entry, AssetSource& others) {
  // Unload empties mSlots along with the stream, so this must come before the slot is looked up.
  if (!mStream) return nullptr;
  // The slot is found by the entry's distance from the start of mEntries, so a copy of an entry
  // will not do.
  Slot& slot = mSlots.at(&entry - mEntries.data());
  if (slot.asset) return slot.asset;
  // Bounded, so that a chain of assets in a hostile bundle cannot exhaust the stack.
  constexpr int kMaxDepth = 64;
  thread_local int depth = 0;
  // The flag catches an asset that leads back to itself. The depth counts nested loads on this
  // thread across bundles, and the 65th is refused.
  if (slot.loading || depth == kMaxDepth) {
    throw ValueError(fmt::format("the {} '{}' needs itself or lies too deep", entry.kind, entry.name));
  }
  struct Loading {
    explicit Loading(Slot& slot) : slot(slot) {
      slot.loading = true;
      ++depth;
    }
    ~Loading() {
      slot.loading = false;
      --depth;
    }
    Slot& slot;
  } loading(slot);

  const Value stored =
      slot.stored ? std::move(*slot.stored) : MessagePackToValue(ReadAt(mBodiesStart + entry.offset, entry.size));
  slot.stored.reset();
  slot.asset = LoadAsset(entry.kind, entry.name, stored, others);
  return slot.asset;
}

// mEntries stays, so pointers to entries remain valid; it is the emptied maps that keep FindEntry
// and FindAddress from answering.
void Bundle::Unload() {
  mByName.clear();
  mByAddress.clear();
  mSlots.clear();
  mStream.reset();
}

void BundleSet::Add(const std::shared_ptr<Bundle>& bundle) {
  if (std::erase_if(mBundles, [](const std::weak_ptr<Bundle>& held) { return held.expired(); }) > 0) {
    // The slots have moved.
    mSlotsByName.clear();
    for (size_t slot = 0; slot < mBundles.size(); ++slot) Index(slot, *mBundles[slot].lock());
  }
  mBundles.push_back(bundle);
  Index(mBundles.size() - 1, *bundle);
}

uint64_t BundleSet::KeyOf(std::string_view kind, std::string_view name) {
  const uint64_t kindKey = std::hash<std::string_view>()(kind);
  // A plain XOR would give 0 whenever kind and name are the same text, and one digest for a pair
  // and its swap.
  return kindKey ^ (std::hash<std::string_view>()(name) + 0x9e3779b97f4a7c15 + (kindKey << 6) + (kindKey >> 2));
}

void BundleSet::Index(size_t slot, const Bundle& bundle) {
  for (const BundleEntry& entry : bundle.entries()) {
    mSlotsByName.emplace(KeyOf(entry.kind, entry.name), static_cast<uint32_t>(slot));
  }
}

std::shared_ptr<Asset> BundleSet::LoadAddress(Bundle& bundle, std::string_view address) {
  const BundleEntry* entry = bundle.FindAddress(address);
  return entry ? bundle.Load(*entry, *this) : nullptr;
}

std::shared_ptr<Asset> BundleSet::FindAsset(std::string_view kind, std::string_view name) {
  // The first added of those that still hold it; a digest that two names share only costs a question more.
  std::optional<uint32_t> first;
  const auto [begin, end] = mSlotsByName.equal_range(KeyOf(kind, name));
  for (auto candidate = begin; candidate != end; ++candidate) {
    const uint32_t slot = candidate->second;
    // The slots come in no order to rely on, so the lowest is sought, and those above one already
    // found are not asked.
    if (first && slot > *first) continue;
    const std::shared_ptr<Bundle> bundle = mBundles[slot].lock();
    ++mBundlesAsked;
    // An unloaded bundle keeps its digests here but finds nothing, and one that its owner dropped
    // no longer locks.
    if (bundle && bundle->FindEntry(kind, name)) first = slot;
  }
  if (!first) return nullptr;
  const std::shared_ptr<Bundle> bundle = mBundles[*first].lock();
  return bundle->Load(*bundle->FindEntry(kind, name), *this);
}

}  // namespace jorvel
