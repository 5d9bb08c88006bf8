/*
 * Turns an address and its group into an asset path. The constructor sorts the statements of the
 * rule file into tables and rules; PathOf takes the first pattern that matches, in file order, and
 * Fill puts the captures and then the table entries into that rule's path. A specific rule must
 * therefore stand above a general one.
 */
#include "keygen/path_rules.h"

#include <algorithm>

namespace jorvel::keygen {
namespace {

// Appends what each wildcard matched; a wildcard takes as little as it can.
bool Match(std::string_view pattern, std::string_view text, Words& captures) {
  // '*' may match nothing, while '#' needs at least one digit. "a*_#" on "ab_c_12" first tries "b"
  // for the '*', but no digit follows that '_'; it ends with "b_c" and "12".
  if (pattern.empty()) return text.empty();
  if (pattern[0] != '*' && pattern[0] != '#') {
    return text.starts_with(pattern[0]) && Match(pattern.substr(1), text.substr(1), captures);
  }
  const bool digits = pattern[0] == '#';
  const size_t longest = digits ? std::min(text.find_first_not_of("0123456789"), text.size()) : text.size();
  for (size_t length = digits ? 1 : 0; length <= longest; ++length) {
    captures.emplace_back(text.substr(0, length));
    if (Match(pattern.substr(1), text.substr(length), captures)) return true;
    // Undoing the capture leaves the list as it came when a pattern fails, so PathOf can use one
    // list for all its tries.
    captures.pop_back();
  }
  return false;
}

}  // namespace

PathRules::PathRules(const std::filesystem::path& file) {
  for (const Statement& statement : ReadStatements(file)) {
    if (statement.Defines("table")) {
      for (const std::string& entry : statement.clauses[1]) {
        // The first '=' divides the entry, so the value may contain others.
        const size_t equals = entry.find('=');
        if (equals == std::string::npos) statement.Fail("expected KEY=VALUE, not " + entry);
        mTables[statement.clauses[0][1] + " " + entry.substr(0, equals)] = entry.substr(equals + 1);
      }
    } else if (statement.clauses.size() == 2 && statement.clauses[1].size() == 1) {
      mRules.push_back(statement);
    } else {
      statement.Fail("expected PATTERN...: PATH");
    }
  }
}

std::optional<std::string> PathRules::PathOf(const std::string& address, const std::string& group) const {
  const std::string groupMark = "@" + group;
  // The address itself comes first and is $0; the wildcards count from $1.
  Words captures = {address};
  for (const Statement& rule : mRules) {
    for (const std::string& pattern : rule.clauses[0]) {
      if (Match(pattern, pattern.starts_with('@') ? groupMark : address, captures)) return Fill(rule, captures);
    }
  }
  return std::nullopt;
}

std::string PathRules::Fill(const Statement& rule, const Words& captures) const {
  std::string path = rule.clauses[1][0];
  for (size_t i = 0; i < captures.size(); ++i) path = ReplaceAll(path, "$" + std::to_string(i), captures[i]);
  // Captures are already in place, so they can choose the entry: with "table dir: ui=Art/UI", the
  // path "<dir $1>/x" and the capture "ui" give Art/UI/x. The search starts over each time, so an
  // entry may itself contain a <...>.
  for (size_t open = path.find('<'); open != std::string::npos; open = path.find('<')) {
    const std::string key = path.substr(open + 1, path.find('>', open) - open - 1);
    if (!mTables.contains(key)) rule.Fail("no table entry for <" + key + ">");
    path.replace(open, key.size() + 2, mTables.at(key));
  }
  return path;
}

}  // namespace jorvel::keygen
