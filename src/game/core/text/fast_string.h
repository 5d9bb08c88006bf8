// A text builder that is kept and refilled: it never gives up its buffer, and converts its contents only when they
// have changed. Text goes in and out as UTF-8; lengths and positions count UTF-16 units.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "engine/text/format.h"

namespace jorvel {

class FastString {
 public:
  explicit FastString(int initialCapacity = 32);
  FastString(std::string_view value, int initialCapacity);

  int Length() const { return static_cast<int>(m_buffer.size()); }
  int Capacity() const { return m_charsCapacity; }
  bool IsEmpty() const { return m_buffer.empty(); }
  // Throws std::out_of_range outside the contents.
  char16_t operator[](int index) const { return m_buffer.at(index); }

  // Valid until the next change.
  const std::string& ToString() const;
  operator std::string_view() const { return ToString(); }

  // Whether the value, or the object, differs from the one last passed: a label need be rebuilt only then.
  bool IsModified(int32_t value) { return std::exchange(m_valueControlInt, value) != value; }
  bool IsModified(const void* object) { return std::exchange(m_valueControl, object) != object; }

  FastString& Clear();
  FastString& Set(const auto&... pieces) {
    Clear();
    (Append(pieces), ...);
    return *this;
  }

  // Takes whatever `Format` does. A float is written with seven significant digits, and never an exponent.
  FastString& Append(const FormatArg& value);
  FastString& Append(const std::same_as<FastString> auto& other) { return Append(other.ToString()); }
  FastString& AppendLine() { return Append('\n'); }
  FastString& AppendLine(const auto& value) { return Append(value).AppendLine(); }

  // From left to right, without overlaps. An empty `from` or a negative start throws std::out_of_range;
  // a range that runs past the end changes nothing.
  FastString& Replace(std::string_view from, std::string_view to) { return Replace(from, to, 0, Length()); }
  FastString& Replace(std::string_view from, std::string_view to, int startIndex, int count);
  // Positions outside the contents are ignored.
  FastString& Remove(int startIndex, int count);
  FastString& ToLower();
  FastString& ToUpper();
  FastString& TrimStart();
  FastString& TrimEnd();
  FastString& Trim() { return TrimStart().TrimEnd(); }

 private:
  // Every change to the contents goes through here.
  FastString& Splice(size_t start, size_t count, std::u16string_view units);
  void ReallocateIFN(int unitsToAdd);

  std::u16string m_buffer;
  int m_charsCapacity = 0;
  mutable std::string m_stringGenerated;
  mutable bool m_isStringGenerated = false;
  const void* m_valueControl = nullptr;
  int32_t m_valueControlInt = std::numeric_limits<int32_t>::min();
};

inline namespace Extensions {
// In place.
inline FastString& OptimizePath(FastString& path) { return path.Replace("\\", "/"); }
}  // namespace Extensions

}  // namespace jorvel
