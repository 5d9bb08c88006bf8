/*
 * Parses the key files into statements and offers the text helpers of both generators.
 * ReadStatements joins each line with its indented followers; AddLine splits them into words and
 * clauses, and AddMultiplied writes out the braces, so the generators see finished words. Errors
 * carry the statement's place, which is the line it began on.
 */
#include "keygen/source.h"

#include <cctype>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace jorvel::keygen {
namespace {

// "a,08..10" gives a, 08, 09, 10.
Words Alternatives(const std::string& list) {
  Words alternatives;
  std::istringstream items(list);
  for (std::string item; std::getline(items, item, ',');) {
    const size_t dots = item.find("..");
    if (dots == std::string::npos) {
      alternatives.push_back(item);
      continue;
    }
    // The first number's length sets the least width: in "08..10" the dots are at 2, so 8 becomes
    // 08, while "98..101" runs on to 100 and 101. std::stoi stops at the first dot, so the whole
    // item can be passed for the start.
    const int last = std::stoi(item.substr(dots + 2));
    for (int number = std::stoi(item); number <= last; ++number) {
      std::string digits = std::to_string(number);
      if (digits.size() < dots) digits.insert(0, dots - digits.size(), '0');
      alternatives.push_back(digits);
    }
  }
  return alternatives;
}

// Expands the first brace and leaves the rest to the recursion, so the last brace varies fastest:
// x{1,2}{a,b} gives x1a, x1b, x2a, x2b.
void AddMultiplied(const std::string& word, Statement& statement) {
  const size_t open = word.find('{');
  if (open == std::string::npos) return statement.clauses.back().push_back(word);
  const size_t close = word.find('}', open);
  if (close == std::string::npos) statement.Fail("unclosed brace in " + word);
  try {
    for (const std::string& alternative : Alternatives(word.substr(open + 1, close - open - 1))) {
      AddMultiplied(word.substr(0, open) + alternative + word.substr(close + 1), statement);
    }
  } catch (const std::logic_error&) {
    statement.Fail("not a range of numbers in " + word);
  }
}

void AddLine(const std::string& line, Statement& statement) {
  std::istringstream words(line);
  for (std::string word; words >> std::quoted(word);) {
    const bool endsClause = word.ends_with(':');
    if (endsClause) word.pop_back();
    // A colon may stand alone, as it must after a quoted word: it leaves an empty word, which adds
    // nothing but still ends the clause.
    if (!word.empty()) AddMultiplied(word, statement);
    if (endsClause) statement.clauses.emplace_back();
  }
}

}  // namespace

bool Statement::Defines(std::string_view keyword) const {
  return clauses.size() == 2 && clauses[0].size() == 2 && clauses[0][0] == keyword;
}

void Statement::Fail(const std::string& message) const { throw std::runtime_error(place + ": " + message); }

std::vector<Statement> ReadStatements(const std::filesystem::path& file) {
  std::ifstream stream(file);
  if (!stream) throw std::runtime_error("cannot read " + file.string());
  std::vector<Statement> statements;
  std::string line;
  for (int number = 1; std::getline(stream, line); ++number) {
    // A blank line or a comment does not end a statement; an indented line after it still
    // continues the one above.
    if (line.empty() || line.starts_with('#')) continue;
    if (!line.starts_with(' ') || statements.empty()) {
      // A statement begins with one empty clause, so AddLine has a last clause to add to and
      // clauses[0] exists.
      statements.push_back({file.string() + ":" + std::to_string(number), {Words()}});
    }
    AddLine(line, statements.back());
  }
  return statements;
}

std::string Identifier(std::string_view text) {
  std::string name(text);
  // std::isalnum is undefined for negative values, hence the unsigned char.
  std::erase_if(name, [](unsigned char c) { return !std::isalnum(c) && c != '_'; });
  return name;
}

std::string Quoted(std::string_view text) { return (std::ostringstream() << std::quoted(text)).str(); }

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string EnumHeader(const std::string& name, const Words& members) {
  std::ostringstream out;
  out << "// Generated from content/keys.\n#pragma once\n\n#include <cstdint>\n\n"
      << "#include \"engine/base/enum_names.h\"\n\nnamespace jorvel {\n\nenum class " << name << " : int32_t {\n";
  // The position sets the value, so a member inserted in the middle shifts those after it.
  for (size_t i = 0; i < members.size(); ++i) out << "  " << members[i] << " = " << i + 1 << ",\n";
  out << "};\n\ntemplate <>\nstd::span<const EnumMember> EnumMembers<" << name << ">();\n\n}  // namespace jorvel\n";
  return out.str();
}

}  // namespace jorvel::keygen
