/*
 * Drives the mission manager through photos, puzzle signals, logins, day changes and event runs,
 * and checks progress, badges, logs and rewards in the save. The fixture waits until the manager
 * is checking missions; events then load with a schedule id, a start and an end, which decide
 * whether progress counts and whether earlier progress is kept. Changes to a value are mostly
 * noticed by checks that run with the frames, so tests step frames between changing a value and
 * reading its effects. Restarting the game shows what was really written to the save.
 */
#include "game/events/missions/mission_manager.h"

#include "game/core/time/date_time_util.h"
#include "game/master/stages/puzzle_object_datas.h"
#include "game/puzzle/rules/mission_hooks.h"
#include "game/save/backup/transfer_save.h"
#include "game/save/items/item.h"
#include "game/save/player/option.h"
#include "game/save/progress/mission_saves.h"
#include "support/queued_logs.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

using Define::City::TimeZone;
using Define::Jorvel::BadgeType;
using Define::Mission::KIND;
using Status = Data::User::MissionSave::MISSIONSTATUS;

constexpr int kDay = 86400;
constexpr int kDayPhoto = 1001009, kNightPhoto = 1001017, kBeginnerPhoto = 3000010;
constexpr int kDailyPlays = 2000001, kAllDaily = 2000006;
constexpr int kEventLogin = 5001001, kEventLogins = 5001002, kEventStars = 5001005;
constexpr char kEvent[] = "EventMissionData_001";
constexpr int kEventId = 1;
// The schedule's ids of the event's runs, which the server numbers in turn.
constexpr int kFirstRunId = 2000000;

class MissionTest : public ScreenTest {
 protected:
  MissionTest() {
    player().mCurrentCityID = 1;
    // The city is chosen first, then the manager is given time to start checking, and only then
    // are the city's missions refreshed.
    EXPECT_TRUE(StepUntil([] { return missions().IsCheckingMission(); }));
    missions().RefreshCityMission();
  }

  static MissionManager& missions() { return MissionManager::Instance(); }
  // Looks the mission up in the current save on every call, so it can be used again after a
  // restart or a restore.
  static Data::User::MissionSave& progress(int id) { return *save().mMissions->GetMissionSave(id); }
  static int Badge(BadgeType badge) { return save().mOption->GetBadgeValue(badge); }

  void LoadEvent(int64_t secondsLeft) {
    const int64_t now = DateTimeUtil::NowSeconds();
    // The event began a day ago. A negative value for the seconds left puts its end in the past,
    // so -1 gives an event that ended a second ago.
    LoadRun(0, now - kDay, now + secondsLeft);
  }
  void LoadRun(int number, int64_t start, int64_t end) { LoadRun(std::to_string(kFirstRunId + number), start, end); }
  // Loads the set under the given schedule id and steps until the load has completed, so the
  // caller can read the missions at once.
  void LoadRun(const std::string& scheduleId, int64_t start, int64_t end) {
    const Completion<MissionManager::SetPtr> loaded;
    missions().LoadEventMission(kEvent, loaded, {}, {scheduleId, start, end});
    Finish(loaded);
  }
  void LogIn() {
    // The manager picks the missions concerned and hands back their ids; LoginWhileEventValid then
    // counts the login. The frames afterwards let the manager notice a goal that was reached.
    missions().UpdateEventMission_Login([](int id) { missions().LoginWhileEventValid(id); });
    StepFrames();
  }
  // As the to-do list does.
  static void Claim(int id) {
    progress(id).SetStatus(Status::CLOSE);
    // Saved at once, so that a restart right after the claim still finds it.
    save().SaveMissionData();
  }
};

TEST_F(MissionTest, ClearsAreBadgedLoggedAndAnnouncedInTurn) {
  missions().TakePhoto(false, 0, 0);
  StepSeconds(0.8);
  EXPECT_EQ(progress(kDayPhoto).Status(), Status::CLEAR);
  EXPECT_EQ(progress(kBeginnerPhoto).Status(), Status::CLEAR);
  // The photo counts for the day mission and the beginner's one; the night mission must not move.
  EXPECT_EQ(progress(kNightPhoto).Value0(), 0);
  EXPECT_EQ(Badge(BadgeType::Mission_AllCity), 1);
  EXPECT_EQ(Badge(BadgeType::Mission_Event), 1);
  const auto logs = QueuedLogs(Define::ActionLog::KIND::full_todo);
  // Two missions were cleared by one photo, and each is logged once.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0]["todo_type"], 3);
  EXPECT_EQ(logs[1]["todo_id"], kDayPhoto);

  EXPECT_EQ(TextAt("Description"), "Take photos");
  Shot("mission_notice");
  UseLanguage(LANGUAGE::JAPANESE);
  // Two clears share one label in turn. After 3.1 seconds the text is still up, now in the new
  // language, and three seconds later nothing is shown.
  StepSeconds(3.1);
  EXPECT_EQ(TextAt("Description"), "写真をとろう");
  Shot("mission_notice_ja");
  StepSeconds(3);
  EXPECT_FALSE(IsShown("Description"));
}

TEST_F(MissionTest, ThePuzzleFeedsEachKindItsOwnCount) {
  const struct {
    KIND kind;
    int subject, gain;
  } cases[] = {{KIND::STAGE_CLEAR_MOVE, 5, 1},    {KIND::STAGE_CLEAR_MOVE, 6, 0},     {KIND::STAGE_CLEAR_SCORE, 900, 1},
               {KIND::STAGE_CLEAR_SCORE, 950, 1}, {KIND::STAGE_CLEAR_SCORE, 951, 0},  {KIND::STAGE_CLEAR, 0, 0},
               {KIND::EVENT_STAGE_CLEAR, 0, 1},   {KIND::DAILY_ERASE_BOMB, 0, 3},     {KIND::ERASE_TGKIND_NUM, 8, 3},
               {KIND::ERASE_TGKIND_NUM, 0, 0},    {KIND::ERASE_TGKIND_NUM, 12345, 0}, {KIND::ERASE_MISSILE_NUM, 0, 12}};
  // Every case gets an id of its own, so no count carries over from the case before.
  int id = 2900000;
  for (const auto& [kind, subject, gain] : cases) {
    MissionHooks puzzle;
    // The goal of 30 is out of reach, since the largest gain is 12, so Value0 shows the bare
    // count. The second value is the subject that the kind is compared with.
    missions().SetMissionCallBack({.id = ++id, .kind = static_cast<int>(kind), .values = {30, subject}}, &puzzle);
    // Clinched at 900, and raised by the bonus to 950.
    puzzle.OnClear.Emit(900, 5);
    // The raise must not count a clear twice: a target of 900 is met by the first signal and stays
    // at 1. A target of 950 is met only by the raised score, and 951 by neither.
    puzzle.OnClearScoreRaised.Emit(900, 950);
    puzzle.OnMissionChangeCrushPuzzelObjectNum_Kind[PO_KIND::BOMB].Emit(3);
    puzzle.OnMissionChangeCrushPuzzelObjectNum_Missile.Emit(12);
    // The signals are the same for every case, so a gain shows which of them its kind listens to:
    // 3 from the bombs, 12 from the missiles. A subject that names no object gains nothing.
    EXPECT_EQ(progress(id).Value0(), gain) << static_cast<int>(kind) << " of " << subject;
  }
}

TEST_F(MissionTest, ThirdsAreLoggedOnceAndANewGameDayStartsTheDailySetOver) {
  progress(kDailyPlays).SetValue(1);
  StepFrames(3);
  EXPECT_TRUE(QueuedLogs(Define::ActionLog::KIND::split_todo).empty());
  // The goal is 5, so one play is still below a third and logs nothing, while two plays pass it
  // and log once.
  progress(kDailyPlays).SetValue(2);
  StepFrames(3);
  EXPECT_EQ(QueuedLogs(Define::ActionLog::KIND::split_todo).size(), 1u);

  missions().GrantAllClear_Daily();
  EXPECT_EQ(progress(kDailyPlays).Value0(), 5);
  EXPECT_EQ(Badge(BadgeType::Mission_Daily), 5);
  // Closes the five missions before kAllDaily, which is not among those granted and needs the
  // others to be done first.
  for (int id = kDailyPlays; id < kAllDaily; ++id) progress(id).SetStatus(Status::CLOSE);
  missions().UpdateMissionValuesDirect({KIND::DAILY_CLEAR_ALLDAILYMISSIONS});
  EXPECT_EQ(progress(kAllDaily).Status(), Status::CLEAR);

  // Stops five seconds before the game day changes, to show that the claimed state lasts until
  // then. The ten seconds skipped later end five seconds past the change.
  SkipSeconds(DateTimeUtil::GetDayChangeTime(1) - DateTimeUtil::NowSeconds() - 5);
  StepFrames();
  EXPECT_EQ(progress(kDailyPlays).Status(), Status::CLOSE);
  SkipSeconds(10);
  StepFrames();
  EXPECT_EQ(progress(kDailyPlays).Status(), Status::NOTCLEAR);
  EXPECT_EQ(Badge(BadgeType::Mission_Daily), 0);
}

TEST_F(MissionTest, AnEventCountsOneLoginADayAndPaysWhatWasLeftOnce) {
  LoadEvent(3 * kDay);
  missions().UpdateActiveMission();
  const auto logIn = [] { missions().UpdateEventMission_Login([](int id) { missions().LoginWhileEventValid(id); }); };
  logIn();
  // A second login on the same day, with no frame in between, must not count. After a day has been
  // skipped the third one does, which makes 2.
  logIn();
  SkipSeconds(kDay);
  StepFrames();
  logIn();
  StepFrames();
  EXPECT_EQ(progress(kEventLogins).Value0(), 2);
  EXPECT_TRUE(progress(kEventLogin).IsNeedClosed());

  EXPECT_EQ(missions().GetClosedEventMissionRewards(kEvent), (std::vector<ItemData>{{100, 1}}));
  StepFrames();
  EXPECT_TRUE(save().mMissions->mEventMissionGroupSaves.empty());
  // The first call also drops the event's group from the save, so asking again pays nothing.
  EXPECT_TRUE(missions().GetClosedEventMissionRewards(kEvent).empty());
}

// A visit that only logs in writes its login, so that the next day's counts on from it.
TEST_F(MissionTest, AnEventLoginIsKeptWhenTheGameIsClosedRightAfter) {
  LoadEvent(3 * kDay);
  missions().UpdateActiveMission();
  missions().UpdateEventMission_Login([](int id) { missions().LoginWhileEventValid(id); });
  // No frame is stepped and nothing is saved by hand before the restart, so the login must have
  // been written by the call itself.
  RestartGame();
  EXPECT_EQ(progress(kEventLogins).Value0(), 1);
  EXPECT_EQ(save().mMissions->mEventMissionGroupSaves.size(), 1u);
}

// The goal was reached, but the game closed before a check could write the clear, and the event ended meanwhile.
TEST_F(MissionTest, AnEndedEventPaysAGoalThatWasReachedButNeverChecked) {
  LoadEvent(-1);
  // Only the values are set and the status is left alone, so the payout has to compare the values
  // with the goals instead of relying on a recorded clear.
  progress(kEventLogin).SetValue(1);
  progress(kEventLogins).SetValue(2);
  EXPECT_EQ(missions().GetClosedEventMissionRewards(kEvent), (std::vector<ItemData>{{100, 1}}));
}

// Every run of a recurring event brings the same set. A player who stayed away past a run's end and grace period finds
// the next run's to-dos at nothing and can earn and claim them again, whether the game was restarted between the runs
// or not; a restart inside a run keeps what was earned.
TEST_F(MissionTest, ARunStartsItsToDosFromNothingWhateverTheRunBeforeLeft) {
  constexpr int64_t kPeriod = 14 * kDay;
  const int64_t start = DateTimeUtil::NowSeconds() - kDay;
  // Run n starts 14 days times n after the first and lasts 7 days. The test begins on day 1;
  // skipping a period leads to day 15, inside run 1 from day 14 to 21, and the next to day 29,
  // inside run 2.
  const auto run = [&](int number) { LoadRun(number, start + number * kPeriod, start + number * kPeriod + 7 * kDay); };
  run(0);
  LogIn();
  ASSERT_TRUE(progress(kEventLogin).IsNeedClosed());
  Claim(kEventLogin);
  RestartGame();
  ASSERT_TRUE(StepUntil([] { return missions().IsCheckingMission(); }));
  run(0);
  // Loading the same run again after a restart leaves the claim and the count as they were.
  EXPECT_EQ(progress(kEventLogin).Status(), Status::CLOSE);
  EXPECT_EQ(progress(kEventLogins).Value0(), 1);

  for (const bool restarted : {true, false}) {
    SkipSeconds(kPeriod);
    // The first round reads the old run back from the saved game, the second still has it in
    // memory, and both must start over.
    if (restarted) RestartGame();
    ASSERT_TRUE(StepUntil([] { return missions().IsCheckingMission(); }));
    run(restarted ? 1 : 2);
    EXPECT_EQ(progress(kEventLogin).Status(), Status::NOTCLEAR) << restarted;
    EXPECT_EQ(progress(kEventLogins).Value0(), 0) << restarted;
    LogIn();
    EXPECT_TRUE(progress(kEventLogin).IsNeedClosed()) << restarted;
    EXPECT_EQ(progress(kEventLogins).Value0(), 1) << restarted;
    // Leaves a claimed mission behind, so the next round again has something to reset.
    Claim(kEventLogin);
  }
}

// A run is told by the schedule's name for it, not by its start: published again to start at another time, it keeps
// what the player earned and claimed. Another run forgets that only when it starts later; an earlier one, as the clock
// set back finds it, leaves the later run's to-dos alone. A save from before runs were named knows its run by the
// start. A run that the server leaves unnamed cannot be told from the saved one, which it leaves alone.
TEST_F(MissionTest, ARunPublishedAgainWithAnotherStartKeepsItsToDos) {
  const int64_t start = DateTimeUtil::NowSeconds() - 2 * kDay;
  const int64_t end = start + 7 * kDay;
  struct Case {
    const char* name;
    int run;
    int64_t start;
    // `named` tells whether the saved run keeps its schedule id, while `runUnnamed` makes the
    // second load come without one. `kept` is the expected outcome.
    bool named;
    bool kept;
    bool runUnnamed = false;
  };
  for (const Case c : {Case{"the same run, to start later", 0, start + kDay, true, true},
                       Case{"the same run, to start earlier", 0, start - kDay, true, true},
                       Case{"another run that starts later", 1, start + kDay, true, false},
                       Case{"another run that started earlier", 1, start - kDay, true, true},
                       Case{"a save from before runs were named, the same start", 1, start, false, true},
                       Case{"a save from before runs were named, a later start", 1, start + kDay, false, false},
                       Case{"a run left unnamed, to start later", 0, start + kDay, true, true, true},
                       Case{"a run left unnamed, the same start", 0, start, true, true, true}}) {
    SCOPED_TRACE(c.name);
    // Removes both the missions and the group of the case before, so the first load starts clean
    // and records its own run.
    save().mMissions->RemoveEventMissionSaveAll(kEventId);
    save().mMissions->mEventMissionGroupSaves.erase(kEventId);
    LoadRun(0, start, end);
    LogIn();
    Claim(kEventLogin);
    // Imitates a save from before runs were named by blanking the id that the first load stored.
    // at() throws if that load stored no group.
    if (!c.named) save().mMissions->mEventMissionGroupSaves.at(kEventId).ScheduleID.clear();

    // The end stays the same and lies five days ahead, so only the name and the start can decide
    // what happens to the progress.
    c.runUnnamed ? LoadRun("", c.start, end) : LoadRun(c.run, c.start, end);
    EXPECT_EQ(progress(kEventLogin).Status(), c.kept ? Status::CLOSE : Status::NOTCLEAR);
    EXPECT_EQ(progress(kEventLogins).Value0(), c.kept ? 1 : 0);
    // Checked a second time after a restart, since a reset or a kept claim must also hold in the
    // written save and not only in memory.
    RestartGame();
    ASSERT_TRUE(StepUntil([] { return missions().IsCheckingMission(); }));
    EXPECT_EQ(progress(kEventLogin).Status(), c.kept ? Status::CLOSE : Status::NOTCLEAR) << "as saved";
  }
}

TEST_F(MissionTest, AnEventThatIsLoadedAfterItsEndGainsNothing) {
  LoadEvent(-1);
  missions().AddDailyStar(3);
  // The stars arrive after the end, so they are dropped even though the set itself was loaded.
  EXPECT_EQ(progress(kEventStars).Value0(), 0);
}

TEST_F(MissionTest, ALoadIsRefusedDuringAnotherAndFailsForAMissingSet) {
  int failures = 0;
  missions().LoadCityMission(3);
  // The load of city 3 is still running, so this one is turned down through its failure callback.
  // Updating the active missions is refused for as long as well.
  missions().LoadCityMission(5, {}, [&] { ++failures; });
  EXPECT_FALSE(missions().UpdateActiveMission());
  ASSERT_TRUE(StepUntil([] { return !missions().IsLoading(); }));
  missions().LoadCityMission(77, {}, [&] { ++failures; });
  // One failure from the load that was refused and one from the set that does not exist, the
  // latter reported without stepping a frame.
  EXPECT_EQ(failures, 2);
  EXPECT_TRUE(missions().UpdateActiveMission());
}

TEST_F(MissionTest, APartnerGainedAfterARestoreCounts) {
  // Writes the saves out and reads them back in place of the current ones. Missions must go on
  // hearing of new partners afterwards, which would fail if the manager still listened to what was
  // there before.
  ASSERT_TRUE(Data::User::TransferSave::DeserializeToNowSaves(Data::User::TransferSave::SerializeNowSaves()));
  constexpr int kMeetAPartner = 2900100;
  // A goal of 3 keeps the mission open, so a single partner reads as 1.
  missions().SetMissionCallBack({.id = kMeetAPartner, .kind = static_cast<int>(KIND::GET_PARTNER), .values = {3}},
                                nullptr);
  save().mItem->AddPartner(20002);
  EXPECT_EQ(progress(kMeetAPartner).Value0(), 1);
}

TEST_F(MissionTest, EveryTableIsFiledUnderItsIdsAndWorded) {
  std::vector<MissionManager::SetPtr> sets{missions().StartdashMissionData()};
  const auto keep = [&](const MissionManager::SetPtr& set) { sets.push_back(set); };
  missions().LoadDailyMission(keep);
  for (const char* event : {kEvent, "EventMissionData_002"})
    missions().LoadEventMission(event, keep, {}, {.start = 0, .end = 1});
  for (int city = 1; city <= 9; ++city) {
    missions().LoadCityMission(city, keep);
    // Waits for each city in turn, because a load is refused while another is running.
    ASSERT_TRUE(StepUntil([] { return !missions().IsLoading(); }));
  }
  // The starter set, the daily set, two events and nine cities make 13, so a load that failed
  // would show up here.
  ASSERT_EQ(sets.size(), 13u);
  GameMain::Statics().mPuzzleObjectDatas = Load<PuzzleObjectDatas>(Key::PuzzleObjectData);
  for (const auto& set : sets) {
    for (const auto& [id, mission] : set->datas) {
      EXPECT_EQ(mission->id, id);
      EXPECT_EQ(MissionIDHelper::GetCityID(id), set->cityid);
      EXPECT_LT(MissionManager::GetClearValue(*mission), 99999) << id;
      // A blank at the end would point to a description whose last part came out empty.
      EXPECT_FALSE(MissionManager::GetDescription(*mission).ends_with(' ')) << id;
    }
  }
}

}  // namespace
}  // namespace jorvel
