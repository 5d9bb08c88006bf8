#include "engine/ui/text.h"
#include "game/shop/items/item_screen.h"
#include "game/shop/popups/deadline_item_detail_popup.h"
#include "shop_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using Record = Data::User::DeadlineItemRecord;

constexpr int kTimedMallet = 10107;
constexpr int kTimedShuffle = 10112;
constexpr int kMinute = 60;

// One group of the record page as the player reads it: when, what happened, and the count of each row.
struct Group {
  std::string when;
  std::string what;
  std::vector<std::string> counts;

  bool operator==(const Group&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Group& group) {
    out << group.when << " / " << group.what << " /";
    for (const std::string& count : group.counts) out << " " << count;
    return out;
  }
};

class DeadlineRecordsTest : public ShopTest {
 protected:
  DeadlineRecordsTest() { player().TutorialFlag.On(Define::TutorialFlag::Id::MAP_DEADLINE1); }

  static std::string TextOf(Transform& parent, std::string_view path) {
    return parent.Find(path)->sceneObject().GetComponent<Text>()->text();
  }

  std::vector<Group> RecordPage() {
    OpenScene("ItemScene");
    Settle();
    Tap("Tabs/Record");
    const Ref<Transform> content = Find("Record/List/Viewport/Content")->transform();
    EXPECT_TRUE(StepUntil([&] { return content->childCount() > 0 || IsShown("Record/Empty"); }));
    StepSeconds(1);  // a group a frame
    std::vector<Group> groups;
    for (const Ref<Transform>& child : content->CopyChildren()) {
      if (!child->sceneObject().GetComponent<DeadlineItemRecItemFrame>()) continue;
      Group group{TextOf(*child, "Head/Date"), TextOf(*child, "Head/Type"), {}};
      for (const Ref<Transform>& row : child->CopyChildren()) {
        if (row->sceneObject().GetComponent<DeadlineItemRecItem>()) group.counts.push_back(TextOf(*row, "Num"));
      }
      groups.push_back(std::move(group));
    }
    return groups;
  }
};

TEST_F(DeadlineRecordsTest, UnitsGoTogetherOnlyWhenTheyWentInOneMinuteTheSameWayWithOneDeadline) {
  const int64_t now = Now();
  const int64_t usedAt = now - 7 * kMinute;
  const int64_t expiredAt = now - 3 * kHour;
  items().GetDeadlineItemRecrd() = {
      // Used seven minutes ago: two units of one deadline make one row, one of another deadline a row of its own.
      {usedAt, Record::kUsed, kTimedMallet, now + kDay},
      {usedAt, Record::kUsed, kTimedMallet, now + kDay},
      {usedAt, Record::kUsed, kTimedMallet, now + 2 * kDay},
      {usedAt, Record::kUsed, kTimedShuffle, now + kDay},
      // Found expired at one check, with different deadlines: a group each, telling the time since its deadline.
      {expiredAt, Record::kExpired, kTimedMallet, now - 45 * kMinute},
      {expiredAt, Record::kExpired, kTimedMallet, now - 26 * kHour},
      {now - 2 * kDay - kHour, Record::kUsed, kTimedShuffle, now},
  };
  EXPECT_THAT(RecordPage(), ElementsAre(Group{"In the last 10 min", "Used", {"1", "1", "2"}},
                                        Group{"In the last 1 hr", "Expired", {"1"}}, Group{"1d ago", "Expired", {"1"}},
                                        Group{"2d ago", "Used", {"1"}}));
  Shot("item_records");
  // A free booster is named like the booster bought for coins.
  EXPECT_THAT(Texts(), testing::Contains(ItemHelper::GetName(kTimedMallet - 100, false)));
}

TEST_F(DeadlineRecordsTest, TheHeaderTellsHowLongAgoInCoarseSteps) {
  const std::pair<int64_t, std::string> cases[] = {
      {-30, "Just now"},
      {4 * kMinute, "Just now"},
      {5 * kMinute, "In the last 10 min"},
      {10 * kMinute, "In the last 30 min"},
      {30 * kMinute, "In the last 1 hr"},
      {5 * kHour + 59 * kMinute, "5h ago"},
      {26 * kHour, "1d ago"},
  };
  std::vector<Record> records;
  for (const auto& [ago, shown] : cases) records.push_back({Now() - ago, Record::kUsed, kTimedMallet, Now()});
  items().GetDeadlineItemRecrd() = records;
  std::vector<std::string> shown;
  for (const Group& group : RecordPage()) shown.push_back(group.when);
  std::vector<std::string> expected;
  for (const auto& [ago, text] : cases) expected.push_back(text);
  EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace jorvel
