#include <gtest/gtest.h>

#include "game/events/popups/special_ranking_popups.h"
#include "game/master/master_tables.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

// A table of two ranks: the player can finish below both when the server matched more opponents than it has rows.
class SpecialRankingTest : public EngineTest {
 protected:
  void SetUp() override {
    auto table = std::make_shared<JorvelRankingRewardDatas>();
    // Rows are found by position, not by their rank field.
    table->datas = {{.rank = 7, .rewarddatas = {{.itemid = 2, .itemvalue = 500}}},
                    {.rank = 2, .rewarddatas = {{.itemid = 2, .itemvalue = 300}}}};
    Masters().mJorvelRankingRewardDatas = table;
  }
  void TearDown() override { Masters().mJorvelRankingRewardDatas = nullptr; }
};

TEST_F(SpecialRankingTest, ARankFindsItsRowByPositionAndNoneBeyondTheTable) {
  const std::pair<int, int> cases[] = {{1, 500}, {2, 300}};
  for (const auto& [rank, coins] : cases) {
    const auto* row = SpecialRanking::RewardRowOf(rank);
    ASSERT_NE(row, nullptr) << rank;
    EXPECT_EQ(row->rewarddatas.at(0).itemvalue, coins) << rank;
  }
  for (const int rank : {0, 3, 10, -1}) EXPECT_EQ(SpecialRanking::RewardRowOf(rank), nullptr) << rank;
  Masters().mJorvelRankingRewardDatas = nullptr;
  EXPECT_EQ(SpecialRanking::RewardRowOf(1), nullptr);
}

TEST_F(SpecialRankingTest, TheListScrollsToTheRowAndALoneRowStaysAtTheTop) {
  const std::tuple<int, int, float> cases[] = {{0, 7, 1}, {6, 7, 0}, {3, 7, 0.5f}, {0, 1, 1}, {0, 0, 1}, {9, 7, 0}};
  for (const auto& [index, rows, position] : cases) {
    EXPECT_FLOAT_EQ(SpecialRanking::ScrollPositionOf(index, rows), position) << index << " of " << rows;
  }
}

}  // namespace
}  // namespace jorvel
