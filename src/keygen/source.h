// The syntax that the files in content/keys share, and the pieces of C++ that both generated enums need.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace jorvel::keygen {

using Words = std::vector<std::string>;

// One line, with the indented lines that continue it. Colons divide it into clauses; braces are already multiplied.
struct Statement {
  std::string place;
  std::vector<Words> clauses;

  // True for "KEYWORD NAME: ...".
  bool Defines(std::string_view keyword) const;
  [[noreturn]] void Fail(const std::string& message) const;
};

std::vector<Statement> ReadStatements(const std::filesystem::path& file);

struct Generated {
  std::string header;
  // Initialisers, one for each member of the enum.
  std::string rows;
};

// Drops all but letters, digits and '_'.
std::string Identifier(std::string_view text);
std::string Quoted(std::string_view text);
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
// A header with an enum whose members count from 1.
std::string EnumHeader(const std::string& name, const Words& members);

}  // namespace jorvel::keygen
