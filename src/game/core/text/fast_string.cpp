/*
 * Holds text as UTF-16 and edits it by replacing ranges: the editing methods work out a start, a
 * count and the new units and hand them to Splice, directly or through Set and Append. Splice
 * marks the UTF-8 copy as stale, and ToString rebuilds that copy on the next read.
 */
#include "game/core/text/fast_string.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/text/unicode.h"

namespace jorvel {
namespace {

// Scales the value until at least seven digits stand before the point, rounds, then puts the point
// back: 1.5 becomes 1500000 with six decimals, then "1.500000" and "1.5". Zero padding serves
// small values: 0.05 becomes 005000000 with eight decimals, which keeps the leading 0 of "0.05".
std::string SevenDigitText(float value) {
  // Zero would stay below 1e6 forever in the loop below.
  if (value == 0) return "0";
  if (!std::isfinite(value)) return FormatValue(value);
  double scaled = std::abs(value);
  size_t decimals = 0;
  for (; scaled < 1e6; scaled *= 10) ++decimals;

  std::string text = fmt::format("{:0{}.0f}", scaled, decimals + 1);
  text.insert(text.size() - decimals, ".");
  // The point is already in, so the zeros of 100, here "100.0000", are kept.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return value < 0 ? "-" + text : text;
}

}  // namespace

FastString::FastString(int initialCapacity) { ReallocateIFN(initialCapacity); }

FastString::FastString(std::string_view value, int initialCapacity) : FastString(initialCapacity) { Append(value); }

const std::string& FastString::ToString() const {
  if (!std::exchange(m_isStringGenerated, true)) m_stringGenerated = Unicode::FromUtf16(m_buffer);
  return m_stringGenerated;
}

FastString& FastString::Clear() { return Splice(0, m_buffer.size(), {}); }

FastString& FastString::Append(const FormatArg& value) {
  const float* real = std::get_if<float>(&value.data());
  return Splice(m_buffer.size(), 0, Unicode::ToUtf16(real ? SevenDigitText(*real) : FormatValue(value)));
}

FastString& FastString::Replace(std::string_view from, std::string_view to, int startIndex, int count) {
  if (IsEmpty() || int64_t{startIndex} + count > Length()) return *this;
  if (from.empty() || startIndex < 0) throw std::out_of_range("Nothing to replace, or a start before the text");
  const std::u16string sought = Unicode::ToUtf16(from);
  const std::u16string replacement = Unicode::ToUtf16(to);
  size_t end = startIndex + std::max(count, 0);
  for (size_t at = m_buffer.find(sought, startIndex); at != m_buffer.npos && at + sought.size() <= end;
       at = m_buffer.find(sought, at + replacement.size())) {
    Splice(at, sought.size(), replacement);
    // The range's end moves with each replacement: "a" to "aa" in "aba" takes it from 3 to 4, so
    // the last "a" still falls inside.
    end = end - sought.size() + replacement.size();
  }
  return *this;
}

FastString& FastString::Remove(int startIndex, int count) {
  const int64_t start = std::clamp(startIndex, 0, Length());
  // Remove(-2, 5) on "abcdef" clamps to 0 and 3 and leaves "def"; a negative count removes
  // nothing.
  const int64_t end = std::clamp<int64_t>(int64_t{startIndex} + count, start, Length());
  return Splice(start, end - start, {});
}

FastString& FastString::ToLower() { return Set(Unicode::ToLower(ToString())); }

FastString& FastString::ToUpper() { return Set(Unicode::ToUpper(ToString())); }

FastString& FastString::TrimStart() {
  return Splice(0, std::ranges::find_if_not(m_buffer, Unicode::IsWhiteSpace) - m_buffer.begin(), {});
}

FastString& FastString::TrimEnd() {
  const size_t blanks = std::find_if_not(m_buffer.rbegin(), m_buffer.rend(), Unicode::IsWhiteSpace) - m_buffer.rbegin();
  return Splice(m_buffer.size() - blanks, blanks, {});
}

FastString& FastString::Splice(size_t start, size_t count, std::u16string_view units) {
  ReallocateIFN(static_cast<int>(units.size()) - static_cast<int>(count));
  m_buffer.replace(start, count, units);
  m_isStringGenerated = false;
  return *this;
}

void FastString::ReallocateIFN(int unitsToAdd) {
  if (Length() + unitsToAdd <= m_charsCapacity) return;
  // At least doubles: a full 32 grows to 64 for 5 more units, and to 132 for 100.
  m_charsCapacity += std::max(unitsToAdd, m_charsCapacity);
  m_buffer.reserve(m_charsCapacity);
}

}  // namespace jorvel
