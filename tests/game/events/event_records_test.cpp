/*
 * Checks the event records without a screen: which stages are bonus chances, which rewards a gain
 * in points reaches, and how records are read from JSON and written as MessagePack. Each test
 * builds a record from literals and asks it questions directly.
 */
#include <gmock/gmock.h>

#include "engine/codec/byte_text.h"
#include "game/events/notice_manifest.h"
#include "game/events/present_carnival_data.h"

namespace jorvel {
namespace {

TEST(PresentCarnivalDataTest, ChanceStagesFollowTheirAreas) {
  const std::tuple<PresentCarnivalData::BonusArea, int, std::vector<int>> cases[] = {
      {{"*", ""}, 3, {3, 6, 9}}, {{"*", ""}, 0, {}},      {{"2", " "}, 1, {}}, {{" 2", "5"}, 0, {3, 4, 5}},
      {{"2", "*"}, 3, {4, 7}},   {{"*", "6"}, 3, {3, 6}}, {{"x", "*"}, 0, {}}, {{"1", "x"}, 0, {}}};
  for (const auto& [area, interval, expected] : cases) {
    const PresentCarnivalData carnival{.BonusInterval = interval, .BonusAddRate = 2, .BonusNightAreaDisplayID = {area}};
    std::vector<int> chances;
    for (int id = 1; id <= 9; ++id) {
      if (carnival.GetPCBonusAddRate(id, Define::City::TimeZone::Night, false) == 2) chances.push_back(id);
      // Only the night area is filled in, so by day each stage keeps the plain rate of 1.
      EXPECT_EQ(carnival.GetPCBonusAddRate(id, Define::City::TimeZone::Day, false), 1);
    }
    EXPECT_EQ(chances, expected) << area.start << ".." << area.end;
  }
}

TEST(PresentCarnivalDataTest, EachRewardIsReachedOnce) {
  const auto carnival = FromJson<PresentCarnivalData>(
      R"({"BigRewardNeedPoint": 25, "rewards": [{"NeedPoint": 10}, {"NeedPoint": 20, "number": 2}, {"NeedPoint": 30}]})");
  // Going from 10 to 20 points reaches the gift at 20 but not the one at 10 again: the old count
  // is excluded and the new one included. The big reward works alike, reached from 24 to 25 and
  // not from 25 to 26.
  EXPECT_THAT(carnival.CheckMyRewardNeedRecive(20, 10),
              testing::ElementsAre(testing::Field(&PresentCarnivalData::Reward::number, 2)));
  EXPECT_TRUE(carnival.CheckBigRewardNeedRecive(25, 24));
  EXPECT_FALSE(carnival.CheckBigRewardNeedRecive(26, 25));
  EXPECT_EQ(carnival.GetPCMaxValue(), 30);
  // In MessagePack, de opens a map with a 16-bit count, here 0x28, so 40 entries are written
  // although the JSON named only two.
  EXPECT_THAT(ToHex(ToMessagePack(carnival)), testing::StartsWith("de0028"));
}

TEST(NoticeManifestTest, IsReadFromTheServersJson) {
  const auto read = [](const char* json) { return FromMessagePack<NoticeScheduleManifest>(JsonToMessagePack(json)); };
  const auto notice = read(R"({"title": "祭|Fair", "image": "both.png", "image_y": -40, "note": {"a": []}})");
  // The bar parts the languages, and English takes what follows it. The image has no bar and
  // serves English as it is, and the nested note is passed over.
  EXPECT_EQ(notice.GetTitle(LANGUAGE::ENGLISH), "Fair");
  EXPECT_EQ(notice.GetBanner(LANGUAGE::ENGLISH), "both.png");
  EXPECT_EQ(notice.BannerPosY, -40);
  // A fraction is refused for a whole-number field instead of being cut down to 12.
  EXPECT_THROW(read(R"({"image_y": 12.5})"), ValueError);
}

}  // namespace
}  // namespace jorvel
