// A journey to the next city cut short, by a close or a kill, anywhere from the take-off to the landing: the next
// launch flies it again, or lands, and the player comes to the next city. So does a player whom an earlier build left
// in a cleared city, its take-off marked flown but the next city never reached.
#include <fmt/format.h>

#include <filesystem>

#include "game/core/values/stage_id_helper.h"
#include "game/save/files/save_writer.h"
#include "game/save/progress/city_saves.h"
#include "game/save/user_data_manager.h"
#include "platform/settings.h"
#include "support/launch_test.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

// The downloads are kept over a kill as they are, and so is the built-in server's database, which a copy taken
// while it works might tear; the folder's lock is the running game's.
bool KeptOverAKill(const fs::path& entry) {
  const std::string name = entry.filename().string();
  return name == "aa" || name == "Server" || name == "lock";
}

void CopyFolder(const fs::path& from, const fs::path& to) {
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    if (!KeptOverAKill(entry.path())) fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::recursive);
  }
}

std::string Include(std::string_view step) {
  return "include " + (SourceDir() / "tests/playthroughs/steps" / step).string() + "\n";
}

// From a new player to the OK of the last lesson that the clear of the city's last stage brings: in San Francisco
// that of souvenir boxes, in London that of night mode, which opens there.
std::string ToLastLesson(int lastStage, bool nightOpens) {
  std::string script = Include("into_city.drive") + fmt::format("progress {}\n", lastStage) +
                       "goto City\nuntil state City\nsettle\n" + Include("win_into_story.drive") +
                       "tap StorySkip\nuntil popup CityClearPopupD\nwait 2\nback\nuntil popup TutorialImagePopup\n";
  if (nightOpens) script += "until text 1/2\nwait 1\ntap BtnNext\nuntil text 2/2\nwait 1\n";
  return script + "tap TutorialImagePopup/Window/Content/Bar/BtnOK";
}

class CityJourneyCutTest : public LaunchTest {
 protected:
  static Data::User::CitySaves& cities() { return *Data::UserData::Instance().mCitys; }

  // A game of a new player.
  void LaunchAnew() {
    Launch([] {
      for (const fs::directory_entry& entry : fs::directory_iterator(Settings::Current().DataFolder())) {
        if (entry.path().filename() != "lock") fs::remove_all(entry.path());
      }
    });
  }

  // What a kill leaves: the files as the disk holds them once the writes under way have ended, and nothing of what
  // was still to be written, nor of what the close writes.
  void KillAndLaunch() {
    const fs::path data = Settings::Current().DataFolder();
    const TempDir kept;
    bool copied = false;
    SaveWriter::Get().WhenWritten([&](bool) {
      CopyFolder(data, kept.path());
      copied = true;
    });
    Until([&] { return copied; });
    Launch([&] {
      for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        if (!KeptOverAKill(entry.path())) fs::remove_all(entry.path());
      }
      CopyFolder(kept.path(), data);
    });
  }

  // The player has come to `city`: it is open, landed in and current, and the city before is marked flown from.
  void ExpectArrivedIn(int city) {
    Play(fmt::format("settle\nuntil node CityController_{:03}_01", city));
    EXPECT_EQ(player().mCurrentCityID, city);
    const auto there = cities().GetCitySaveDataIfExists(city);
    ASSERT_TRUE(there);
    EXPECT_TRUE(there->IsOpened(Define::City::TimeZone::Day));
    EXPECT_TRUE(there->IsWatchLandingEffect);
    EXPECT_TRUE(cities().GetCitySaveData(city - 1)->IsWatchTakeOffEffect);
    EXPECT_FALSE(cities().IsJourneyCutShort(city - 1));
  }
};

// Each journey from its city's last lesson, the last step before the take-off.
struct Journey {
  const char* name;
  int lastStage;
  bool nightOpens;
};

class CityJourneyCutAtTest : public CityJourneyCutTest, public testing::WithParamInterface<Journey> {};

TEST_P(CityJourneyCutAtTest, ACloseOrAKillAnywhereInTheJourneyLeavesThePlayerToReachTheNextCity) {
  const Journey& journey = GetParam();
  // Seconds after the lesson's OK. Until about 2.5 s the silhouette closes over the take-off; the flight follows, in
  // which the next city is made, opened and made current, and then the landing.
  const struct {
    double seconds;
    bool kill;
  } cuts[] = {{1.1, false}, {2.5, false}, {3.2, false}, {2.6, true}, {2.8, true}, {3.7, true}, {6, true}};
  for (const auto& [seconds, kill] : cuts) {
    SCOPED_TRACE(fmt::format("{} at {} s", kill ? "a kill" : "a close", seconds));
    LaunchAnew();
    Play(ToLastLesson(journey.lastStage, journey.nightOpens));
    Play(fmt::format("wait {}", seconds));
    if (kill) {
      KillAndLaunch();
    } else {
      Launch();
    }
    ExpectArrivedIn(StageIDHelper::ExtractionCityIDFromStageID(journey.lastStage) + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Journeys, CityJourneyCutAtTest,
                         testing::Values(Journey{"SanFranciscoToLondon", 1001060, false},
                                         Journey{"LondonToBeijing", 1002060, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// As an earlier build left a player cut off in San Francisco, all cleared and its take-off marked: the next launch
// flies on to London, wherever on the ring the player stands.
TEST_F(CityJourneyCutTest, ALaunchTakesOnAPlayerStrandedByAnEarlierBuild) {
  const struct {
    const char* name;
    void (*strand)(Data::User::CitySaves& cities);
  } strandings[] = {
      {"London has no save", [](Data::User::CitySaves& cities) { cities.mCitySaveDict.erase(2); }},
      {"London has a save of its own, not open",
       [](Data::User::CitySaves& cities) { cities.SetCitySave(2, std::make_shared<Data::User::CitySave>()); }},
      {"London is open, but was never landed in",
       [](Data::User::CitySaves& cities) {
         const auto london = std::make_shared<Data::User::CitySave>();
         london->SetOpen(Define::City::TimeZone::Day);
         cities.SetCitySave(2, london);
       }},
  };
  for (const auto& [name, strand] : strandings) {
    SCOPED_TRACE(name);
    LaunchAnew();
    Play(Include("into_city.drive") + "progress 1002001\ngoto City\nuntil state City\nsettle");
    player().SetCurrentCityID(1);
    player().SetCurrentStageOrderID(30);
    player().LastSelectStageOrderID = 30;
    player().mCurrentStageID = 1001030;
    strand(cities());
    ASSERT_TRUE(cities().IsJourneyCutShort(1));
    UserDataManager::Instance().Save();
    ASSERT_TRUE(SaveWriter::Get().Flush());
    Launch();
    ExpectArrivedIn(2);
  }
}

// A city whose every stage is cleared, but whose take-off is not due by itself (here the stage last played is one of
// London's, not cleared) and whose next city is not open, is left by the sign beside its last stage, which once told
// the player to clear every stage.
TEST_F(CityJourneyCutTest, TheSignOfAClearedCityLeadsOn) {
  LaunchAnew();
  Play(Include("into_city.drive") + "progress 1002001\ngoto City\nuntil state City\nsettle");
  player().SetCurrentCityID(1);
  player().SetCurrentStageOrderID(60);
  player().LastSelectStageOrderID = 60;
  player().mCurrentStageID = 1002001;
  cities().mCitySaveDict.erase(2);
  cities().GetCitySaveData(1)->IsWatchTakeOffEffect = false;
  UserDataManager::Instance().Save();
  ASSERT_TRUE(SaveWriter::Get().Flush());
  Launch();
  Play("settle\nuntil node CityController_001_01\nuntil text 60\nwait 1\ntap 637 750\nuntil city ZephlinOut");
  ExpectArrivedIn(2);
}

}  // namespace
}  // namespace jorvel
