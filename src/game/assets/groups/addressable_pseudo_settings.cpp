/*
 * Looks up, lists and sorts the registered groups, moves entries between them and compares the
 * list with the group files on disk. Lookups by name go through GetGroup, which passes over null
 * groups, so the list may hold some between sorts. Moving by address first turns the addresses
 * into entries, then hands them to the overload that takes entries. The checks on disk share one
 * folder and one extension, and leave the list as it is.
 */
#include "game/assets/groups/addressable_pseudo_settings.h"

#include "engine/base/log.h"

namespace jorvel {
namespace {

using Group = AddressablePseudoSettings::Group;

constexpr std::string_view kDefaultGroupName = "Default Local Group";
constexpr std::string_view kGroupExtension = ".asset";

// Neither group may be null. The greater pair comes first: being the default group outweighs the
// access mode, and Local (1) outweighs Remote (0). A remote default group therefore still precedes
// a local group of another name. Names decide only between equal pairs.
bool ListedBefore(const Group& a, const Group& b) {
  const auto rank = [](const Group& group) { return std::pair(group->name() == kDefaultGroupName, group->m_LoadType); };
  return rank(a) != rank(b) ? rank(a) > rank(b) : ComesBeforeInDictionary(a->name(), b->name());
}

}  // namespace

Group AddressablePseudoSettings::GetGroup(std::string_view groupName) const {
  const auto found =
      std::ranges::find_if(m_Groups, [&](const Group& group) { return group && group->name() == groupName; });
  return found == m_Groups.end() ? nullptr : *found;
}

std::vector<std::string> AddressablePseudoSettings::GetGroupNames() const {
  std::vector<std::string> names;
  for (const Group& group : m_Groups) {
    if (group) names.push_back(group->name());
  }
  return names;
}

std::vector<std::string> AddressablePseudoSettings::GetMissingEntryGroupNames() const {
  std::vector<std::string> names;
  for (const Group& group : m_Groups) {
    if (group && group->ContainsMissingReference()) names.push_back(group->name());
  }
  return names;
}

void AddressablePseudoSettings::OrderBy(Define::Jorvel::Order order) {
  // ListedBefore dereferences both handles, so null groups must go before the sort.
  DetachMissingGroups();
  std::ranges::stable_sort(m_Groups, ListedBefore);
  // This turns the whole order round, so the default group ends up last.
  if (order == Define::Jorvel::Order::Descending) std::ranges::reverse(m_Groups);
}

void AddressablePseudoSettings::MoveEntry(std::string_view groupName, const std::vector<Entry>& entries) {
  const Group target = GetGroup(groupName);
  if (!target) return;
  // A copy, since `entries` may be a group's own list.
  for (const Entry& entry : std::vector(entries)) {
    if (const Group present = entry ? GetGroup(entry->m_ParentGroup) : nullptr) {
      // The present group may be the target itself; the entry is then removed and added again. The
      // copied handle keeps the entry alive in between.
      present->RemoveAssetEntry(entry);
      target->AddAssetEntry(entry);
    }
  }
}

void AddressablePseudoSettings::MoveEntry(std::string_view groupName, const std::vector<std::string>& addresses) {
  std::vector<Entry> entries;
  for (const std::string& address : addresses) {
    // The first group in list order that knows the address supplies the entry, and the break
    // leaves out later groups with the same address.
    for (const Group& group : m_Groups) {
      const Entry entry = group ? group->GetAssetEntry(address) : nullptr;
      if (!entry) continue;
      // An address given twice resolves to the same entry, which is listed, and so moved, once.
      if (std::ranges::find(entries, entry) == entries.end()) entries.push_back(entry);
      break;
    }
  }
  MoveEntry(groupName, entries);
}

std::string AddressablePseudoSettings::CreateGroupPath(std::string_view groupName) {
  return fmt::format("{}{}{}", AddressablePseudoEditor::GROUP_DIR_PATH, groupName, kGroupExtension);
}

bool AddressablePseudoSettings::ExistsGroup(std::string_view groupName) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(CreateGroupPath(groupName), ignored);
}

std::vector<std::string> AddressablePseudoSettings::GetUnregisteredGroupNames() const {
  std::vector<std::string> names;
  std::error_code ignored;
  // A folder that cannot be opened yields no files instead of throwing here, so the result is
  // empty.
  for (const auto& file : std::filesystem::directory_iterator(AddressablePseudoEditor::GROUP_DIR_PATH, ignored)) {
    const std::string name = file.path().stem();
    if (file.is_regular_file() && file.path().extension() == kGroupExtension && !ContainsGroup(name))
      names.push_back(name);
  }
  return names;
}

std::shared_ptr<AddressablePseudoSettings> AddressablePseudoEditor::DefaultSetting() {
  Log::Error("AddressablePseudoSettingへの直接アクセスはEditorのみです");
  return m_DefaultSetting;
}

}  // namespace jorvel
