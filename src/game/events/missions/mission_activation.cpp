// Which missions are active, and what makes each of them progress.
#include "engine/base/far_marks.h"
#include "game/city/city_constants.h"
#include "game/core/time/date_time_util.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/puzzle/puzzle_game.h"
#include "game/save/player/option.h"
#include "game/save/player/player.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "platform/game_services/achievements.h"

namespace jorvel {
namespace {

using Define::City::CITY_ID_JORVEL;
using Define::City::TimeZone;
using Define::Mission::KIND;
using Define::Mission::MODE;
using MissionData = MissionDatas::MissionData;

// The stage is the player's own, whichever city is asked about. Jorvel gets 0, which is never
// compared with a range, since CheckMissionActive turns away any mission with a range of stages
// there.
int PlayersDisplayID(int cityId) { return cityId == CITY_ID_JORVEL ? 0 : ThePlayer().CurrentStageDisplayID(); }

// Looks the puzzle up in the scene on each call, and gives null when there is none. The pointer is
// borrowed: it is kept in a Situation for the length of one update and no longer.
MissionHooks* RunningPuzzle() {
  const Ref<SceneObject> object = SceneObject::Find("PuzzleGame");
  const Ref<PuzzleGame> puzzle = object ? object->GetComponent<PuzzleGame>() : nullptr;
  return puzzle ? &puzzle->Hooks() : nullptr;
}

// Null for a kind that counts no pieces, and for a piece or form that does not exist.
MissionHooks::Count* PieceCounter(const MissionData& mission, MissionHooks& puzzle) {
  // The mission's second value chooses the counter. It comes from the mission's data, so it is
  // checked against the size of the enum before it is used as an index, and NUM itself is turned
  // away.
  const auto named = [&]<class Enum>(EnumArray<Enum, MissionHooks::Count>& counters) {
    const int index = mission.ValueAt(1);
    return index >= 0 && index < static_cast<int>(Enum::NUM) ? &counters[static_cast<Enum>(index)] : nullptr;
  };
  switch (static_cast<KIND>(mission.kind)) {
    case KIND::ERASE_TGKIND_NUM: return named(puzzle.OnMissionChangeCrushPuzzelObjectNum_Kind);
    case KIND::ERASE_TGFORM_NUM: return named(puzzle.OnMissionChangeCrushPuzzelObjectNum_Form);
    case KIND::ERASE_MISSILE_NUM:
    case KIND::DAILY_ERASE_MISSILE: return &puzzle.OnMissionChangeCrushPuzzelObjectNum_Missile;
    case KIND::ERASE_BOMB_NUM:
    // The bomb's counter is the one in the array by kind, so these missions and an
    // ERASE_TGKIND_NUM mission for bombs listen to the same event.
    case KIND::DAILY_ERASE_BOMB: return &puzzle.OnMissionChangeCrushPuzzelObjectNum_Kind[PO_KIND::BOMB];
    case KIND::ERASE_RIRIVOBALL_NUM:
    case KIND::DAILY_MAKE_RIRIVOBALL: return &puzzle.OnMissionChangeCrushPuzzelObjectNum_RirivoBall;
    case KIND::MAKE_SP_NUM: return &puzzle.OnMissionChangeMakeSPPuzzelObjectNum_All;
    case KIND::MAKE_SPMIX_NUM: return &puzzle.OnMissionChangeMakeSPMixPuzzelObjectNum_All;
    case KIND::ERASE_CRAYON_NUM: return &puzzle.OnMissionChangeCrushPuzzelObjectNum_Crayon;
    case KIND::ERASE_COLOR_WOODBOX_NUM: return &puzzle.OnMissionChangeCrushPuzzelObjectNum_ColorWoodbox;
    case KIND::ERASE_COLOR_JAMCOOKIE_NUM: return &puzzle.OnMissionChangeCrushPuzzelObjectNum_ColorJamCookie;
    case KIND::FALL_ITEM_NUM: return &puzzle.OnMissionChangeCrushPuzzelObjectNum_Fall;
    case KIND::DAILY_ERASE_PIECE: return &puzzle.OnChangeCrushPuzzelObjectNum_All;
    default: return nullptr;
  }
}

// Handlers that suit any event: one counts each occurrence, and the other adds the event's count.
auto CountOne(const MissionData& mission) {
  // Takes any number of ints and ignores them, so it fits an event without arguments as well as
  // OnClear with its two. One clear then counts as one, whatever its score.
  return [save = mission.SaveData()]<std::same_as<int>... Ignored>(Ignored...) { save->IncValue(); };
}
auto AddCount(const MissionData& mission) {
  return [save = mission.SaveData()](int count) { save->AddValue(count); };
}

// Only adds handlers. The puzzle must not hold any for this mission yet, or each event would count
// twice; UpdateActiveMission clears them before it activates anything.
void BindToPuzzle(const MissionData& mission, MissionHooks& puzzle) {
  // The first value is the goal and the second is the least result that counts. With the values 3
  // and 10, a STAGE_CLEAR_MOVE mission needs three clears, each with 10 or more moves left.
  const auto countIfReached = [save = mission.SaveData(), least = mission.ValueAt(1)](int result) {
    if (result >= least) save->IncValue();
  };
  switch (static_cast<KIND>(mission.kind)) {
    case KIND::STAGE_PLAY:
    case KIND::DAILY_STAGE_PLAY: puzzle.OnMissionChangePlay.Add(CountOne(mission)); break;
    case KIND::STAGE_CLEAR: puzzle.OnMissionChangeFirstClear.Add(CountOne(mission)); break;
    case KIND::STAGE_CLEAR_MOVE:
      puzzle.OnClear.Add([countIfReached](int, int movesLeft) { countIfReached(movesLeft); });
      break;
    case KIND::STAGE_CLEAR_SCORE:
      puzzle.OnClear.Add([countIfReached](int score, int) { countIfReached(score); });
      // A score that only the bonus reaches counts once the bonus is played out.
      puzzle.OnClearScoreRaised.Add([countIfReached, least = mission.ValueAt(1)](int clinched, int score) {
        // With a least of 5000, a clinched 4000 that is raised to 5200 counts here. A clinched
        // 5100 is passed over, as that score was already enough for the OnClear handler above and
        // one clear must not count twice.
        if (clinched < least) countIfReached(score);
      });
      break;
    case KIND::EVENT_STAGE_CLEAR_EVENTCHANCE: puzzle.OnChanceClear.Add(CountOne(mission)); break;
    case KIND::EVENT_STAGE_CLEAR: puzzle.OnClear.Add(CountOne(mission)); break;
    default:
      // A kind without a counter gets no handler here; it may still get one in BindToGame.
      if (MissionHooks::Count* counter = PieceCounter(mission, puzzle)) counter->Add(AddCount(mission));
  }
}

// Goes through the whole set and not through an active list, because Activate leaves missions that
// are already clear off those lists.
int CountClosed(const MissionDatas& set, MODE mode = MODE::EVERY) {
  return static_cast<int>(std::ranges::count_if(set.datas, [mode](const auto& entry) {
    const MissionData& mission = *entry.second;
    return (mode == MODE::EVERY || static_cast<MODE>(mission.mode) == mode) && mission.SaveData()->IsClosed();
  }));
}

// Nothing for a mode that is not bound to one.
std::optional<TimeZone> ZoneOf(MODE mode) {
  // CheckMissionActive takes the empty result to mean that either zone will do.
  if (mode == MODE::DAY_ONLY) return TimeZone::Day;
  if (mode == MODE::NIGHT_ONLY) return TimeZone::Night;
  return std::nullopt;
}

}  // namespace

// The active missions change in the callback of the load. The city is the one asked for here, but
// the player's stage and time zone are read when the callback runs.
void MissionManager::ChangeCity(int cityId) {
  LoadCityMission(cityId, Bind(this, [this, cityId](const SetPtr&) { UpdateActiveMissionAtPlayer(cityId); }));
}

void MissionManager::RefreshCityMission() { ChangeCity(ThePlayer().mCurrentCityID); }

// The city is noted even when activation is not possible yet and false comes back, so a later
// UpdateActiveMission() picks it up. Nothing is loaded here: a city whose set is null gets no
// active missions.
bool MissionManager::ChangeActiveCityMission(int cityId) {
  activeCityID = cityId;
  return UpdateActiveMission();
}

bool MissionManager::ChangeActiveCityMission(int cityId, int displayId, TimeZone zone) {
  activeCityID = cityId;
  return UpdateActiveMission(cityId, displayId, zone);
}

// CanActivate is asked here as well as in the full update, because UpdateActiveMissionAtPlayer
// reads the player before it gets that far.
bool MissionManager::UpdateActiveMission() { return CanActivate() && UpdateActiveMissionAtPlayer(activeCityID); }

bool MissionManager::UpdateActiveMissionAtPlayer(int cityId) {
  return UpdateActiveMission(cityId, PlayersDisplayID(cityId), ThePlayer().mCurrentTimeZone);
}

// Builds the active lists and their handlers anew; a false result means that nothing was touched.
// The handlers write to the missions' saves, so dropping and binding them again loses no progress.
bool MissionManager::UpdateActiveMission(int cityId, int displayId, TimeZone zone) {
  if (!CanActivate()) return false;
  // One reading of the clock and one look for the puzzle serve the whole pass, so all sets are
  // judged by the same moment.
  const Situation situation{DateTimeUtil::Now(), cityId, displayId, zone, RunningPuzzle()};
  // The old handlers have to go before the first Activate. A mission that stays active is bound
  // again below, and with its old handler still in place one photo would count as two.
  mProgress = {};
  if (situation.puzzle) situation.puzzle->ClearActions_Mission();
  for (Missions* active : {&activeStartdashMissions, &activeDailyMissions, &activeCityMissions}) active->clear();
  // The whole map is emptied, not just its lists, so an event that is over keeps no entry.
  activeEventMissions.clear();

  Activate(startdashMissions, situation, activeStartdashMissions);
  // Starts the count afresh, and the events add to it: 2 from this set and 1 from an event put 3
  // on the event badge.
  mNeedCloseCount_Event = CountNeedClosed(startdashMissions);
  for (const auto& [address, set] : eventMissionsDict) {
    mNeedCloseCount_Event += _UpdateActiveEventMissionSub(set, situation);
  }
  Data::UserData::Instance().mOption->SetBadgeValue(Define::Jorvel::BadgeType::Mission_Event, mNeedCloseCount_Event);

  Activate(dailyMissions, situation, activeDailyMissions);
  activeCityID = cityId;
  Activate(CitySet(cityId), situation, activeCityMissions);
  // Only the city's and the day's counts are asked for, as the events' count has just been made
  // above.
  UpdateNeedCloseCounts(true, true, false, false);
  return true;
}

// A null set is passed over. Listing and binding go together, so a mission on an active list has
// had its handlers set for the puzzle of this update.
void MissionManager::Activate(const SetPtr& set, const Situation& situation, Missions& active) {
  if (!set) return;
  for (const auto& [id, mission] : set->datas) {
    if (mission->SaveData()->IsClear()) continue;
    if (!CheckMissionActive(*mission, situation.now, situation.cityId, situation.displayId, situation.zone)) continue;
    active.push_back(mission);
    SetMissionCallBack(*mission, situation.puzzle);
  }
}

// Adds to the handlers that exist, so it is only for a set that has just been loaded.
void MissionManager::UpdateActiveEventMission(const std::string& address, DateTime now) {
  if (!CanActivate()) return;
  _UpdateActiveEventMissionSub(eventMissionsDict.at(address), {now, activeCityID, PlayersDisplayID(activeCityID),
                                                               ThePlayer().mCurrentTimeZone, RunningPuzzle()});
  // The number for this one set is dropped above, because the badge needs the count over all
  // events.
  UpdateNeedCloseCounts(false, false, false, true);
}

// Gives the number of the set's missions that need closing, or 0 outside its period.
int MissionManager::_UpdateActiveEventMissionSub(const SetPtr& set, Situation situation) {
  // Leaving before the map is indexed keeps an event outside its period from getting even an empty
  // list.
  if (!set->IsMissionValidTime(situation.now)) return 0;
  situation.cityId = activeCityID;
  // The set's cityid is the key, which the loops over this map read as the event id. Sets that
  // share it add to the same list.
  Activate(set, situation, activeEventMissions[set->cityid]);
  return CountNeedClosed(set);
}

bool MissionManager::CheckMissionActive(const MissionData& mission, DateTime now, int cityId, int displayId,
                                        TimeZone zone) {
  const auto mode = static_cast<MODE>(mission.mode);
  // A mode without a zone falls back to the zone asked about and so always fits. NIGHT_ONLY by day
  // compares Night with Day and is turned away.
  if (mode == MODE::JORVEL_ONLY || ZoneOf(mode).value_or(zone) != zone) return false;
  // The range holds only when both ends are set; a single 0 lifts it altogether. Both ends belong
  // to it: with 11 to 20, stage 20 passes and stage 21 does not.
  if (mission.validstage_min != 0 && mission.validstage_max != 0) {
    if (cityId == CITY_ID_JORVEL) return false;
    if (displayId < mission.validstage_min || displayId > mission.validstage_max) return false;
  }
  return mission.IsMissionValidTime(now);
}

// Both steps run, since a kind may be known to either. A kind known to neither, such as CITY_STAR,
// gets no handler and moves only through UpdateMissionValuesDirect.
void MissionManager::SetMissionCallBack(const MissionData& mission, MissionHooks* puzzle) {
  if (puzzle) BindToPuzzle(mission, *puzzle);
  BindToGame(mission, puzzle != nullptr);
}

void MissionManager::BindToGame(const MissionData& mission, bool inPuzzle) {
  const auto save = mission.SaveData();
  const auto on = [](auto& event, auto handler) { event.Add(std::move(handler)); };
  switch (static_cast<KIND>(mission.kind)) {
    case KIND::STAGE_CLEAR:
    case KIND::EVENT_STAGE_CLEAR:
      // In a puzzle BindToPuzzle has already given these kinds a handler, so the mailbox's event
      // is bound only outside one. That keeps one clear from counting in two places.
      if (!inPuzzle) on(mProgress.OnStageClearMailBox, CountOne(mission));
      return;
    case KIND::DAILY_STAR: return on(mProgress.OnAddDailyStar, AddCount(mission));
    case KIND::NIGHTCITY_ENTER: return on(mProgress.OnNightCityEnter, CountOne(mission));
    case KIND::PHOTO_NUM: return on(mProgress.OnPhoto, CountOne(mission));
    // TakePhoto emits under the partner's id, so only photos with the partner in the mission's
    // second value count.
    case KIND::PHOTO_PARTNER: return on(mProgress.OnPhotoPartner[mission.ValueAt(1)], CountOne(mission));
    case KIND::PHOTO_HAPNING_NUM: return on(mProgress.OnPhotoHappening, CountOne(mission));
    case KIND::PHOTO_HIDDEN_NUM: return on(mProgress.OnPhotoHidden, AddCount(mission));
    case KIND::FRIEND_REQUEST_NUM: return on(mProgress.OnFriendRequest, CountOne(mission));
    // The event's number replaces the progress: 4 and then 5 leave 5, not 9.
    case KIND::FRIEND_MAKE_NUM: return on(mProgress.OnMakeFriend, [save](int friends) { save->SetValue(friends); });
    case KIND::FRIEND_SEND_HEART_NUM: return on(mProgress.OnFriendSendHeart, CountOne(mission));
    case KIND::GET_PARTNER: return on(mProgress.OnGetPartner, CountOne(mission));
    case KIND::MISSION_GET_PARTNER: return on(mProgress.OnGetPartnerFromMission, CountOne(mission));
    case KIND::CHANGE_PARTNER: return on(mProgress.OnChangePartner, CountOne(mission));
    case KIND::MYPAGE_PHOTO_CHANGE: return on(mProgress.OnMyPagePhotoChange, CountOne(mission));
    case KIND::MYPAGE_NAME_CHANGE: return on(mProgress.OnMyPageNameChange, CountOne(mission));
    case KIND::BOOSTER_USE_PRE: return on(mProgress.OnUsePreBooster, AddCount(mission));
    case KIND::BOOSTER_USE_PUZZLE: return on(mProgress.OnUsePuzzleBooster, AddCount(mission));
    case KIND::STARTRUNK_OPEN: return on(mProgress.OnOpenStarTrunk, CountOne(mission));
    case KIND::SOUVENIRBOX_OPEN: return on(mProgress.OnOpenSouvenirBox, CountOne(mission));
    case KIND::EVENT_STAGE_CLEAR_EVENTCHANCE:
      // Fills the progress up in one go: with a goal of 3, a mission at 1 jumps to 3 and the next
      // check finds it clear. In a puzzle each chance clear counts one.
      return on(mProgress.OnStageClearChance_Force, [save, goal = GetClearValue(mission)] { save->SetValue(goal); });
    case KIND::EVENT_LOGIN_WHILE_EVENTOPEN:
      return on(mProgress.OnLoginWhileEventValid, [save](int eventId) { save->IncValueEvent(eventId); });
    default: return;
  }
}

// One photo can move several missions. A happening with partner 7 and two hidden finds emits
// OnPhoto, OnPhotoHappening, OnPhotoHidden with 2, and the event of partner 7. The handlers only
// change progress; CheckMissions marks the clears later.
void MissionManager::TakePhoto(bool happening, int partnerId, int hiddenCount) {
  mProgress.OnPhoto.Emit();
  if (happening) mProgress.OnPhotoHappening.Emit();
  if (hiddenCount > 0) mProgress.OnPhotoHidden.Emit(hiddenCount);
  mProgress.OnPhotoPartner[partnerId].Emit();
}

void MissionManager::GetPartner(int /*partnerId*/) {
  mProgress.OnGetPartner.Emit();
  GameMain::GPGSUnlockAchievement(Achievement::kPartnerMet);
}

void MissionManager::UpdateMissionValuesDirect(const std::vector<KIND>& kinds) {
  for (const KIND kind : kinds) {
    const auto recount = [&](const Missions& active) {
      for (const MissionPtr& mission : active) {
        // CheckMissions does not take a mission off its list when it marks it clear, so clear ones
        // do turn up here, and their progress is to stay as it is.
        if (static_cast<KIND>(mission->kind) != kind || mission->SaveData()->IsClear()) continue;
        UpdateMissionDirectUnitProess(*mission);
      }
    };
    recount(activeStartdashMissions);
    for (const auto& [eventId, active] : activeEventMissions) recount(active);
    recount(activeDailyMissions);
    recount(activeCityMissions);
  }
  // Run at once, so a goal reached by the recount is marked clear before this returns and does not
  // wait for the check routine.
  CheckClearActiveMissions();
}

// Sets totals counted from the saved state instead of adding to the progress, so calling it again
// does no harm.
void MissionManager::UpdateMissionDirectUnitProess(const MissionData& mission) {
  const auto save = mission.SaveData();
  const auto mode = static_cast<MODE>(mission.mode);
  const auto countClosed = [&](const SetPtr& set, MODE counted) {
    // Without the set the progress stays where it was; it does not fall to 0.
    if (set) save->SetValue(CountClosed(*set, counted));
  };
  // The city is taken from the mission's own id, not from activeCityID.
  const int cityId = MissionIDHelper::GetCityID(mission.id);
  switch (static_cast<KIND>(mission.kind)) {
    case KIND::CITY_STAR: return save->SetValue(Data::UserData::Instance().GetTotalCityStar(cityId, ZoneOf(mode)));
    case KIND::TOTAL_STAR: return save->SetValue(ThePlayer().GetTotalGetStar());
    // The mission's own mode picks what counts: a DAY_ONLY mission counts the closed DAY_ONLY
    // missions of its city, and one with EVERY counts them all.
    case KIND::CITY_MISSION_CLEAR: return countClosed(CitySet(cityId), mode);
    case KIND::DAILY_CLEAR_ALLDAILYMISSIONS: return countClosed(dailyMissions, MODE::EVERY);
    case KIND::BEGINNER_CLEAR_ALLBEGINNERMISSIONS: return countClosed(startdashMissions, MODE::EVERY);
    case KIND::EVENT_CLEAR_ALLEVENTMISSIONS:
      return countClosed(EventSet(MissionIDHelper::GetEventID(mission.id)), MODE::EVERY);
    default: return;
  }
}

// Each event's mark says until when its login is already counted, so a second call on the same day
// counts nothing. The callbacks run after the loop, where nothing they do to the saves can disturb
// the walk through the groups.
void MissionManager::UpdateEventMission_Login(const Callback<int>& countLogin) {
  std::vector<int> due;
  bool changed = false;
  const int64_t now = DateTimeUtil::NowSeconds();
  const int64_t nextDay = DateTimeUtil::GetDayChangeTime(1, ToDateTime(now));
  Data::User::MissionSaves& saves = *Data::UserData::Instance().mMissions;
  for (auto& [eventId, group] : saves.mEventMissionGroupSaves) {
    // A login that a clock once far ahead counted is today's, and its far day counts none again.
    const int64_t far = group.mLoginEventMissionExpireTime;
    // The old mark is copied first, because this call may change it, and the far day is remembered
    // under the old value.
    if (TakeBackFarMark(group.mLoginEventMissionExpireTime, now, nextDay, "The renewal of an event's logins")) {
      RememberDayBegunAhead(saves.mDaysBegunAhead, far);
      changed = true;
    }
    // The mark itself is still covered: with a mark of 1000, a login at 1000 is passed over and
    // one at 1001 is due.
    if (group.mLoginEventMissionExpireTime >= now) continue;
    group.mLoginEventMissionExpireTime = nextDay;
    changed = true;
    // The mark has moved on even when the day was begun ahead, so that day is asked about only
    // once.
    if (!WasDayBegunAhead(saves.mDaysBegunAhead, nextDay, now)) due.push_back(eventId);
  }
  for (const int eventId : due) countLogin(eventId);
  // Saved after the callbacks, so one save takes in the marks and the logins just counted. No
  // event is ever due without a change of its mark.
  if (changed) Data::UserData::Instance().SaveMissionData();
}

}  // namespace jorvel
