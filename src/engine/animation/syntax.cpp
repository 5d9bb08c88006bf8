/*
 * Splits text into views of the caller's characters and reads literals from it, copying nothing
 * while splitting.
 */
#include "engine/animation/syntax.h"

#include <charconv>

namespace jorvel {
namespace {

// The whole text must be used up: "12px" stops at "p" and fails.
template <class T>
bool ReadsAs(std::string_view text, T& number) {
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && rest == text.data() + text.size();
}

}  // namespace

std::pair<std::string_view, std::string_view> SplitAtFirst(std::string_view text, char separator) {
  const size_t position = text.find(separator);
  if (position == std::string_view::npos) return {text, {}};
  return {text.substr(0, position), text.substr(position + 1)};
}

std::vector<std::string_view> SplitList(std::string_view text) {
  std::vector<std::string_view> items;
  // "a,,b" gives an empty middle item, but "a," gives only "a", as the rest is then empty.
  while (!text.empty()) {
    auto [item, rest] = SplitAtFirst(text, ',');
    while (item.starts_with(' ')) item.remove_prefix(1);
    items.push_back(item);
    text = rest;
  }
  return items;
}

// The span for a single value points at `value` itself, so it must not outlive it.
std::span<const Value> OneOrMany(const Value& value) {
  if (value.IsArray() || value.IsNull()) return value.AsArray();
  return {&value, 1};
}

Value ReadLiteral(std::string_view text) {
  if (text.empty()) return {};
  if (text == "true" || text == "false") return text == "true";
  // Integers go first, or "3" would become a real. One too large for 64 bits fails here and is
  // read as a double.
  if (int64_t integer = 0; ReadsAs(text, integer)) return integer;
  if (double real = 0; ReadsAs(text, real)) return real;
  return text;
}

}  // namespace jorvel
