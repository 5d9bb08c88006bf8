// Gives each address its asset path, by the rules of asset_paths.txt, whose head describes them.
#pragma once

#include <map>
#include <optional>

#include "keygen/source.h"

namespace jorvel::keygen {

class PathRules {
 public:
  explicit PathRules(const std::filesystem::path& file);

  std::optional<std::string> PathOf(const std::string& address, const std::string& group) const;

 private:
  std::string Fill(const Statement& rule, const Words& captures) const;

  std::vector<Statement> mRules;
  // By "NAME KEY".
  std::map<std::string, std::string> mTables;
};

}  // namespace jorvel::keygen
