// One group of the asset settings: entries that are packed and delivered alike. The settings describe a project to an
// editor; the game has no asset database, so the operations that would need one give fixed answers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/prefab/asset.h"
#include "game/core/define/jorvel_enums.h"

namespace jorvel {

// As a reader would sort names: without regard to case, and where that ties, lower case first.
bool ComesBeforeInDictionary(std::string_view a, std::string_view b);

class AddressablePseudoGroup : public Asset {
 public:
  enum class BundleMode : int32_t { PackTogether, PackSeparately };
  enum class AccessMode : int32_t { Remote, Local };

  class AddressableAssetEntry {
   public:
    explicit AddressableAssetEntry(std::string address, const Asset* /*reference*/ = nullptr,
                                   const std::vector<std::string>& /*labels*/ = {})
        : m_Address(std::move(address)) {}

    // Blank when the asset is missing.
    std::string m_Guid;
    std::string m_Address;
    // Joined by ";".
    std::string m_Labels;
    std::string m_ParentGroup;
    bool m_CanBundle = true;

    const std::string& Address() const { return m_Address; }
    void SetAddress(std::string address) { m_Address = std::move(address); }
    const std::string& parentGroup() const { return m_ParentGroup; }
    void SetParentGroup(std::string group) { m_ParentGroup = std::move(group); }
    bool CanBundle() const { return m_CanBundle; }
    void SetCanBundle(bool canBundle) { m_CanBundle = canBundle; }

    bool IsMissingReference() const;
    // No labels give one empty label.
    std::vector<std::string> Labels() const;
    const std::string& GetLabels() const { return m_Labels; }
    bool IsExistLabel() const { return !m_Labels.empty(); }
    void ChangeRefObject(const Asset* /*target*/) { m_Guid.clear(); }

    // These need the asset database.
    std::string GetReferencePath() const { return {}; }
    bool Equals(const Asset* /*reference*/) const { return false; }
    void SetLabels(const std::vector<std::string>&) {}
    void AddLabels(const std::vector<std::string>&) {}
    void RemoveLabels(const std::vector<std::string>&) {}
    void ClearLabels() {}
    void SetAssetBundleName(std::string_view) {}
  };
  using Entry = std::shared_ptr<AddressableAssetEntry>;

  // An element may be null.
  std::vector<Entry> m_Entries;
  BundleMode m_BundleMode = BundleMode::PackTogether;
  AccessMode m_LoadType = AccessMode::Remote;
  bool m_CanBundle = true;

  BundleMode PackBundleMode() const { return m_BundleMode; }
  AccessMode PackAccessMode() const { return m_LoadType; }

  // Null for a blank or unknown address.
  Entry GetAssetEntry(std::string_view address) const;
  std::vector<std::string> GetAssetEntryAddresses() const;
  // Gives the entry that is there already, unless it may be overwritten.
  Entry CreateAssetEntry(const std::string& address, const Asset* reference, bool canOverwrite);
  void AddAssetEntry(const Entry& entry);
  void RemoveAssetEntry(const Entry& entry);
  void RemoveAssetEntry(std::string_view address) { RemoveAssetEntry(GetAssetEntry(address)); }
  void ClearEntries() { m_Entries.clear(); }

  bool ContainsMissingReference() const;
  void DetachMissingEntries();
  // By address.
  void OrderBy(Define::Jorvel::Order order);

  // Needs the asset database.
  bool ContainsReference(const Asset* /*reference*/) const { return false; }
};

}  // namespace jorvel
