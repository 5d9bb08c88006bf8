/*
 * Serves the generated key table in both directions, from key to row and from address to key. Find
 * underlies the lookups by key and relies on the rows standing in order of value, starting at 1
 * without gaps. The member list and the address index are built once, on first use.
 */
#include "game/assets/keys/addressable_keys.h"

#include <unordered_map>

namespace jorvel {
namespace {

constexpr AddressableEntry kEntries[] = {
#include "keys/addressable_key_rows.inc"
};

}  // namespace

template <>
std::span<const EnumMember> EnumMembers<AddressableKeyEnum>() {
  // Static, because the returned span points into this vector.
  static const auto members = [] {
    std::vector<EnumMember> list;
    for (const AddressableEntry& entry : kEntries) list.push_back({static_cast<int>(entry.key), entry.name});
    return list;
  }();
  return members;
}

namespace AddressableKeyHelper {

std::span<const AddressableEntry> Entries() { return kEntries; }

const AddressableEntry* Find(AddressableKeyEnum key) {
  // Key 1 is row 0. Zero wraps round to 4294967295 and negative values also become huge, so the
  // one comparison below rejects them along with values past the end.
  const uint32_t index = static_cast<uint32_t>(key) - 1;
  return index < std::size(kEntries) ? &kEntries[index] : nullptr;
}

std::string_view GetAddress(AddressableKeyEnum key) {
  const AddressableEntry* entry = Find(key);
  return entry ? entry->address : "";
}

std::string_view GetAssetPath(AddressableKeyEnum key) {
  const AddressableEntry* entry = Find(key);
  return entry ? entry->assetPath : "";
}

AddressableKeyEnum ConvertFromAddress(std::string_view address) {
  static const auto mConvertFromAddress = [] {
    std::unordered_map<std::string_view, AddressableKeyEnum> keys;
    // If two rows share an address, emplace keeps the first key.
    for (const AddressableEntry& entry : kEntries) keys.emplace(entry.address, entry.key);
    return keys;
  }();
  const auto found = mConvertFromAddress.find(address);
  return found == mConvertFromAddress.end() ? kNoKey : found->second;
}

std::vector<AddressableKeyEnum> GetSameGroup(AddressableKeyEnum key) {
  const AddressableEntry* own = Find(key);
  if (!own) return {key};
  std::vector<AddressableKeyEnum> keys;
  for (const AddressableEntry& entry : kEntries) {
    if (entry.group == own->group) keys.push_back(entry.key);
  }
  return keys;
}

std::string_view GetLabels(AddressableLabelEnum label) { return EnumName(label); }

}  // namespace AddressableKeyHelper
}  // namespace jorvel
