/*
 * Builds the member list of the tag enum by probing single-bit values, because the tags are flags
 * and not consecutive numbers.
 */
#include "game/assets/keys/tag_names.h"

#include <vector>

namespace jorvel {
namespace {

template <int... Bits>
std::vector<EnumMember> OneMemberPerBit(std::integer_sequence<int, Bits...>) {
  std::vector<EnumMember> members;
  // The spelling is parsed with a start of 0, so what comes back is a bit position, and the shift
  // below turns 4 into 16, MainCamera.
  for (const auto& [bit, name] :
       detail::ParseEnumSpelling(detail::SpellValues<static_cast<TagNameEnum>(1 << Bits)...>(), 0)) {
    members.push_back({1 << bit, name});
  }
  return members;
}

}  // namespace

template <>
std::span<const EnumMember> EnumMembers<TagNameEnum>() {
  // Bits 0 to 30 are probed, which stops short of the sign bit of int32_t. The list is static
  // because the returned span only points into it.
  static const std::vector<EnumMember> members = OneMemberPerBit(std::make_integer_sequence<int, 31>());
  return members;
}

std::string_view TagNameHelper::GetTagName(TagNameEnum tag) { return EnumName(tag); }

TagNameEnum TagNameHelper::Convert(std::string_view tag) {
  return EnumFromName<TagNameEnum>(tag).value_or(TagNameEnum{});
}

}  // namespace jorvel
