/*
 * Builds the key enum and its rows from the groups in asset_keys.txt. PathRules is loaded first
 * from asset_paths.txt; then KeyList takes the statements in file order, since a "from" line sets
 * the label for the groups after it. Each address becomes an identifier, gets its path from the
 * rules and must claim both before its row is written.
 */
#include "keygen/asset_keys.h"

#include <set>

#include "keygen/path_rules.h"

namespace jorvel::keygen {
namespace {

class KeyList {
 public:
  explicit KeyList(const std::filesystem::path& pathRules) : mPaths(pathRules) {}

  void Add(const Statement& statement) {
    const std::vector<Words>& clauses = statement.clauses;
    const Words& head = clauses[0];
    if (clauses.size() == 1 && head.size() == 2 && head[0] == "from") {
      mLabel = head[1] == "built-in" ? "{}" : "AddressableLabelEnum::" + head[1];
    } else if (statement.Defines("group")) {
      AddGroup(statement, "");
    } else if (clauses.size() == 3 && head.size() > 1 && head[0] == "each") {
      // The group inside an "each" becomes a statement of its own, with the same place, so that a
      // failure still names the right line. "each a b: group ui_%: icon_%" gives group ui_a with
      // icon_a and group ui_b with icon_b.
      const Statement group{statement.place, {clauses[1], clauses[2]}};
      if (!group.Defines("group")) statement.Fail("expected each WORD...: group NAME: ADDRESS...");
      for (size_t i = 1; i < head.size(); ++i) AddGroup(group, head[i]);
    } else {
      statement.Fail("expected from, group or each");
    }
  }

  Generated Result() const { return {EnumHeader("AddressableKeyEnum", mMembers), mRows}; }

 private:
  // For a plain group the word is empty, so a '%' in it simply vanishes.
  void AddGroup(const Statement& statement, const std::string& word) {
    const std::string group = ReplaceAll(statement.clauses[0][1], "%", word);
    Claim(statement, "group " + group);
    for (const std::string& form : statement.clauses[1]) AddKey(statement, ReplaceAll(form, "%", word), group);
  }

  void AddKey(const Statement& statement, const std::string& address, const std::string& group) {
    const std::string member = Identifier(address);
    const std::optional<std::string> path = mPaths.PathOf(address, group);
    if (!path) statement.Fail("no rule gives a path for " + address);
    // The member is claimed, not the address, because Identifier can make two addresses equal:
    // "a-b" and "ab" both give ab, which an enum cannot hold twice.
    Claim(statement, "key " + member);
    Claim(statement, "path " + *path);
    mMembers.push_back(member);
    mRows += "{AddressableKeyEnum::" + member + ", " + Quoted(member) + ", " + Quoted(address) + ", " + Quoted(*path) +
             ", " + Quoted(group) + ", " + mLabel + "},\n";
  }

  // One set serves groups, keys and paths; the word in front keeps them apart.
  void Claim(const Statement& statement, const std::string& what) {
    if (!mClaimed.insert(what).second) statement.Fail(what + " occurs twice");
  }

  PathRules mPaths;
  std::string mLabel = "{}";
  std::set<std::string> mClaimed;
  Words mMembers;
  std::string mRows;
};

}  // namespace

Generated GenerateAssetKeys(const std::filesystem::path& folder) {
  KeyList keys(folder / "asset_paths.txt");
  for (const Statement& statement : ReadStatements(folder / "asset_keys.txt")) keys.Add(statement);
  return keys.Result();
}

}  // namespace jorvel::keygen
