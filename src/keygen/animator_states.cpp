/*
 * Reads animator_states.txt and builds one enum member and one table row for each state of each
 * controller. A "states NAME: ..." statement is stored as a list, and StatesOf later splices it in
 * where a word says @NAME. Members and rows grow together, so the nth row belongs to the enum
 * value n.
 */
#include "keygen/animator_states.h"

#include <map>

namespace jorvel::keygen {
namespace {

using StateLists = std::map<std::string, Words>;

Words StatesOf(const Statement& statement, const StateLists& lists) {
  Words states;
  for (const std::string& word : statement.clauses[1]) {
    if (!word.starts_with('@')) {
      states.push_back(word);
      continue;
    }
    const auto list = lists.find(word.substr(1));
    if (list == lists.end()) statement.Fail("unknown list " + word);
    states.insert(states.end(), list->second.begin(), list->second.end());
  }
  return states;
}

}  // namespace

Generated GenerateAnimatorStates(const std::filesystem::path& folder) {
  StateLists lists;
  Words members;
  std::string rows;
  int controllerNumber = 0;
  for (const Statement& statement : ReadStatements(folder / "animator_states.txt")) {
    if (statement.Defines("states")) {
      // StatesOf runs before the entry is made, so a list can use lists defined above it, but one
      // that names itself at its first definition fails as unknown.
      lists[statement.clauses[0][1]] = StatesOf(statement, lists);
      continue;
    }
    if (statement.clauses.size() != 2 || statement.clauses[0].size() != 1) {
      statement.Fail("expected CONTROLLER: STATE...");
    }
    ++controllerNumber;
    for (const std::string& state : StatesOf(statement, lists)) {
      // Without a dot the state is taken to lie in Base Layer: "Hero: Idle Face.Smile" gives
      // Hero.Base Layer.Idle and Hero.Face.Smile.
      const bool namesLayer = state.find('.') != std::string::npos;
      const std::string uniqueName = statement.clauses[0][0] + (namesLayer ? "." : ".Base Layer.") + state;
      // The dots become '_' first, because Identifier would drop them: Hero.Base Layer.Idle ends
      // as Hero_BaseLayer_Idle.
      members.push_back(Identifier(ReplaceAll(uniqueName, ".", "_")));
      rows +=
          "{" + Quoted(members.back()) + ", " + Quoted(uniqueName) + ", " + std::to_string(controllerNumber) + "},\n";
    }
  }
  return {EnumHeader("AnimatorStateNameEnum", members), rows};
}

}  // namespace jorvel::keygen
