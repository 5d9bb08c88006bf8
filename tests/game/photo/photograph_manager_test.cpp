/*
 * Runs the album against real files in the test's data folder: encrypted records go under
 * Save/Photo, Setup builds the album from them, and the checks look at order, indices, return
 * values and what is left on disk. Photographs are found by type and index, with story and manual
 * ones indexed apart. Tests call RestartGame to learn what was saved rather than only held in
 * memory. Backups are tested as tagged text blocks that are made from the album, or by hand, and
 * then restored into it. ReplaceFile answers with an error, so a successful write is an
 * ASSERT_FALSE.
 */
#include "game/photo/photograph_manager.h"

#include "engine/base/files.h"
#include "game/master/manifests.h"
#include "game/master/story_datas.h"
#include "game/photo/photograph_names.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/progress/photograph_save.h"
#include "support/game_test.h"
#include "wire/backup_records.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
using enum PhotographManager::PhotographType;
using Jorvel_App_API::GameData;
using PhotoKey = PhotographManager::PhotographKey;
using testing::ElementsAre;

class AlbumTest : public GameTest {
 protected:
  static PhotographManager& album() { return PhotographManager::Instance(); }

  // Time and kind are the two fields the album's order rests on here; the rest of the record keeps
  // its defaults. A slash in the name puts the record into a folder below Save/Photo.
  static void Write(const std::string& name, double time, bool isStory = false) {
    QTXEncryptDataWriter("Save/Photo/" + name + ".bytes")
        .WriteAll(CityTransformData::Serialize({.CreateTime = time, .IsStory = isStory}));
  }

  // Probes indices 0 to 19 and passes over those without a photograph, since removing one leaves a
  // gap. A test with an index above 19 would need a larger bound.
  static std::vector<std::string> Names(PhotographManager::PhotographType type) {
    std::vector<std::string> names;
    for (int key = 0; key < 20; ++key) {
      if (const auto photograph = album().Find(type, key)) names.push_back(photograph->FileName);
    }
    return names;
  }

  static GameData BlockOf(const std::vector<std::string>& names) {
    CityTransformDataSaveBlock block;
    for (const std::string& name : names) block.Data[name] = std::make_shared<CityTransformData>();
    return {"PHOTOS000", CityTransformDataSaveBlock::SerializeString(block)};
  }
};

// The two records of time 10 come out as b, then a, so the order of a tie is fixed too. The
// stranger has the earliest time of all and would stand first if folders below Save/Photo were
// read.
TEST_F(AlbumTest, IsRebuiltFromTheReadableRecordsOldestFirst) {
  Write("late", 30);
  Write("a", 10);
  Write("b", 10);
  Write("tale", 50, true);
  Write("Other/stranger", 1);
  ASSERT_FALSE(ReplaceFile(InDataFolder("Save/Photo/broken.bytes"), AsBytes("rubbish")));
  // No record has this name, so the choice falls back to the story photograph at index 0.
  player().mRecommendPhotographID = "gone";

  album().Setup();
  EXPECT_THAT(Names(Manual), ElementsAre("b", "a", "late"));
  EXPECT_EQ(album().RecommendIndex(), (PhotoKey{Story, 0}));
  // An unreadable record stays out of the album, but its file is kept.
  EXPECT_TRUE(fs::exists(InDataFolder("Save/Photo/broken.bytes")));

  album().Recommend(Manual, 2);
  // True is what makes CanEdit(1) answer true after the restart; index 0, which was not touched,
  // answers false.
  album().SetManualPhotographLockFlag(1, true);
  RestartGame();
  album().Setup();
  EXPECT_EQ(album().RecommendIndex(), (PhotoKey{Manual, 2}));
  EXPECT_TRUE(album().CanEdit(1));
  EXPECT_FALSE(album().CanEdit(0));
  EXPECT_THROW(album().CanEdit(9), std::out_of_range);
}

TEST_F(AlbumTest, RemovingTakesThatPhotographAndNoOther) {
  // Each time equals its name, so index i holds the photograph named i.
  for (const int i : {0, 1, 2}) Write(std::to_string(i), i);
  album().Setup();
  const fs::path picture = album().Find(Manual, 1)->GeneratePhotoImagePath();
  fs::create_directories(picture.parent_path());
  ASSERT_FALSE(ReplaceFile(picture, AsBytes("png")));

  // Nothing was recommended and there is no story photograph, so the best shot is the manual one
  // at index 0, which cannot be removed.
  EXPECT_FALSE(album().Remove(Manual, 0)) << "the best shot";
  EXPECT_TRUE(album().Remove(Manual, 1));
  EXPECT_FALSE(album().Remove(Manual, 1)) << "a second tap";
  EXPECT_FALSE(fs::exists(picture));
  // Removing index 1 does not shift the others: index 2 still finds the same photograph during
  // this run.
  EXPECT_EQ(album().Find(Manual, 2)->FileName, "2");
  album().Setup();
  EXPECT_THAT(Names(Manual), ElementsAre("0", "2"));
}

// A crash after a kept shot's picture was written and before its record leaves a picture that nothing names: the next
// run's album removes it, and leaves a picture still on its way to its record, a photograph's own and another player's.
TEST_F(AlbumTest, APictureThatNoRecordNamesIsRemovedOnceAnEarlierRunLeftIt) {
  Write("kept", 10);
  const auto picture = [](const std::string& name) { return InDataFolder("Save/PhotoImage/" + name + ".png"); };
  fs::create_directories(picture("Other/x").parent_path());
  for (const std::string name : {"kept", "cut", "Other/stranger", "on_its_way"}) {
    ASSERT_FALSE(ReplaceFile(picture(name), AsBytes("png")));
  }
  // File times decide what an earlier run left. An hour back lies before this run; the hour ahead
  // given to on_its_way below makes it count as new, however fast the test runs.
  for (const std::string name : {"kept", "cut", "Other/stranger"}) {
    fs::last_write_time(picture(name), fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  fs::last_write_time(picture("on_its_way"), fs::file_time_type::clock::now() + std::chrono::hours(1));

  album().Setup();
  EXPECT_THAT(Names(Manual), ElementsAre("kept"));
  EXPECT_FALSE(fs::exists(picture("cut")));
  for (const std::string name : {"kept", "Other/stranger", "on_its_way"})
    EXPECT_TRUE(fs::exists(picture(name))) << name;
}

TEST_F(AlbumTest, GrowsUpToTheServersLimit) {
  // One step is allowed, so the second call is refused, and the saved step is still 1 after the
  // restart.
  GameMain::Statics().mSettingManifest = std::make_shared<SettingManifest>(SettingManifest{.photo_max_step = 1});
  EXPECT_TRUE(album().TryAppendAlbumStorage());
  EXPECT_FALSE(album().TryAppendAlbumStorage());
  RestartGame();
  EXPECT_EQ(save().mPhotograph->AppendAlbumStep, 1);
}

TEST_F(AlbumTest, ABackupBringsTheAlbumBack) {
  for (int i = 0; i < 7; ++i) Write(fmt::format("m{}", i), i);
  for (int i = 0; i < 3; ++i) Write(fmt::format("s{}", i), i, true);
  std::vector<GameData> blocks;
  for (const auto& [tag, body] : album().MakeServerPhotogramTransformDataBlocks()) blocks.push_back({tag, body});
  // Seven manual and three story photographs make ten records: eight fill the first block and two
  // go into the second.
  ASSERT_EQ(blocks.size(), 2);
  EXPECT_EQ(blocks[1].DataTag, "PHOTOS001");
  EXPECT_EQ(CityTransformDataSaveBlock::DeserializeFromString(blocks[0].DataBody)->Data.size(), 8);

  // The album now differs from the backup both ways: m3 is missing, newer and story_of_old are
  // extra. The restore brings m3 back and drops newer, but a story photograph that the backup
  // lacks is kept.
  album().Remove(Manual, 3);
  Write("newer", 99);
  Write("story_of_old", 99, true);
  EXPECT_TRUE(album().LoadServerPhotogramTransformDataBlocksToMemory(blocks, true));
  EXPECT_THAT(Names(Manual), ElementsAre("m0", "m1", "m2", "m3", "m4", "m5", "m6"));
  EXPECT_THAT(Names(Story), ElementsAre("s0", "s1", "s2", "story_of_old"));
}

TEST_F(AlbumTest, ARestoreSkipsDamagedBlocksAndNamesThatAreNoFileNames) {
  // The first body is no hex at all, the second is hex that holds no block. In the third, the
  // names would leave the folder, enter another one, be too long for common file systems or be
  // empty; good alone is restored, and the call still succeeds.
  const std::vector<GameData> blocks{{"PHOTOS000", "not hex"},
                                     {"PHOTOS001", "C1C1"},
                                     BlockOf({"../escaped", "Other/x", "/tmp/x", std::string(300, 'x'), "", "good"})};
  EXPECT_TRUE(album().LoadServerPhotogramTransformDataBlocksToMemory(blocks, true));
  EXPECT_THAT(Names(Manual), ElementsAre("good"));
  EXPECT_FALSE(fs::exists(InDataFolder("Save/escaped.bytes")));
}

TEST_F(AlbumTest, ARestoreThatCannotBeWrittenDeletesNothing) {
  Write("mine", 1);
  // A folder that is not empty stands where the record must go, so writing it fails. The restore
  // then answers false and keeps mine, which a restore that succeeds would have dropped.
  fs::create_directories(InDataFolder("Save/Photo/blocked.bytes/inside"));
  EXPECT_FALSE(album().LoadServerPhotogramTransformDataBlocksToMemory({BlockOf({"blocked"})}, true));
  album().Setup();
  EXPECT_THAT(Names(Manual), ElementsAre("mine"));
}

TEST_F(AlbumTest, AStoryPhotographIsMadeOnce) {
  Masters().mStoryDemoDatas = std::make_shared<StoryDemoDatas>();
  Masters().mStoryDemoDatas->datas[4] = {.uniqueid = 4, .storyid = 12, .cityid = 2, .timezone = 2, .stageorderid = 1};

  // No demo data has story 13, so nothing is made.
  EXPECT_FALSE(album().CreateStoryPhoto(13, 0));
  EXPECT_TRUE(album().CreateStoryPhoto(12, 3));
  SkipSeconds(60);
  // Asking again a minute later succeeds without a second photograph: the count stays 1 and
  // CreateTime is still that of the first call.
  EXPECT_TRUE(album().CreateStoryPhoto(12, 3));
  ASSERT_EQ(album().Count(Story), 1);
  const auto record = CityTransformData::Deserialize(album().GetTransformBinary(Story, 0).value());
  // The ID is the story times one hundred plus the second argument: 12 * 100 + 3.
  EXPECT_EQ(record->StoryPhotographID, 1203);
  EXPECT_EQ(record->CityID, 2);
  EXPECT_EQ(record->TimeZone, Define::City::TimeZone::Night);
  EXPECT_NEAR(record->CreateTime, kStartOfTest, 2);
}

TEST_F(AlbumTest, NoTwoPhotographsShareAName) {
  std::set<std::string> names;
  for (int story = 0; story < 200; ++story) names.insert(PhotographManager::StoryPhotographName(story, 0));
  EXPECT_EQ(names.size(), 200);

  player().FriendCode = "123456789012";
  // The generated path carries the owner and the time to the second, and taking it apart gives
  // both back. A story's name has no owner, so a fixed text stands in for the friend code.
  const auto [owner, taken] =
      Define::City::DecomposePhotographPath("Save/" + Define::City::GeneratePhotographPath(".png"));
  EXPECT_EQ(owner, "123456789012");
  EXPECT_EQ(taken, DateTime(2030, 3, 4, 5, 6, 7));
  EXPECT_EQ(Define::City::DecomposePhotographPath("story01203.png").friendCode, "FriendCodeIsEmpty");
}

}  // namespace
}  // namespace jorvel
