// The list of a project's asset groups, as an editor keeps it. The baker takes its groups from content/keys instead.
#pragma once

#include "game/assets/groups/addressable_pseudo_group.h"

namespace jorvel {

class AddressablePseudoSettings : public Asset {
 public:
  enum class PlayMode : int32_t { Fast, Virtual, Packed };
  enum class TrashGroupMode : int32_t { Contains = 1, Exists };
  using Group = std::shared_ptr<AddressablePseudoGroup>;
  using Entry = AddressablePseudoGroup::Entry;

  // In display order. A group that is gone is null.
  std::vector<Group> m_Groups;
  int32_t m_UpdateVersion = 1;
  PlayMode m_PlayMode = PlayMode::Fast;

  PlayMode Mode() const { return m_PlayMode; }

  Group GetGroup(std::string_view groupName) const;
  bool ContainsGroup(std::string_view groupName) const { return GetGroup(groupName) != nullptr; }
  std::vector<std::string> GetGroupNames() const;
  std::vector<std::string> GetMissingEntryGroupNames() const;
  void DetachMissingGroups() { std::erase(m_Groups, nullptr); }
  // Ascending is the default group, then the local ones, then the remote ones, each by name.
  void OrderBy(Define::Jorvel::Order order);

  // An entry whose present group is not registered stays where it is.
  void MoveEntry(std::string_view groupName, const std::vector<Entry>& entries);
  void MoveEntry(std::string_view groupName, const std::vector<std::string>& addresses);

  // These look at the groups' files.
  static std::string CreateGroupPath(std::string_view groupName);
  static bool ExistsGroup(std::string_view groupName);
  std::vector<std::string> GetUnregisteredGroupNames() const;

  // These need the asset database.
  void RegisterExistOnlyGroup(std::string_view /*groupName*/) {}
  void TrashGroup(std::string_view /*groupName*/, TrashGroupMode) {}
  bool SetNewGroupName(std::string_view /*groupName*/, std::string_view /*newName*/) { return false; }
  Group FindGroup(std::string_view /*groupName*/) const { return nullptr; }
  Group CreateNewGroupIfUnregistered(std::string_view /*groupName*/, const std::vector<Entry>&) { return nullptr; }
  std::vector<Group> FindGroups(const Asset* /*reference*/) const { return {}; }
};

struct AddressablePseudoEditor {
  static constexpr std::string_view GROUP_DIR_PATH = "Assets/AddressableAssetsDataPseudo/AssetGroups/";

  // Only an editor has one: this logs an error and gives null.
  static std::shared_ptr<AddressablePseudoSettings> DefaultSetting();

 private:
  static inline std::shared_ptr<AddressablePseudoSettings> m_DefaultSetting;
};

}  // namespace jorvel
