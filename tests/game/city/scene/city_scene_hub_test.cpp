// The hub's cascade: which of several due things it turns to first, that each of its states ends with its cause gone,
// so that the hub comes to rest, and the reveal of the next stage buttons after a fifteenth stage.
#include "game/city/scene/city_scene_test.h"

#include "game/city/scene/city_scene_controller.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "support/queued_logs.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;
using Zone = Define::City::TimeZone;

// Partner and story ids serve only the races, which end at the first state entered, so neither the
// reward nor the story has to play through. The booster is also used where ShowLostItems must run
// to its end.
constexpr int kPartner = 20001;
constexpr int kFreeBooster = 10101;
constexpr int kUnknownStory = 987654;

// What may be due when the hub runs.
enum class Due {
  // Listed in the order of the rows of kRaces. The switch in Arrange has no default, so a new
  // enumerator without a case there would arrange nothing, and its test would wait for a state
  // that nobody made due.
  Landing,
  PartnerReward,
  Story,
  NameCurtain,
  SouvenirBox,
  ForcedStage,
  DailySale,
  RevealStep,
  Tutorial,
  Maintenance,
  Highlights,
  LostItems,
  NewDayCity,
  NewNightCity,
  NoticeBoard,
};

Data::UserData& Save() { return Data::UserData::Instance(); }
Data::User::Player& ThePlayer() { return *Save().mPlayer; }
std::shared_ptr<Data::User::CitySave> FirstCity() { return Save().mCitys->GetCitySaveData(1); }

// Makes one thing due by writing the state that the hub reads, partly in the save and partly in
// the scene. Calls add up, which is how a race makes several things due at once, so all of them
// belong before the change to StateMode::City.
void Arrange(Due due, CitySceneController& scene) {
  switch (due) {
    case Due::Landing: FirstCity()->IsWatchLandingEffect = false; return;
    case Due::PartnerReward:
      FirstCity()->ReceivedEffectRewardItem[ThePlayer().CurrentStageOrderID()] = kPartner;
      return;
    case Due::Story: Save().mStoryDemos->ReserveStory(kUnknownStory); return;
    case Due::NameCurtain: FirstCity()->IsWatchCityNameCurtain = false; return;
    case Due::SouvenirBox:
      Save().mStages->SetPuzzleStageClear(StageIDHelper::OrderIDToStageID(1, Define::City::kStagesPerCity), Zone::Day,
                                          1, 1);
      return;
    case Due::ForcedStage: scene.m_ForceGotoPuzzleMode = true; return;
    case Due::DailySale:
      Save().mStages->SetPuzzleStageClear(StageIDHelper::OrderIDToStageID(1, 15), Zone::Day, 1, 1);
      ThePlayer().TutorialFlag.On(Define::TutorialFlag::Id::DailySale);
      return;
    case Due::RevealStep:
      // At step 1, a latest clear this many stages into the city makes the next reveal due. Both
      // values are needed: the same clear at a later step reveals nothing.
      ThePlayer().mLatestClearStageID = StageIDHelper::OrderIDToStageID(1, Define::City::STEP_SHOW_STAGE_BUTTON_OFFSET);
      FirstCity()->WatchShowStageButtonStep = 1;
      return;
    case Due::Tutorial: scene.mTutorialRequests.push_back(Define::TutorialFlag::Id::MAP_HFRIEND); return;
    case Due::Maintenance: GameMain::Instance().RequestMaintenancePopup = true; return;
    // An empty map is what makes the highlights due; showing them fills it again.
    case Due::Highlights: Save().mCitys->NoticeEffectState.clear(); return;
    case Due::LostItems: scene.m_LostItems[kFreeBooster] = 1; return;
    // Any id above 0 counts as a city to offer, and the state that offers it must leave 0 or less
    // behind.
    case Due::NewDayCity: scene.m_PossibleNewCityId[Zone::Day] = 2; return;
    case Due::NewNightCity: scene.m_PossibleNewCityId[Zone::Night] = 2; return;
    case Due::NoticeBoard: ThePlayer().HasShowNoticePopup = true; return;
  }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. `first` is the first state entered other than City itself.
struct Race {
  std::string name;
  std::vector<Due> due;
  StateMode first;
};

// Each case is due together with those of the rows below it.
const Race kRaces[] = {
    {"TheLandingComesBeforeAll",
     {Due::Landing, Due::PartnerReward, Due::Story, Due::NameCurtain},
     StateMode::ZephlinIn},
    {"APartnerRewardBeforeAStory",
     {Due::PartnerReward, Due::Story, Due::NameCurtain},
     StateMode::ShowDialogAchieveReward},
    {"AStoryBeforeTheNameCurtain", {Due::Story, Due::NameCurtain, Due::SouvenirBox}, StateMode::StoryDemo},
    {"TheNameCurtainBeforeTheSouvenirBox", {Due::NameCurtain, Due::SouvenirBox}, StateMode::ShowCityNameCurtain},
    {"TheSouvenirBoxBeforeTheNewCity", {Due::SouvenirBox, Due::LostItems, Due::NewDayCity}, StateMode::GiveSouvenirBox},
    {"AQueuedTutorialHoldsTheSouvenirBoxBack", {Due::SouvenirBox, Due::Tutorial}, StateMode::Tutorial},
    {"AForcedStageBeforeTheDailySale", {Due::ForcedStage, Due::DailySale, Due::RevealStep}, StateMode::ForceGotoPuzzle},
    {"TheDailySaleBeforeTheReveal", {Due::DailySale, Due::RevealStep}, StateMode::DailySale},
    {"TheRevealBeforeATutorial",
     {Due::RevealStep, Due::Tutorial, Due::Maintenance},
     StateMode::InspectionShowStageButtonStep},
    {"ATutorialBeforeMaintenance", {Due::Tutorial, Due::Maintenance, Due::Highlights}, StateMode::Tutorial},
    {"MaintenanceBeforeTheHighlights", {Due::Maintenance, Due::Highlights}, StateMode::MaintenanceGoToTitle},
    {"TheHighlightsBeforeLostItems", {Due::Highlights, Due::LostItems}, StateMode::NoticeSomethingPossibleEffect},
    {"LostItemsBeforeANewCity", {Due::LostItems, Due::NewDayCity}, StateMode::ShowLostItems},
    {"ANewDayCityBeforeANewNightCity",
     {Due::NewDayCity, Due::NewNightCity, Due::NoticeBoard},
     StateMode::ShowDialogOpenNewCity},
    {"ANewNightCityBeforeTheNoticeBoard", {Due::NewNightCity, Due::NoticeBoard}, StateMode::ShowDialogOpenNewNightMode},
    {"TheNoticeBoardLast", {Due::NoticeBoard}, StateMode::Notice},
};

class CityHubRaceTest : public CitySceneTest, public testing::WithParamInterface<Race> {};

TEST_P(CityHubRaceTest, TheFirstDueRowWins) {
  // Shared with the subscription, which holds its own copy of the pointer, so the list stays valid
  // for as long as the scene may still report a state. Subscribing before the mode changes keeps
  // the first entry from being missed.
  const auto entered = std::make_shared<std::vector<StateMode>>();
  mScene->OnStateEnter().Subscribe(mScene, [entered](StateMode state) { entered->push_back(state); });
  for (const Due due : GetParam().due) Arrange(due, *mScene);
  mScene->ChangeMode(StateMode::City);
  // Searches afresh on each call, since a push_back may move the vector's storage and leave an
  // older iterator dangling. City is skipped because the hub's own entry is recorded too.
  const auto turnedTo = [entered] {
    return std::ranges::find_if(*entered, [](StateMode state) { return state != StateMode::City; });
  };
  ASSERT_TRUE(StepUntil([&] { return turnedTo() != entered->end(); })) << "the hub stayed idle";
  EXPECT_EQ(*turnedTo(), GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(Cascade, CityHubRaceTest, testing::ValuesIn(kRaces),
                         [](const auto& info) { return info.param.name; });

class CityHubTest : public CitySceneTest {
 protected:
  // Runs the hub until it rests, closing what it shows on the way.
  void RunHub() {
    // The assertions here return from this helper only, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well. Up to four taps are allowed; a popup still waiting
    // after the fourth fails the test instead of looping forever.
    mScene->ChangeMode(StateMode::City);
    for (int shown = 0; !Idle(); ++shown) {
      ASSERT_TRUE(StepUntil([&] { return Idle() || PopupOpen(); }))
          << "the scene stays in state " << static_cast<int>(mScene->Mode());
      if (Idle()) break;
      ASSERT_LT(shown, 4) << "the hub keeps showing popups";
      Settle();
      // BtnNext goes before BtnOK so that a popup of several pages is leafed through to its end.
      // Each page turned uses up one of the four taps.
      Tap(IsShown("BtnClose") ? "BtnClose" : IsShown("BtnNext") ? "BtnNext" : "BtnOK");
    }
  }
  // A popup still on its way in or out does not count, as a tap would come too early or too late.
  static bool PopupOpen() { return popups().GetActivePopupCount() > 0 && !popups().IsBusy(); }
};

// One scene and one save serve all the cases in turn, so a cause left behind by one would also
// disturb those after it.
TEST_F(CityHubTest, EachStateThatTheHubTurnsToRemovesItsCause) {
  struct Case {
    Due due;
    StateMode state;
    // Asks whether the hub would turn to the state again. The scene comes as const, hence at() on
    // the city map, where operator[] would not compile. The daily sale is judged by the scene's
    // m_DailySaleCheck, not by the clear that Arrange records.
    std::function<bool(const CitySceneController&)> stillDue;
  };
  const Case cases[] = {
      {Due::NameCurtain, StateMode::ShowCityNameCurtain, [](auto&) { return !FirstCity()->IsWatchCityNameCurtain; }},
      {Due::DailySale, StateMode::DailySale, [](auto& scene) { return scene.m_DailySaleCheck; }},
      {Due::Highlights, StateMode::NoticeSomethingPossibleEffect,
       [](auto&) { return Save().mCitys->NoticeEffectState.empty(); }},
      {Due::LostItems, StateMode::ShowLostItems, [](auto& scene) { return !scene.m_LostItems.empty(); }},
      {Due::NewDayCity, StateMode::ShowDialogOpenNewCity,
       [](auto& scene) { return scene.m_PossibleNewCityId.at(Zone::Day) > 0; }},
      {Due::NewNightCity, StateMode::ShowDialogOpenNewNightMode,
       [](auto& scene) { return scene.m_PossibleNewCityId.at(Zone::Night) > 0; }},
      {Due::NoticeBoard, StateMode::Notice, [](auto&) { return ThePlayer().HasShowNoticePopup; }},
      {Due::RevealStep, StateMode::InspectionShowStageButtonStep,
       [](auto&) { return FirstCity()->CanShowStageButtonStep(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // The count runs on through the whole loop, so each case is measured from its own start.
    // Exactly one more visit means that the state was neither skipped nor repeated.
    const int before = TimesLeft(c.state);
    Arrange(c.due, *mScene);
    ASSERT_NO_FATAL_FAILURE(RunHub());
    EXPECT_EQ(TimesLeft(c.state), before + 1) << "the hub turned to it once";
    EXPECT_FALSE(c.stillDue(*mScene));
  }
}

TEST_F(CityHubTest, AFifteenthStageClearedFromTheCityRevealsTheNextStepOfStageButtons) {
  struct Case {
    int clearedOrder;
    int step;
    Zone zone;
    int stepAfter;
  };
  // Step n moves on at stage 15 * n by day: 15 at step 1 gives 2, and 45 at step 3 gives 4. Stage
  // 14 falls short of 15 and 30 falls short of the 45 that step 3 wants, step 4 is the last, and
  // by night nothing moves.
  const Case cases[] = {
      {15, 1, Zone::Day, 2}, {14, 1, Zone::Day, 1}, {30, 2, Zone::Day, 3},   {45, 3, Zone::Day, 4},
      {30, 3, Zone::Day, 3}, {60, 4, Zone::Day, 4}, {15, 1, Zone::Night, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cleared " << c.clearedOrder << " at step " << c.step);
    const int before = TimesLeft(StateMode::InspectionShowStageButtonStep);
    ThePlayer().mCurrentTimeZone = c.zone;
    ThePlayer().mLatestClearStageID = StageIDHelper::OrderIDToStageID(1, c.clearedOrder);
    FirstCity()->WatchShowStageButtonStep = c.step;
    ASSERT_NO_FATAL_FAILURE(RunHub());
    EXPECT_EQ(FirstCity()->WatchShowStageButtonStep, c.stepAfter);
    // One visit for each step gained: 2 - 1 = 1 for stage 15 by day, 1 - 1 = 0 for stage 14.
    EXPECT_EQ(TimesLeft(StateMode::InspectionShowStageButtonStep) - before, c.stepAfter - c.step);
    EXPECT_EQ(mScene->m_AfterTheNextModePlan, StateMode::None);
  }
}

TEST_F(CityHubTest, PhotoModeIsOpenedOnceAndRestsUntilTheCameraIsTried) {
  ThePlayer().OtherFlag.On(Define::OtherFlag::Id::OpenPhotoMode);
  ThePlayer().mLatestClearStageID = Define::City::STAGE_ID_OPEN_PHOTOMODE;
  // Step 4 is the last, so no reveal of stage buttons competes with photo mode.
  FirstCity()->WatchShowStageButtonStep = 4;
  ThePlayer().AlreadyShowGuidanceMigrateIdPopup = true;
  // Not RunHub, which waits for the hub to idle or for a popup, while here the scene is to rest in
  // OpenPhotoMode.
  mScene->ChangeMode(StateMode::City);
  ASSERT_TRUE(StepUntil([&] { return mScene->Mode() == StateMode::OpenPhotoMode && !mScene->IsBusy(); }));
  // The state has already been reached and is no longer busy; two more seconds show that it does
  // not move on by itself.
  StepSeconds(2);
  EXPECT_EQ(mScene->Mode(), StateMode::OpenPhotoMode);
  // As the camera button does; photo mode rests until the player leaves it.
  mScene->ChangeMode(StateMode::Photogram);
  ASSERT_TRUE(StepUntil([&] { return mScene->Mode() == StateMode::Photogram && !mScene->IsBusy(); }));
  StepSeconds(2);
  EXPECT_EQ(mScene->Mode(), StateMode::Photogram);
  mScene->ChangeMode(StateMode::City);
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_TRUE(Save().mCitys->OpenedPhotoMode);
  // The flag and the latest clear are still as set above, so only the record in OpenedPhotoMode
  // can keep this second run from opening photo mode again. The count therefore stays at 1.
  ASSERT_NO_FATAL_FAILURE(RunHub());
  EXPECT_EQ(TimesLeft(StateMode::OpenPhotoMode), 1);
}

TEST_F(CityHubTest, TheEndOfUnlimitedHeartsIsAnnouncedAndLoggedOnceWhileTheHubIdles) {
  // The save says that unlimited hearts are running, though the test has granted none, so the hub
  // finds them at their end.
  save().mItem->mIsInfinityLifeState = true;
  ASSERT_NO_FATAL_FAILURE(RunHub());
  // Waited for after RunHub has returned, since the announcement comes from the idling hub and not
  // from a state of the cascade.
  UntilPopup(AddressableKeyEnum::EndInfinityHeartPopup);
  EXPECT_FALSE(save().mItem->mIsInfinityLifeState);
  EXPECT_THAT(QueuedLogs(Define::ActionLog::KIND::item_end_infiniteheart), testing::SizeIs(1));
}

}  // namespace
}  // namespace jorvel
