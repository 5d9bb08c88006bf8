// A journey to the next city cut short, by a close or a kill, anywhere from the take-off to the landing: the next
// launch flies it again, or lands, and the player comes to the next city. So does a player whom an earlier build left
// in a cleared city, its take-off marked flown but the next city never reached.
#include <fmt/format.h>

#include <filesystem>

#include "engine/animation/animator.h"
#include "game/city/city_constants.h"
#include "game/core/values/stage_id_helper.h"
#include "game/save/files/save_writer.h"
#include "game/save/progress/city_saves.h"
#include "game/save/user_data_manager.h"
#include "platform/settings.h"
#include "support/launch_test.h"
#include "support/test_files.h"
#include "tools/drive/screen_reader.h"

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
    const int left = Data::User::CitySaves::CityBefore(city);
    EXPECT_TRUE(cities().GetCitySaveData(left)->IsWatchTakeOffEffect);
    EXPECT_FALSE(cities().IsJourneyCutShort(left));
  }

  // Whether the sign beside the city's last stage shows that pose.
  static bool SignIs(std::string_view pose) {
    const std::vector<Ref<SceneObject>> found = ScreenReader::FindByEnding("NextCity/Sign/Root");
    if (found.size() != 1) return false;
    const Ref<Animator> animator = found.front()->GetComponent<Animator>();
    return animator && animator->GetCurrentStateInfo().IsName(pose);
  }

  // The player stands at the city's last stage, beside the sign.
  void StandAtLastStage(int city, Define::City::TimeZone zone = Define::City::TimeZone::Day) {
    player().SetCurrentCityID(city);
    player().SetCurrentTimeZone(zone);
    player().SetCurrentStageOrderID(Define::City::kStagesPerCity);
    player().LastSelectStageOrderID = Define::City::kStagesPerCity;
    player().mCurrentStageID = StageIDHelper::OrderIDToStageID(city, Define::City::kStagesPerCity);
  }
  static void SaveToDisk() {
    UserDataManager::Instance().Save();
    ASSERT_TRUE(SaveWriter::Get().Flush());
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

// The sign beside a city's last stage beckons exactly when a tap on it leads on to the next city, and rests greyed when
// the tap only says what is still to do. A city whose every stage is cleared, but which the launch leaves the player in
// and whose next city is not open, leads on by its sign, which once told the player to clear every stage.
TEST_F(CityJourneyCutTest, TheSignLooksAsATapOnItLeads) {
  const struct {
    const char* name;
    const char* progress;
    int city;
    Define::City::TimeZone zone;
    void (*change)(Data::User::CitySaves& cities);
    const char* pose;
    const char* tapLeadsTo;
  } cases[] = {
      {"San Francisco's last stage still to win", "progress 1001060", 1, Define::City::TimeZone::Day, nullptr,
       "OtherStageSpriteStop", "until popup CommonPopupSS\nuntil text Clear every stage of this city"},
      {"San Francisco cleared, London not open and its take-off not due", "progress 1002001", 1,
       Define::City::TimeZone::Day,
       [](Data::User::CitySaves& cities) {
         cities.mCitySaveDict.erase(2);
         cities.GetCitySaveData(1)->IsWatchTakeOffEffect = false;
       },
       "OtherStageSpriteGoToNext", "until city ZephlinOut\nuntil city ZephlinIn"},
      {"London by night, Beijing's day still to clear", "progress 1003001\nprogress 1002060 night", 2,
       Define::City::TimeZone::Night, nullptr, "OtherStageSpriteStop",
       "until popup CommonPopupSS\nuntil text Clear Beijing by day first"},
      {"London by night, Beijing cleared by day", "progress 1004001\nprogress 1002060 night", 2,
       Define::City::TimeZone::Night, nullptr, "OtherStageSpriteGoToNext", "settle\nuntil node CityController_003_02"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchAnew();
    Play(Include("into_city.drive") + c.progress + "\ngoto City\nuntil state City\nsettle");
    StandAtLastStage(c.city, c.zone);
    if (c.change) c.change(cities());
    SaveToDisk();
    Launch();
    Play(fmt::format(
        "settle\nuntil node CityController_{:03}_{:02}\nuntil text {}\nwait 1", c.city, static_cast<int>(c.zone),
        StageIDHelper::StageIDToDisplayID(StageIDHelper::OrderIDToStageID(c.city, Define::City::kStagesPerCity))));
    EXPECT_TRUE(SignIs(c.pose));
    Play(std::string("tap 637 750\n") + c.tapLeadsTo);
  }
}

// A city newly within reach, offered as the player stands in the city before it, all cleared and flown from while it
// was the last: No is kept at once, and a kill then does not fly the player there at the next launch. The sign, or the
// world map, takes them when they choose.
TEST_F(CityJourneyCutTest, ANewCityDeclinedWaitsForThePlayer) {
  const struct {
    const char* name;
    const char* taps;
  } ways[] = {
      {"the sign", "tap 637 750"},
      {"the world map",
       "tap Map/Button\nuntil popup CityListPopup\nwait 1\ntap CityListPopup/Window/Arrows/Next\n"
       "until text Sydney, Australia\nwait 1\ntap CityListPopup/Window/List/Row/Panel/Day/Go"},
  };
  for (const auto& [name, taps] : ways) {
    SCOPED_TRACE(name);
    LaunchAnew();
    Play(Include("into_city.drive") + "progress 1004001\ngoto City\nuntil state City\nsettle");
    StandAtLastStage(3);
    player().mMaxCityID = 3;
    cities().mCitySaveDict.erase(4);
    SaveToDisk();
    Launch();
    Play("until popup NewCityOpenPopup\nwait 1\ntap NewCityOpenPopup/Window/BtnClose\nuntil gone NewCityOpenPopup");
    EXPECT_EQ(player().mCurrentCityID, 3);
    KillAndLaunch();
    Play("settle\nuntil node CityController_003_01\nuntil text 180\nwait 1");
    EXPECT_EQ(player().mCurrentCityID, 3);
    ASSERT_TRUE(cities().GetCitySaveData(4)->IsNewCityOfferDeclined);
    EXPECT_FALSE(cities().IsJourneyCutShort(3));
    EXPECT_TRUE(SignIs("OtherStageSpriteGoToNext"));
    Play(taps);
    ExpectArrivedIn(4);
  }
}

}  // namespace
}  // namespace jorvel
