// Which cities come within reach as cities are cleared, and which state a chosen stage leads to.
#include "game/city/scene/city_scene_test.h"

#include "game/city/scene/city_scene_controller.h"
#include "game/master/manifests.h"
#include "game/save/player/option.h"
#include "game/save/player/player.h"
#include "game/save/progress/story_demo_saves.h"

namespace jorvel {
namespace {

// Clears cities by day in the save, runs the scene's CheckNoClearCity, and reads from
// m_PossibleNewCityId which city it offers by day and by night, with 0 for no offer. How far the
// offer may reach depends on the player's maximum city ids and, if a setting manifest is present,
// on the server's limits. The last test asks for the state that follows a chosen stage and looks
// for a reserved story.
class CityStageChoiceTest : public CitySceneTest {
 protected:
  // A city cleared by day, its take-off seen, and the next one known but not yet open.
  static void ClearByDay(int city) {
    const std::shared_ptr<Data::User::CitySave> save = cities().GetCitySaveData(city);
    save->SetOpen(Zone::Day);
    save->SetClear(Zone::Day);
    save->IsWatchTakeOffEffect = true;
    // The result is dropped: the call is made so that the next city has a save. After cities 1 to
    // 3, city 4 is left known and unopened.
    cities().GetCitySaveData(city + 1);
  }
  static bool IsOpenByDay(int city) {
    // Looks without asking for a save to be made, so a city that has none simply counts as not
    // open.
    const auto save = cities().GetCitySaveDataIfExists(city);
    return save && save->IsOpened(Zone::Day);
  }
  static void ServerLimits(int day, int night) {
    GameMain::Statics().mSettingManifest = std::make_shared<SettingManifest>();
    GameMain::Statics().mSettingManifest->maxcityid = day;
    GameMain::Statics().mSettingManifest->maxcityid_night = night;
  }
};

TEST_F(CityStageChoiceTest, TheCityAfterTheFurthestClearedOneIsOpenedAndOffered) {
  struct Case {
    const char* what;
    int maxCity;
    std::optional<int> serverDayLimit;
    int offered;
    int offeredByNight;
  };
  const Case cases[] = {
      {"the first city cleared, three cities reachable without the server", 1, std::nullopt, 2, 0},
      // The nights are opened up to the furthest city that is reachable, once that is cleared by day.
      {"the third city cleared, and no server to allow a fourth", 3, std::nullopt, 0, 3},
      {"the third city cleared, and the server allowing a fourth", 3, 4, 4, 3},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so what the last one saved, offered or limited is reset here; a
    // badge left at 1 would hide a check that never set it.
    SCOPED_TRACE(c.what);
    *save().mCitys = {};
    save().mOption->SetBadgeValue(Define::Jorvel::BadgeType::Map, 0);
    player().mMaxCityID = c.maxCity;
    player().mMaxCityIDNight = 1;
    player().EnterPuzzleClearedStageOrderID = -1;
    GameMain::Statics().mSettingManifest = nullptr;
    if (c.serverDayLimit) ServerLimits(*c.serverDayLimit, 1);
    for (int city = 1; city <= c.maxCity; ++city) ClearByDay(city);
    mScene->m_PossibleNewCityId.clear();

    EXPECT_FALSE(mScene->CheckNoClearCity()) << "no city is cleared by night";
    EXPECT_EQ(mScene->m_PossibleNewCityId[Zone::Day], c.offered);
    EXPECT_EQ(mScene->m_PossibleNewCityId[Zone::Night], c.offeredByNight);
    if (c.offered > 0) EXPECT_TRUE(IsOpenByDay(c.offered));
    EXPECT_EQ(save().mOption->GetBadgeValue(Define::Jorvel::BadgeType::Map), 1) << "the map button tells of it";
  }
}

TEST_F(CityStageChoiceTest, AnUnfinishedCityOffersNothingAndAClearedNightIsReported) {
  player().mMaxCityID = 1;
  ClearByDay(1);
  cities().GetCitySaveData(2)->SetOpen(Zone::Day);
  // This night clear is what the result reports; the day's offer is checked apart from it.
  cities().GetCitySaveData(1)->SetClear(Zone::Night);
  EXPECT_TRUE(mScene->CheckNoClearCity());
  EXPECT_EQ(mScene->m_PossibleNewCityId[Zone::Day], 0) << "the second city is open, and still to clear";
}

TEST_F(CityStageChoiceTest, AStageWithoutAnOpeningStoryIsPlayedAtOnceAndReservesNothing) {
  // This fixture knows no stories.
  EXPECT_EQ(mScene->GetDecideStageTransition(7), StateMode::GotoPuzzle);
  EXPECT_FALSE(save().mStoryDemos->HasReserve());
}

}  // namespace
}  // namespace jorvel
