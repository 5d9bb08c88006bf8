/*
 * Puts a test straight into a running game, in the city state, without playing through the
 * loading. It fills the master tables with made-up cities, stages and countries, marks the game
 * and its state manager as ready, and then runs frames until the user data is ready too. The
 * fixture does this once the engine exists, and does it again whenever a restart has replaced the
 * engine.
 */
#include "support/game_test.h"

#include "game/assets/bundles/addressable_pseudo.h"
#include "game/core/values/stage_id_helper.h"
#include "game/master/collection/country_datas.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/stage_datas.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

// A stage's data id is its display number by day, and 1000 more by night.
std::shared_ptr<StageDatas> MakeStageTable(int cityId, const CityOption& numbers) {
  const auto table = std::make_shared<StageDatas>();
  table->cityid = cityId;
  for (int order = 1; order <= numbers.StageNum(); ++order) {
    const int stageId = StageIDHelper::OrderIDToStageID(cityId, order);
    // With display numbers from 11 to 20, the third stage of the city shows 13; its data ids are
    // 13 by day and 1013 by night.
    const int displayId = numbers.displayid_min + order - 1;
    const auto day = std::make_shared<PuzzleStage>(PuzzleStage{.stagedataid = displayId});
    const auto night = std::make_shared<PuzzleStage>(PuzzleStage{.stagedataid = 1000 + displayId});
    table->stages[stageId] = std::make_shared<Stage>(Stage{stageId, order, displayId, {day, night}});
  }
  return table;
}

void FillMasterTables(int cities, int stagesPerCity) {
  MasterTables& masters = Masters();
  masters.mCityDatas = std::make_shared<CityDatas>();
  masters.mStageOptionDatas = std::make_shared<StageOptionDatas>();
  for (int city = 1; city <= cities; ++city) {
    // The cities share one unbroken run of display numbers: at 10 stages each, city 1 has 1 to 10
    // and city 2 has 11 to 20.
    const CityOption numbers{(city - 1) * stagesPerCity + 1, city * stagesPerCity};
    masters.mCityDatas->datas[city] = {.cityid = city, .orderid = city, .countryid = city};
    masters.mStageOptionDatas->cityoptions[city] = numbers;
    masters.mCityStageDatasDict[city] = MakeStageTable(city, numbers);
  }

  masters.mPlayerCountryDatas = std::make_shared<PlayerCountryDatas>();
  auto& countries = masters.mPlayerCountryDatas->datas;
  // The countries between the first and the Japanese one get an id but no code.
  for (int id = 0; id <= PlayerCountryDatas::INDEX_JAPANESE; ++id) countries[id].id = id;
  countries[0].code = "US";
  countries[PlayerCountryDatas::INDEX_JAPANESE].code = "JP";
}

}  // namespace

GameTest::GameTest() : EngineTest(GameOptions()) { StartGame(); }

EngineOptions GameTest::GameOptions() {
  EngineOptions options = DefaultOptions();
  // A restart copies the engine's options, so the next engine uses the same preferences file.
  options.preferencesFile = Settings::Current().DataFolder() / "preferences.json";
  return options;
}

void GameTest::RestartGame(const std::function<void()>& whileClosed, double clockBack) {
  RestartEngine(whileClosed, clockBack);
  StartGame();
}

void GameTest::StartGame() {
  AddressablePseudo::Instance().UseBakedTree();
  FillMasterTables(kCities, kStagesPerCity);
  game().mInputEnable = true;
  GameMain::Statics().IsLoaded = GameMain::Statics().InitGameFinished = true;
  // Needs the tables filled above, and throws if they hold no city 1.
  GameMain::Statics().mCurrentCityStageDatas = Masters().mCityStageDatasDict.at(1);

  GameStateManager& states = GameStateManager::Instance();
  states.IsInitilized = states.IsRemoteDataLoaded = true;
  states.CurrentState = states.NextGameState = GameStateManager::GameStateType::City;
  states.state.Reset(GameStateManager::StateStep::Main);

  const UserDataManager& manager = UserDataManager::Instance();
  // The frames can do this work only now that the states are set. If the data is not ready within
  // 30 virtual seconds, the test fails but still goes on.
  EXPECT_TRUE(StepUntil([&] { return manager.IsInitilized; }));
}

}  // namespace jorvel
