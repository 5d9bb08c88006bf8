// The names of an enum's members, taken from the compiler, so that nobody keeps a second list.
// Members from -1 to 127 are found; specialise `EnumRange` for an enum that reaches further.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace jorvel {

template <class E>
struct EnumRange {
  static constexpr int kMin = std::is_signed_v<std::underlying_type_t<E>> ? -1 : 0;
  static constexpr int kMax = 127;
};

struct EnumMember {
  int value = 0;
  std::string_view name;
};

namespace detail {

// The compiler spells the pack as "<Kind::First, (Kind)1, Kind::Third>": a cast marks a value without a name.
template <auto... Values>
constexpr std::string_view SpellValues() {
  const std::string_view signature = __PRETTY_FUNCTION__;
  const size_t begin = signature.find("= <") + 3;
  return signature.substr(begin, signature.size() - begin - 2);
}

template <class E, int... Offsets>
constexpr std::string_view SpellRange(std::integer_sequence<int, Offsets...>) {
  return SpellValues<static_cast<E>(EnumRange<E>::kMin + Offsets)...>();
}

std::span<const EnumMember> ParseEnumSpelling(std::string_view spelling, int firstValue);

}  // namespace detail

// In order of value.
template <class E>
std::span<const EnumMember> EnumMembers() {
  using Range = EnumRange<E>;
  static const std::span<const EnumMember> members = detail::ParseEnumSpelling(
      detail::SpellRange<E>(std::make_integer_sequence<int, Range::kMax - Range::kMin + 1>()), Range::kMin);
  return members;
}

// Empty for a value without a name.
template <class E>
std::string_view EnumName(E value) {
  for (const EnumMember& member : EnumMembers<E>()) {
    if (member.value == static_cast<int>(value)) return member.name;
  }
  return {};
}

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const EnumMember& member : EnumMembers<E>()) {
    if (member.name == name) return static_cast<E>(member.value);
  }
  return std::nullopt;
}

}  // namespace jorvel
