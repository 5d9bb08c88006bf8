/*
 * Checks the saves of stages, cities and missions: what each call changes, the exact bytes they
 * pack into, and which places the player may enter. Stages and missions are also taken through a
 * backup or a save and read again. The city rules join three sources, which the tests set up by
 * hand: the city table in the masters, the flags in the city saves and the furthest city in the
 * shared player.
 */
#include "engine/codec/byte_text.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/master/story_datas.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/user_data.h"
#include "support/engine_test.h"
#include "wire/backup_records.h"

namespace jorvel::Data::User {
namespace {

using enum Define::City::TimeZone;
using ProgressRecordsTest = EngineTest;

TEST_F(ProgressRecordsTest, AStageKeepsItsBestScoreAndStars) {
  StageSaves stages;
  stages.SetPuzzleStagePlay(1001001, Night);
  EXPECT_TRUE(stages.SetPuzzleStageClear(1001001, Night, 100, 2));
  EXPECT_FALSE(stages.SetPuzzleStageClear(1001001, Night, 90, 5));
  stages.SetPuzzleStagePlay(1001001, Night);
  stages.SetPuzzleStageClear(1001001, Night, 80, 1);
  // The second entry is the night's: score 0x64 = 100, then 2 plays. Three clears were made, so
  // only `SetPuzzleStagePlay` counts a play.
  EXPECT_EQ(ToHex(ToMessagePack(*stages.GetStageSave(1001001))),
            "9192"
            "93000000"
            "93640237");
  // A nil day entry and no night entry at all must still load, and as a stage with nothing to back
  // up.
  EXPECT_FALSE(FromMessagePack<StageSave>(Bytes{0x91, 0x91, 0xc0}).NeedServerSave());
}

TEST_F(ProgressRecordsTest, ChangedStagesAreBackedUpInBlocksAndRestoredWholeOrNotAtAll) {
  StageSaves& live = *(UserData::Instance().mStages = std::make_shared<StageSaves>());
  live.SetPuzzleStageClear(1005001, Day, 1, 3);
  live.SetPuzzleStageClear(1004060, Day, 1, 2);
  // Asking for a stage creates its save. This one has no result, so it is in no block and is gone
  // after the restore.
  live.GetStageSave(1010001);
  StageSaves::Blocks blocks;
  for (const auto& [tag, text] : StageSaves::MakeServerStageSaveBlocks(live, false)) blocks.push_back({tag, text});
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].DataTag, "STAGES001");

  // One unreadable block refuses the whole set, even beside a good one. The live saves still
  // number three, so nothing is replaced before every block has been read.
  EXPECT_FALSE(StageSaves::LoadServerStageSaveBlocksToNowSaves({blocks[0], {"STAGES000", "00"}}));
  EXPECT_EQ(live.mStageSaveDict.size(), 3u);
  EXPECT_TRUE(StageSaves::LoadServerStageSaveBlocksToNowSaves(blocks));
  // A restore replaces the live stages and does not merge into them, so only the two from the
  // blocks remain.
  EXPECT_EQ(live.mStageSaveDict.size(), 2u);
  EXPECT_EQ(live.GetTotalStarNum(), 5);
}

TEST_F(ProgressRecordsTest, ACitysFlagsShareOneWord) {
  CitySave city;
  city.SetClear(Night);
  city.IsWatchCityNameCurtain = true;
  city.WatchShowStageButtonStep = 3;
  // The clear, the curtain and the step all lie in the one 16-bit word 0x3c20. Moving a bit would
  // change what existing saves mean.
  EXPECT_EQ(ToHex(ToMessagePack(city)),
            "9791cd3c20"
            "920000"
            "920101"
            "90"
            "cb0000000000000000"
            "80"
            "c2");

  // Only the flag word is present here; the six members after it are absent and must keep usable
  // defaults.
  const auto sparse = FromMessagePack<CitySave>(Bytes{0x91, 0x91, 0xcd, 0x10, 0x40});
  EXPECT_EQ(sparse.WatchShowStageButtonStep, 2);
  EXPECT_TRUE(sparse.IsOpened(Day));
  EXPECT_FALSE(sparse.IsUnlockStage(1, Day));
}

TEST_F(ProgressRecordsTest, TheSpecialModeOpensWhenEveryReleasedCityIsDone) {
  CitySaves cities;
  // With no city table set yet the mode stays shut, rather than counting as open because no city
  // is left to do.
  EXPECT_FALSE(cities.CanGotoJorvelMode());
  Masters().mCityDatas = std::make_shared<CityDatas>();
  for (const int id : {1, 2, 3, 4, 999}) Masters().mCityDatas->datas[id].cityid = id;
  // The checks come before the city is marked, so they see it as the first one still open. Done
  // means the day cleared and the night's souvenir box watched; the night itself is never cleared
  // here.
  for (const int id : {1, 2, 3}) {
    EXPECT_FALSE(cities.CanGotoJorvelMode());
    EXPECT_EQ(cities.GetNonClearedFirstCityAndStageOrderID(Day), (CitySaves::Place{id, 1}));
    EXPECT_TRUE(cities.CanGoToCity(id, Day));
    cities.GetCitySaveData(id)->SetClear(Day);
    cities.GetCitySaveData(id)->SetWatchGiveSouvenirBox(true, Night);
  }
  EXPECT_TRUE(cities.CanGotoJorvelMode());
  // City 4 is in the table and city 3 is cleared, yet it neither holds the mode shut nor can be
  // entered: a row in the table alone does not release a city.
  EXPECT_FALSE(cities.CanGoToCity(4, Day));
}

// A city's neighbours are the table's, whatever its ids: none before the first or after the last, and none for the
// special mode's city. The way on follows them, by day and by night.
TEST_F(ProgressRecordsTest, ACitysNeighboursAreTheTablesOwn) {
  Masters().mCityDatas = std::make_shared<CityDatas>();
  for (const int id : {1, 2, 5, 999}) Masters().mCityDatas->datas[id].cityid = id;
  const struct {
    // 0 means no neighbour. City 3 is not in the table, but still gets the nearest ids on each
    // side, 2 and 5.
    int city, before, after;
  } neighbours[] = {{1, 0, 2}, {2, 1, 5}, {5, 2, 0}, {3, 2, 5}, {999, 0, 0}};
  for (const auto& [city, before, after] : neighbours) {
    SCOPED_TRACE(city);
    EXPECT_EQ(CitySaves::CityBefore(city), before);
    EXPECT_EQ(CitySaves::NextCityAfter(city), after);
  }

  CitySaves cities;
  // The limits are raised to the last normal city so that only the table and the clear flags
  // decide the checks below, until the day's limit is lowered at the end.
  UserData::Instance().mPlayer->mMaxCityID = UserData::Instance().mPlayer->mMaxCityIDNight = 5;
  cities.GetCitySaveData(1)->SetClear(Day);
  cities.GetCitySaveData(2)->SetClear(Day);
  cities.GetCitySaveData(5)->SetOpen(Day);
  EXPECT_TRUE(cities.CanGoToCity(5, Day)) << "after the city before it in the table";
  EXPECT_FALSE(cities.GetCitySaveDataIfExists(4)) << "a city not in the table gets no save";
  EXPECT_TRUE(cities.LeadsOn(2, Day));
  EXPECT_FALSE(cities.LeadsOn(2, Night)) << "the next city's day is still to clear";
  cities.GetCitySaveData(5)->SetClear(Day);
  EXPECT_TRUE(cities.LeadsOn(2, Night));
  EXPECT_FALSE(cities.LeadsOn(5, Day)) << "the last city";
  EXPECT_FALSE(cities.LeadsOn(999, Night));
  UserData::Instance().mPlayer->mMaxCityID = 2;
  EXPECT_FALSE(cities.LeadsOn(2, Day)) << "beyond the last city within reach";
}

TEST_F(ProgressRecordsTest, MissionsAreFiledByEventAndLearnTheirIdsAgain) {
  using enum MissionSave::MISSIONSTATUS;
  MissionSaves missions;
  // The id holds the event in its middle digits: 5012003 / 1000 = 5012, and the last three digits
  // of that give 12.
  missions.GetMissionSave(5012003)->SetStatus(CLOSE);
  missions.GetMissionSave(5012003)->SetStatus(CLEAR);

  const MissionSaves loaded = MissionSaves::Deserialize(MissionSaves::Serialize(missions));
  EXPECT_TRUE(loaded.mEventMissionGroupSaves.contains(12));
  MissionSave& mission = *loaded.mEventMissionSaveDict.at(12).at(5012003);
  mission.IncValueEvent(11);
  mission.IncValueEvent(12);
  // The packed mission holds no id, so loading must give it back from the key. The count is 1
  // after two calls because event 11 is not this mission's.
  EXPECT_EQ(ToHex(ToMessagePack(mission)), "920107");
  mission.ResetProgress();
  // A reset clears the count but takes the second number from 7 to 1, not to 0.
  EXPECT_EQ(ToHex(ToMessagePack(mission)), "920001");
}

}  // namespace
}  // namespace jorvel::Data::User
