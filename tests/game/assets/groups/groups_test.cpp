/*
 * Builds settings and groups in memory and checks how groups sort, how entries are reused or
 * replaced, and how they move between groups. The fixture is made anew for each test, so mSettings
 * starts empty and no group carries over.
 */
#include <gmock/gmock.h>

#include "game/assets/groups/addressable_pseudo_settings.h"

namespace jorvel {
namespace {

using Define::Jorvel::Order;
using testing::ElementsAre;

class AssetGroups : public testing::Test {
 protected:
  // The reference points at the object that m_Groups keeps by pointer, so it stays valid while
  // more groups are added.
  AddressablePseudoGroup& AddGroup(std::string name) {
    mSettings.m_Groups.emplace_back(std::make_shared<AddressablePseudoGroup>())->SetName(std::move(name));
    return *mSettings.m_Groups.back();
  }

  AddressablePseudoSettings mSettings;
};

TEST_F(AssetGroups, AreOrderedDefaultThenLocalThenByName) {
  AddGroup("B");
  AddGroup("Default Local Group");
  AddGroup("a");
  AddGroup("c").m_LoadType = AddressablePseudoGroup::AccessMode::Local;
  mSettings.OrderBy(Order::Ascending);
  // Local access puts c before a, and letter case is ignored: by plain character codes B would
  // come before a.
  EXPECT_THAT(mSettings.GetGroupNames(), ElementsAre("Default Local Group", "c", "a", "B"));
  mSettings.OrderBy(Order::Descending);
  EXPECT_THAT(mSettings.GetGroupNames(), ElementsAre("B", "a", "c", "Default Local Group"));
}

TEST_F(AssetGroups, EntriesAreReusedReplacedMovedAndDetached) {
  AddressablePseudoGroup& from = AddGroup("from");
  AddressablePseudoGroup& to = AddGroup("to");
  const auto first = from.CreateAssetEntry("x", nullptr, false);
  EXPECT_EQ(from.CreateAssetEntry("x", nullptr, false), first);
  // A different last argument makes a new entry that takes the place of the old one under the same
  // address, so the group then holds second alone.
  const auto second = from.CreateAssetEntry("x", nullptr, true);
  EXPECT_NE(second, first);

  mSettings.MoveEntry("nowhere", from.m_Entries);
  EXPECT_THAT(from.m_Entries, ElementsAre(second));
  // A repeated or unknown address does no harm: x moves once and the rest is skipped.
  mSettings.MoveEntry("to", std::vector<std::string>{"x", "x", "unknown"});
  EXPECT_THAT(from.m_Entries, ElementsAre());
  EXPECT_EQ(second->m_ParentGroup, "to");

  to.CreateAssetEntry("y", nullptr, false)->m_Guid = "1";
  // Only y was given a GUID, so x is the entry that counts as missing and is detached.
  EXPECT_THAT(mSettings.GetMissingEntryGroupNames(), ElementsAre("to"));
  to.DetachMissingEntries();
  EXPECT_THAT(to.GetAssetEntryAddresses(), ElementsAre("y"));
}

}  // namespace
}  // namespace jorvel
