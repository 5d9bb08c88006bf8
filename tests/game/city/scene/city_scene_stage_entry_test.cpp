// The city's way into a stage: the start popup, what Play spends and notes for the map, and what the player sees when
// the stage cannot be opened.
#include "game/city/scene/city_scene_test.h"

#include "game/city/scene/city_scene_controller.h"
#include "game/master/stages/stage_datas.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"

namespace jorvel {
namespace {

// Drives the city scene from a chosen stage to the start popup and on to the puzzle, and checks
// what the different ways out leave behind: the next game state, the heart count, and the stage
// order and cleared order noted on the player. The fixture puts the player on stage 5 of city 1
// with stages up to 7 unlocked; tests then open the popup, and tap Play or close it. NextState
// stays at City until the scene has decided to leave.
constexpr int kOrder = 5;
// The id of stage kOrder in city 1; the two must change together, since tests set the order and
// expect this id.
constexpr int kStage = 1001005;
constexpr int kUnlockedUpTo = 7;

class CityStageEntryTest : public CitySceneTest {
 protected:
  using GameStateType = GameStateManager::GameStateType;

  CityStageEntryTest() {
    // Online, the popup would ask the server for the stage's ranking.
    game().OfflineMode = true;
    player().SetCurrentStageOrderID(kOrder);
    firstCity()->ProgressStageUnlockStatus(Zone::Day, kUnlockedUpTo);
    // Starting values that a real entry replaces, with 5 and 6 in the plain case, so an entry that
    // was not noted shows.
    player().EnterPuzzleStageOrderID = 0;
    player().EnterPuzzleClearedStageOrderID = -1;
  }

  static Data::User::Item& items() { return *save().mItem; }
  static GameStateType NextState() { return GameStateManager::Instance().NextGameState; }

  void OpenStartPopup() {
    // The popup is not there as soon as the mode changes; without the waits, a tap could come too
    // early.
    mScene->ChangeMode(StateMode::GotoPuzzle);
    UntilPopup(Key::StagePlayPopup);
    Settle();
  }
  void Play() { Tap("StagePlayPopup/Window/Buttons/Pair/BtnPlay"); }
};

// With infinite lives, or without.
class CityStagePlayTest : public CityStageEntryTest, public testing::WithParamInterface<bool> {};

TEST_P(CityStagePlayTest, PlaySpendsAHeartUnlessLivesAreInfiniteAndNotesTheEntryForTheMap) {
  const bool infinite = GetParam();
  items().mIsInfinityLifeState = infinite;
  if (infinite) items().AddInfinityLifeTime(3600);
  const int lives = items().LifeCount();

  OpenStartPopup();
  Play();

  EXPECT_EQ(NextState(), GameStateType::Puzzle);
  EXPECT_EQ(items().LifeCount(), infinite ? lives : lives - 1);
  EXPECT_EQ(player().EnterPuzzleStageOrderID, kOrder);
  // The stages before the last unlocked one count as cleared: 7 unlocked gives 6.
  EXPECT_EQ(player().EnterPuzzleClearedStageOrderID, kUnlockedUpTo - 1);
  ASSERT_TRUE(GameMain::Statics().mStage);
  EXPECT_EQ(GameMain::Statics().mStage->stageid, kStage);
  EXPECT_TRUE(GameMain::Statics().mPuzzleStageParData) << "the puzzle is handed the stage's rules";
  RestartGame();
  // items() looks the save up anew, so this is the count loaded after the restart, not the object
  // from before it.
  EXPECT_EQ(items().LifeCount(), infinite ? lives : lives - 1) << "saved before the puzzle starts";
}

INSTANTIATE_TEST_SUITE_P(Lives, CityStagePlayTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Infinite" : "Counted"; });

TEST_F(CityStageEntryTest, ClosingTheStartPopupSpendsNothingAndGoesBackToTheHub) {
  const int lives = items().LifeCount();
  OpenStartPopup();
  Tap("StagePlayPopup/Window/BtnClose");
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_EQ(items().LifeCount(), lives);
  EXPECT_EQ(NextState(), GameStateType::City);
  EXPECT_EQ(player().EnterPuzzleStageOrderID, 0);
  EXPECT_EQ(mScene->GetLastTransitionNum(StateMode::GotoPuzzle, false), 1);
}

TEST_F(CityStageEntryTest, WithoutHeartsPlayOffersHeartsAndTheStageIsNotEntered) {
  // Taking away the whole count leaves zero hearts, whatever the player started with.
  items().SubLifeCount(items().LifeCount());
  OpenStartPopup();
  Play();
  EXPECT_NE(popups().CurrentPopup()->Id(), "StagePlayPopup") << "hearts are offered over the start popup";
  EXPECT_EQ(NextState(), GameStateType::City);
  EXPECT_EQ(mScene->Mode(), StateMode::GotoPuzzle);
  EXPECT_EQ(player().EnterPuzzleStageOrderID, 0);
}

TEST_F(CityStageEntryTest, AStageThatCannotBeOpenedIsExplainedAndTheHubTakesInputAgain) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"a stage missing from the city's table", [] { player().SetCurrentStageOrderID(kStagesPerCity + 1); }},
      {"a city without a table", [] { GameMain::Statics().mCurrentCityStageDatas = nullptr; }},
      {"a stage whose rules are not among the assets",
       [] {
         // Copying the table copies pointers to its stages, so the stage is copied too before its
         // rules are replaced; changing it in place would alter the master table itself.
         const auto table = std::make_shared<StageDatas>(*Masters().mCityStageDatasDict.at(1));
         auto stage = std::make_shared<Stage>(*table->GetStage(kStage));
         stage->puzzlestages = {std::make_shared<PuzzleStage>(PuzzleStage{.stagedataid = 999999}), nullptr};
         table->stages[kStage] = stage;
         GameMain::Statics().mCurrentCityStageDatas = table;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the stage or table that the case before has changed, so that each case fails for its
    // own reason.
    player().SetCurrentStageOrderID(kOrder);
    GameMain::Statics().mCurrentCityStageDatas = Masters().mCityStageDatasDict.at(1);
    c.arrange();
    const int lives = items().LifeCount();

    mScene->ChangeMode(StateMode::GotoPuzzle);
    UntilPopup(Key::CommonPopupSS);
    EXPECT_THAT(Texts(), testing::Contains("Can't Open the Stage"));
    Tap("BtnOK");
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_EQ(items().LifeCount(), lives);
    EXPECT_EQ(NextState(), GameStateType::City);
  }
}

TEST_F(CityStageEntryTest, TheSpecialModeEntersTheStageAfterItsClearedOnesWhateverPointWasTapped) {
  Data::User::JorvelModeSaves& special = *save().mJorvelModeSaves;
  player().mCurrentCityID = Define::City::CITY_ID_JORVEL;
  special.mChallengeStage = kStage;
  // The entry is the cleared count plus one, 11 + 1 = 12, though the fixture's current stage is 5.
  special.mClearCount = 11;
  OpenStartPopup();
  Play();
  EXPECT_EQ(NextState(), GameStateType::Puzzle);
  EXPECT_EQ(player().EnterPuzzleStageOrderID, 12);
  EXPECT_EQ(player().EnterPuzzleClearedStageOrderID, 11);
}

TEST_F(CityStageEntryTest, AForcedEntryLeavesForThePuzzleAfterAPauseWithoutThePopupOrAHeart) {
  const int lives = items().LifeCount();
  mScene->ChangeMode(StateMode::ForceGotoPuzzle);
  // After 0.4 seconds the scene must still be waiting, so a leave without the pause would show
  // here.
  StepSeconds(0.4);
  EXPECT_EQ(NextState(), GameStateType::City);
  ASSERT_TRUE(StepUntil([&] { return NextState() == GameStateType::Puzzle; }, 1));
  EXPECT_TRUE(game().PuzzleNextShowOpenStagePlayPopup);
  EXPECT_TRUE(popups().ActivePopup().empty());
  EXPECT_EQ(items().LifeCount(), lives);
}

TEST_F(CityStageEntryTest, OnlyTheLastPartnerRewardIsKeptForTheMap) {
  CitySceneController::SetEffectiveRewardItemID(3, 20001);
  CitySceneController::SetEffectiveRewardItemID(4, 20002);
  // Only what was saved outlasts this, so the reward under key 4 must have replaced the one under
  // 3 in the save too.
  RestartGame();
  const auto& rewards = cities().GetCitySaveData(1)->ReceivedEffectRewardItem;
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards.at(4), 20002);
}

}  // namespace
}  // namespace jorvel
