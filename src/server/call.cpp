/*
 * Helpers with which handlers check and read a request, refusing malformed input by throwing.
 */
#include "server/call.h"

#include <charconv>

namespace jorvel::server {

void Require(bool condition, std::string_view message) {
  if (!condition) throw Refusal{.message = std::string(message)};
}

const std::string& Call::Query(const std::string& key) const {
  static const std::string kEmpty;
  const auto found = request.query.find(key);
  return found == request.query.end() ? kEmpty : found->second;
}

int32_t Call::Number(std::string_view text) {
  int32_t number = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  // Parsing stops at the first non-digit, so the end is checked too: "12a" is refused, as is empty
  // text.
  Require(error == std::errc() && end == text.end(), "a number was expected");
  return number;
}

}  // namespace jorvel::server
