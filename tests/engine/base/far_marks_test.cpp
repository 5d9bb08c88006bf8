/*
 * Checks how time marks too far in the future are pulled back, and how a short list of day ends is
 * kept. Times are plain Unix seconds around a fixed present, and the mark checks are repeated with
 * DateTime so both forms must agree.
 */
#include "engine/base/far_marks.h"

#include <gtest/gtest.h>

namespace jorvel {
namespace {

constexpr int64_t kDay = 86400;

TEST(FarMarksTest, OnlyAMarkMoreThanADayBeyondThePresentAndItsOwnIsTakenBack) {
  constexpr int64_t now = 1'900'000'000;
  // A mark of when something happened, and the end of a sale of three days that began now.
  constexpr int64_t happened = now, saleEnd = now + 3 * kDay;
  // The limit is one day past the later of now and the mark's own present value, and is itself
  // still allowed: for the sale ending in three days, four days ahead stays and one second more is
  // taken back.
  const struct {
    int64_t mark, present;
    bool takenBack;
  } cases[] = {{0, happened, false},
               {now - 400 * kDay, happened, false},
               {now + kDay, happened, false},
               {now + kDay + 1, happened, true},
               {now + 400 * kDay, happened, true},
               {INT64_MAX, happened, true},
               {now + 4 * kDay, saleEnd, false},
               {now + 4 * kDay + 1, saleEnd, true}};
  for (const auto& [mark, present, takenBack] : cases) {
    int64_t seconds = mark;
    EXPECT_EQ(TakeBackFarMark(seconds, now, present, "A mark"), takenBack) << mark - now;
    EXPECT_EQ(seconds, takenBack ? present : mark) << mark - now;

    const auto at = [](int64_t unix) { return DateTime::FromUnixSeconds(unix); };
    DateTime time = at(mark);
    EXPECT_EQ(TakeBackFarMark(time, at(now), at(present), "A mark"), takenBack) << mark - now;
    EXPECT_EQ(time, at(takenBack ? present : mark)) << mark - now;
  }
  // Taken back once, it stays.
  int64_t seconds = now + 400 * kDay;
  // The mark becomes the sale's end, three days ahead, which is within a day of itself, so the
  // second call leaves it alone.
  TakeBackFarMark(seconds, now, saleEnd, "A mark");
  EXPECT_FALSE(TakeBackFarMark(seconds, now, saleEnd, "A mark"));
  // No overflow at the ends of the range.
  EXPECT_TRUE(IsFarAhead(INT64_MAX, INT64_MIN));
  EXPECT_FALSE(IsFarAhead(INT64_MIN, INT64_MAX));
  EXPECT_FALSE(IsFarAhead(DateTime(), DateTime::Max()));
  EXPECT_TRUE(IsFarAhead(DateTime::Max(), DateTime()));
}

TEST(FarMarksTest, TheLatestDaysBegunAheadAreKeptUntilTheyEnd) {
  constexpr int64_t now = 1'900'000'000;
  std::vector<int64_t> ends;
  // Two ends are kept, latest first: the repeated 30 is added once, and 20 pushes out 10.
  for (const int64_t end : {now + 10 * kDay, now + 30 * kDay, now + 30 * kDay, now + 20 * kDay}) {
    RememberDayBegunAhead(ends, end);
  }
  EXPECT_EQ(ends, (std::vector<int64_t>{now + 30 * kDay, now + 20 * kDay}));
  EXPECT_FALSE(WasDayBegunAhead(ends, now + 10 * kDay, now));
  EXPECT_TRUE(WasDayBegunAhead(ends, now + 20 * kDay, now));
  // Asking also drops the ends that have been reached: at day 20 the end at day 20 goes and 30
  // remains.
  EXPECT_TRUE(WasDayBegunAhead(ends, now + 30 * kDay, now + 20 * kDay));
  EXPECT_EQ(ends, (std::vector<int64_t>{now + 30 * kDay}));
}

}  // namespace
}  // namespace jorvel
