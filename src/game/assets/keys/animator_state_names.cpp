/*
 * Answers questions about animator states from one generated table, in which a state's value is
 * its row position plus one. Find and StateOf convert between the two, and the names are cut from
 * the unique name on demand. The hashes and the index by unique name are built once, on first use,
 * and then only read.
 */
#include "game/assets/keys/animator_state_names.h"

#include <algorithm>
#include <unordered_map>

#include "engine/codec/compression.h"

namespace jorvel {
namespace {

struct StateRow {
  std::string_view member;
  std::string_view uniqueName;
  // Tells apart controllers that bear the same name.
  int controllerNumber;

  // In "WatchingFennick.Base Layer.Wait" the first dot is at 15 and the last at 26. The controller
  // is what precedes 15, the state name starts at 16 and the short name at 27. Without a dot, all
  // three give the whole text, as npos + 1 is 0.
  std::string_view Controller() const { return uniqueName.substr(0, uniqueName.find('.')); }
  std::string_view StateName() const { return uniqueName.substr(uniqueName.find('.') + 1); }
  std::string_view ShortName() const { return uniqueName.substr(uniqueName.rfind('.') + 1); }
};

constexpr StateRow kRows[] = {
#include "keys/animator_state_rows.inc"
};

const StateRow* Find(AnimatorStateNameEnum state) {
  // Value 1 is row 0; zero and negative values wrap to huge numbers and fail the range check.
  const uint32_t index = static_cast<uint32_t>(state) - 1;
  return index < std::size(kRows) ? &kRows[index] : nullptr;
}

// The row must be an element of kRows itself, not a copy, since its address gives the value.
AnimatorStateNameEnum StateOf(const StateRow& row) { return static_cast<AnimatorStateNameEnum>(&row - kRows + 1); }

}  // namespace

template <>
std::span<const EnumMember> EnumMembers<AnimatorStateNameEnum>() {
  static const auto members = [] {
    std::vector<EnumMember> list;
    for (const StateRow& row : kRows) list.push_back({static_cast<int>(StateOf(row)), row.member});
    return list;
  }();
  return members;
}

namespace AnimatorStateNameHelper {

std::string_view GetShortName(AnimatorStateNameEnum state) {
  const StateRow* row = Find(state);
  return row ? row->ShortName() : "";
}

std::string_view GetStateName(AnimatorStateNameEnum state) {
  const StateRow* row = Find(state);
  return row ? row->StateName() : "";
}

std::string_view GetUniqueName(AnimatorStateNameEnum state) {
  const StateRow* row = Find(state);
  return row ? row->uniqueName : "";
}

int32_t GetStateHash(AnimatorStateNameEnum state) {
  static const auto hashes = [] {
    std::vector<int32_t> list;
    // Only the short name is hashed, so states of the same short name share a hash, whatever their
    // controller. The cast can make it negative.
    for (const StateRow& row : kRows) list.push_back(static_cast<int32_t>(Crc32(AsBytes(row.ShortName()))));
    return list;
  }();
  const StateRow* row = Find(state);
  return row ? hashes[row - kRows] : 0;
}

// Every state in the table is on layer 0.
int32_t GetStateLayer(AnimatorStateNameEnum state) { return Find(state) ? 0 : -1; }

AnimatorStateNameEnum ConvertFromUniqueName(std::string_view uniqueName) {
  static const auto byName = [] {
    std::unordered_map<std::string_view, AnimatorStateNameEnum> states;
    for (const StateRow& row : kRows) states.emplace(row.uniqueName, StateOf(row));
    return states;
  }();
  const auto found = byName.find(uniqueName);
  return found == byName.end() ? AnimatorStateNameEnum{} : found->second;
}

std::vector<AnimatorStateNameEnum> GetEnums(std::string_view controller) {
  const StateRow* first = std::ranges::find(kRows, controller, &StateRow::Controller);
  std::vector<AnimatorStateNameEnum> states;
  // A controller's rows must be neighbours, as the loop stops at the first other number. This also
  // keeps out a second controller of the same name. With no match, first is the end and the loop
  // never dereferences it.
  for (const StateRow* row = first; row != std::end(kRows) && row->controllerNumber == first->controllerNumber; ++row) {
    states.push_back(StateOf(*row));
  }
  return states;
}

}  // namespace AnimatorStateNameHelper
}  // namespace jorvel
