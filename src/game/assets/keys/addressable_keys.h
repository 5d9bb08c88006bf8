// The name of every asset that the game loads, with its address, path, group and download label.
// AddressableKeyEnum and the table are generated from content/keys. A value without a member gives empty texts.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "game/core/containers/enum_comparer.h"
#include "keys/addressable_key_enum.h"

namespace jorvel {

inline constexpr AddressableKeyEnum kNoKey{};

enum class AddressableLabelEnum : int32_t { dl_ar = 1, dl_city1, dl_other };

using AddressableKeyEnumComparer = EnumComparer<AddressableKeyEnum>;
using AddressableLabelEnumComparer = EnumComparer<AddressableLabelEnum>;

struct AddressableEntry {
  AddressableKeyEnum key;
  // The enum member's name: the address without its punctuation.
  std::string_view name;
  std::string_view address;
  // The extension tells the kind of asset; an atlas's source folder has none.
  std::string_view assetPath;
  // The keys of one group are neighbours and share their label.
  std::string_view group;
  // Zero for what ships with the game.
  AddressableLabelEnum label;

  bool IsBuiltIn() const { return label == AddressableLabelEnum{}; }
};

namespace AddressableKeyHelper {

// In order of value.
std::span<const AddressableEntry> Entries();
// Null for a value without a member.
const AddressableEntry* Find(AddressableKeyEnum key);

std::string_view GetAddress(AddressableKeyEnum key);
std::string_view GetAssetPath(AddressableKeyEnum key);
// kNoKey unless an address matches exactly.
AddressableKeyEnum ConvertFromAddress(std::string_view address);
// Every key of the key's group, ascending. A value without a member is a group of its own.
std::vector<AddressableKeyEnum> GetSameGroup(AddressableKeyEnum key);
std::string_view GetLabels(AddressableLabelEnum label);

}  // namespace AddressableKeyHelper
}  // namespace jorvel
