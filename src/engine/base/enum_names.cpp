/*
 * Splits the compiler's spelling of a run of enum values into a table of the named ones.
 */
#include "engine/base/enum_names.h"

#include <cctype>
#include <list>
#include <mutex>
#include <vector>

namespace jorvel::detail {

// The names are views into `spelling`, which must outlive the table.
std::span<const EnumMember> ParseEnumSpelling(std::string_view spelling, int firstValue) {
  std::vector<EnumMember> members;
  for (int value = firstValue; !spelling.empty(); ++value) {
    const size_t comma = spelling.find(", ");
    const std::string_view item = spelling.substr(0, comma);
    // "Kind::First" leaves "First", and "(Kind)1" leaves "1", which is skipped while the value
    // still counts on.
    const std::string_view name = item.substr(item.find_last_of(":)") + 1);
    if (!std::isdigit(static_cast<unsigned char>(name.front())) && name.front() != '-')
      members.push_back({value, name});
    spelling.remove_prefix(comma == std::string_view::npos ? spelling.size() : comma + 2);
  }

  static std::mutex mutex;
  // Never erased from, as the returned spans point into it.
  static std::list<std::vector<EnumMember>> tables;
  std::scoped_lock lock(mutex);
  return tables.emplace_back(std::move(members));
}

}  // namespace jorvel::detail
