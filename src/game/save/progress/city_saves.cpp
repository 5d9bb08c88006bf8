/*
 * Works out what the player may see and do in each city from saved flags, the current player and
 * the master tables, and turns those flags to and from their stored form. A `CitySave` holds one
 * city's state for day and night; `CitySaves` owns them by city id and answers questions that span
 * cities. Questions about the present zone or city read the player through `UserData`, so that
 * must be loaded first. The one-time effects follow one another: the take-off waits for the
 * souvenir box, which waits for the final stage. The bools are the working state, and `m_Flags` is
 * rebuilt from them before a write and spread back after a read.
 */
#include "game/save/progress/city_saves.h"

#include "engine/scene/time.h"
#include "game/city/city_constants.h"
#include "game/core/define/flags.h"
#include "game/core/define/jorvel.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/master/manifests.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/stage_datas.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/record_helpers.h"
#include "game/save/user_data.h"

namespace jorvel::Data::User {
namespace {

using namespace Define::City;

// After the bools, the flag word has one bit for each step of the stage buttons that has been reached.
constexpr int kFirstStepBit = 11;

Player& ThePlayer() { return *UserData::Instance().mPlayer; }
TimeZone CurrentZone() { return ThePlayer().mCurrentTimeZone; }
bool InSpecialMode() { return ThePlayer().mCurrentCityID == CITY_ID_JORVEL; }

bool IsStageClearInCurrentZone(int stageId) {
  return UserData::Instance().mStages->GetPuzzleStageSave(stageId, CurrentZone())->IsClear();
}

// Null while the city's table is not loaded.
std::shared_ptr<Stage> FinalStageOfCurrentCity() {
  // A city missing from the dictionary also ends as null, so callers must test the result before
  // reading the stage.
  const auto table = ValueOrDefault(Masters().mCityStageDatasDict, ThePlayer().mCurrentCityID);
  return table ? table->GetFinalStage() : nullptr;
}

// In the table's order, without the special mode's.
std::vector<int> OrdinaryCityIds() {
  std::vector<int> ids;
  if (!Masters().mCityDatas) return ids;
  for (const auto& [id, city] : Masters().mCityDatas->datas) {
    if (id != CITY_ID_JORVEL) ids.push_back(id);
  }
  return ids;
}

bool HasAnotherCity(int cityId) {
  return Masters().mCityDatas && std::ranges::any_of(Masters().mCityDatas->datas, [cityId](const auto& row) {
           return row.first != cityId && row.second.orderid != CITY_ID_JORVEL;
         });
}

// The highest city id that counts as released in the zone. An announced id above the player's own
// wins at once; otherwise the built-in maximum is a floor, so a known 5 with a built-in 6 gives 6.
// Any zone but day and night gives 0, which leaves every positive id unreleased.
int LastReleasedCity(TimeZone zone) {
  if (zone != TimeZone::Day && zone != TimeZone::Night) return 0;
  const bool day = zone == TimeZone::Day;
  const int known = day ? ThePlayer().mMaxCityID : ThePlayer().mMaxCityIDNight;
  if (const auto& settings = GameMain::Statics().mSettingManifest) {
    const int announced = day ? settings->maxcityid : settings->maxcityid_night;
    if (known < announced) return announced;
  }
  return std::max(known, day ? Define::Jorvel::MAX_CITYID : Define::Jorvel::MAX_CITYID_NIGHT);
}

}  // namespace

// The two hooks keep `m_Flags` in step with the bools and the button steps, which are not listed
// here themselves. `IsNewCityOfferDeclined` is a field of its own and takes no part in the
// packing.
void CitySave::Describe(ArrayFields<CitySave>& f) {
  f("m_Flags", &CitySave::m_Flags);
  f("LastStayOrderStage", &CitySave::LastStayOrderStage);
  f("m_UnlockStages", &CitySave::m_UnlockStages);
  f("PhotographedSecretId", &CitySave::PhotographedSecretId);
  f("LatestUpdateMapUserTimeStamp", &CitySave::LatestUpdateMapUserTimeStamp);
  f("ReceivedEffectRewardItem", &CitySave::ReceivedEffectRewardItem);
  f.OldestFormEnds();
  f("IsNewCityOfferDeclined", &CitySave::IsNewCityOfferDeclined);
  f.BeforeWrite(&CitySave::PackFlags);
  f.AfterRead(&CitySave::UnpackFlags);
}

// The order is part of the save format, shared by packing and unpacking: moving an entry would
// make existing saves load into the wrong bools. The eleven entries fill the places below
// `kFirstStepBit`, so a twelfth would run into the step bits.
std::array<bool*, kFirstStepBit> CitySave::StoredFlags() {
  return {&IsWatchLandingEffect,
          &IsWatchTakeOffEffect,
          &IsGiveSouvenirBox[0],
          &IsGiveSouvenirBox[1],
          &IsClear[0],
          &IsClear[1],
          &IsOpen[0],
          &IsOpen[1],
          &IsComplete[0],
          &IsComplete[1],
          &IsWatchCityNameCurtain};
}

// `PackBits` replaces the whole vector, so the step bits must be added after it. They are written
// as a run of ones: 3 steps give (1 << 3) - 1 = 0b111, moved up by 11 to 0x3800. The clamp keeps a
// negative count out of the shift.
void CitySave::PackFlags() {
  m_Flags = PackBits(StoredFlags());
  const int steps = std::clamp(WatchShowStageButtonStep, 0, STEP_SHOW_STAGE_BUTTON_MAX);
  m_Flags.front() |= ((1u << steps) - 1) << kFirstStepBit;
}

void CitySave::UnpackFlags() {
  // Without a flag word the bools and the step count keep the values they had.
  if (m_Flags.empty()) return;
  UnpackBits(m_Flags, StoredFlags());
  // The shift binds tighter than the mask, so the bools fall away first. The width of what is left
  // is the count: 0b111 gives 3 and 0 gives 0. Only the highest one matters, so a gap below it
  // counts as reached.
  const uint32_t stepBits = m_Flags.front() >> kFirstStepBit & ((1u << STEP_SHOW_STAGE_BUTTON_MAX) - 1);
  WatchShowStageButtonStep = static_cast<int>(std::bit_width(stepBits));
}

bool CitySave::IsClearedInCurrentTimeZone() const { return IsCleared(CurrentZone()); }

int CitySave::LastStayStageInCurrentTimeZone() const { return LastStayOrderStage.at(IndexOf(CurrentZone())); }

bool CitySave::IsUnlockStageInCurrentTimeZone(int order) const { return IsUnlockStage(order, CurrentZone()); }

void CitySave::SetStayOrderStageInCurrentTimeZone(int order) { SetStayOrderStage(CurrentZone(), order); }

void CitySave::SetWatchGiveSouvenirBoxInCurrentTimeZone(bool given) { SetWatchGiveSouvenirBox(given, CurrentZone()); }

// False means either that the box is not given yet or that the player is in the special mode. Code
// that needs to know which, as `CanWatchGiveSouvenirBox` does, has to ask separately.
bool CitySave::IsGiveSouvenirBoxInCurrentTimeZone() const {
  return !InSpecialMode() && IsGivedSouvenirBox(CurrentZone());
}

bool CitySave::CanWatchGiveSouvenirBox() const {
  if (InSpecialMode() || IsGivedSouvenirBox(CurrentZone())) return false;
  const auto finalStage = FinalStageOfCurrentCity();
  return finalStage && IsStageClearInCurrentZone(finalStage->stageid);
}

bool CitySave::CanWatchLandingEffect() const { return !IsWatchLandingEffect && CurrentZone() == TimeZone::Day; }

bool CitySave::CanWatchTakeOffEffect(int openStageCount) const {
  // The box test also rules out the special mode, where it is always false.
  if (IsWatchTakeOffEffect || CurrentZone() != TimeZone::Day || !IsGiveSouvenirBoxInCurrentTimeZone()) return false;

  const Player& player = ThePlayer();
  const auto finalStage = FinalStageOfCurrentCity();
  // The player must be standing on the city's final stage, and have cleared it, not merely have
  // cleared it from elsewhere on the map.
  if (!finalStage || player.CurrentStageOrderID() != finalStage->orderid) return false;
  if (!IsStageClearInCurrentZone(player.mCurrentStageID)) return false;
  if (!player.TutorialFlag.IsOn(Define::TutorialFlag::Id::MAP_SOUVENIR)) return false;

  const auto& table = GameMain::Statics().mCurrentCityStageDatas;
  // While the city's stage table is missing or empty, the usual number of stages stands in for its
  // size.
  const int stageCount = table && !table->stages.empty() ? static_cast<int>(table->stages.size()) : kStagesPerCity;
  return openStageCount == stageCount && player.mCurrentCityID < player.mMaxCityID &&
         HasAnotherCity(player.mCurrentCityID);
}

// A time stamp of 0 means 1970, so a city whose list was never fetched is due at once.
bool CitySave::CanUpdateMapUser() const {
  const DateTime updated = DateTimeUtil::UnixTimeStampToDateTime(LatestUpdateMapUserTimeStamp);
  return DateTimeUtil::BetweenMinutes(updated, DateTimeUtil::Now()) >= UPDATE_MAP_USER_INTERVAL_MINUTES;
}

// Each revealed step asks for one more offset of cleared stages. If the offset were 5, two steps
// shown would make the third due from order 10 on. Only the order within a city is compared, and a
// latest clear with the last order makes no step due.
bool CitySave::CanShowStageButtonStep() const {
  const int cleared = StageIDHelper::StageIDToOrderID(ThePlayer().mLatestClearStageID);
  return CurrentZone() == TimeZone::Day && cleared != kStagesPerCity &&
         cleared >= WatchShowStageButtonStep * STEP_SHOW_STAGE_BUTTON_OFFSET;
}

// The first button shows whatever the step count. Without that exception a new city would show no
// button by day, since 0 steps admit only orders up to 0.
bool CitySave::CanShowStageButton(int order, TimeZone zone) const {
  return order == STEP_SHOW_STAGE_BUTTON_FIRST || zone != TimeZone::Day ||
         order <= WatchShowStageButtonStep * STEP_SHOW_STAGE_BUTTON_OFFSET;
}

void CitySave::StepShowStageButton() {
  // The upper limit matches the number of step bits that `UnpackFlags` reads back.
  WatchShowStageButtonStep = std::clamp(WatchShowStageButtonStep + 1, 0, STEP_SHOW_STAGE_BUTTON_MAX);
}

CitySaves::CitySaves() : SaveTimeStamp(DateTimeUtil::UnixTimeStampToDateTime(Time::wallClock())) {}

// Takes a changeable reference because the write hook updates the time stamp and the flag word in
// the object itself.
Bytes CitySaves::Serialize(CitySaves& cities) { return ToLz4MessagePack(cities); }

CitySaves CitySaves::Deserialize(ByteSpan bytes) { return FromLz4MessagePack<CitySaves>(bytes); }

void CitySaves::Describe(ArrayFields<CitySaves>& f) {
  f.NeverBlank();
  f("Version", &CitySaves::Version);
  f("mSaveTimeStamp", &CitySaves::mSaveTimeStamp);
  f("mCitySaveDict", &CitySaves::mCitySaveDict);
  f("LastStayCityIDWithoutJorvelMode", &CitySaves::LastStayCityIDWithoutJorvelMode);
  f("m_Flags", &CitySaves::m_Flags);
  f.BeforeWrite(&CitySaves::PrepareWriting);
  f.AfterRead(&CitySaves::FinishReading);
}

// Only the stored seconds are renewed; `SaveTimeStamp` keeps its value until the next read. The
// two flags must stand in the same order here as in `FinishReading`.
void CitySaves::PrepareWriting() {
  mSaveTimeStamp = static_cast<double>(DateTimeUtil::NowSeconds());
  m_Flags = PackBits(std::array{&OpenedPhotoMode, &OpenedNightMode});
}

void CitySaves::FinishReading() {
  SaveTimeStamp = DateTimeUtil::UnixTimeStampToDateTime(mSaveTimeStamp, true);
  UnpackBits(m_Flags, std::array{&OpenedPhotoMode, &OpenedNightMode});
  InitWork();
}

// Lets the code that walks the dictionary after a read use each entry without a null test.
void CitySaves::InitWork() { DropNulls(mCitySaveDict); }

std::shared_ptr<CitySave> CitySaves::GetCitySaveData(int cityId) { return GetOrMake(mCitySaveDict, cityId); }

std::shared_ptr<CitySave> CitySaves::GetCitySaveDataIfExists(int cityId) const {
  return ValueOrDefault(mCitySaveDict, cityId);
}

void CitySaves::SetCitySave(int cityId, std::shared_ptr<CitySave> save) { mCitySaveDict[cityId] = std::move(save); }

std::vector<std::shared_ptr<CitySave>> CitySaves::GetExistCitySaves() const {
  std::vector<std::shared_ptr<CitySave>> saves;
  for (const auto& [id, save] : mCitySaveDict) saves.push_back(save);
  return saves;
}

std::vector<int> CitySaves::GetExistCitySaveIDs() const {
  std::vector<int> ids;
  for (const auto& [id, save] : mCitySaveDict) ids.push_back(id);
  return ids;
}

// Night needs the mode opened and the same city cleared by day. Day needs the nearest lower city
// cleared, except for the first city, which needs only its save. While the city table is not
// loaded, `CityBefore` gives 0, so later cities have no predecessor to vouch for them.
bool CitySaves::CanGoToCity(int cityId, TimeZone zone) {
  const auto city = GetCitySaveDataIfExists(cityId);
  if (!city) return false;
  const Player& player = ThePlayer();
  if (zone == TimeZone::Night) {
    return player.OtherFlag.IsOn(Define::OtherFlag::Id::OpenNightMode) && city->IsCleared(TimeZone::Day) &&
           cityId <= player.mMaxCityIDNight;
  }
  if (zone != TimeZone::Day) return false;
  if (cityId == CITY_ID_FIRST) return true;
  const std::shared_ptr<CitySave> before = GetCitySaveDataIfExists(CityBefore(cityId));
  return cityId <= player.mMaxCityID && before && before->IsCleared(TimeZone::Day);
}

bool CitySaves::CanGotoJorvelMode() {
  for (const int cityId : OrdinaryCityIds()) {
    // Makes an empty save for any ordinary city that has none, even an unreleased one, so this
    // question changes the dictionary.
    const auto city = GetCitySaveData(cityId);
    for (const TimeZone zone : {TimeZone::Day, TimeZone::Night}) {
      // Either mark is enough for a zone to count as done: a city that is not cleared but has
      // given its souvenir box does not hold the mode back.
      if (cityId <= LastReleasedCity(zone) && !city->IsCleared(zone) && !city->IsGivedSouvenirBox(zone)) return false;
    }
  }
  // Without the table, nothing is known to be done.
  return Masters().mCityDatas != nullptr;
}

// "First" follows the table's order, not the size of the ids. Only the cleared mark counts here,
// not the souvenir box. A city without a save gets one on the way and answers with stage 1, so an
// untouched city 3 gives {3, 1}.
CitySaves::Place CitySaves::GetNonClearedFirstCityAndStageOrderID(TimeZone zone,
                                                                  const std::vector<int>& ignoredCityIds) {
  for (const int cityId : OrdinaryCityIds()) {
    if (cityId > LastReleasedCity(zone) || std::ranges::count(ignoredCityIds, cityId) > 0) continue;
    const auto city = GetCitySaveData(cityId);
    if (!city->IsCleared(zone)) return {cityId, city->GetLastUnlockStageOrderId(zone)};
  }
  return {};
}

// Picks the smallest id above the given one, whatever the table's order and even across gaps: with
// 1, 2 and 4, the city after 2 is 4, and after 4 comes 0.
int CitySaves::NextCityAfter(int cityId) {
  if (cityId == CITY_ID_JORVEL) return 0;
  int next = 0;
  for (const int id : OrdinaryCityIds()) {
    if (id > cityId && (next == 0 || id < next)) next = id;
  }
  return next;
}

// The mirror of `NextCityAfter`: with 1, 2 and 4, the city before 4 is 2. Starting from 0 works
// because only positive ids can be picked.
int CitySaves::CityBefore(int cityId) {
  if (cityId == CITY_ID_JORVEL) return 0;
  int before = 0;
  for (const int id : OrdinaryCityIds()) {
    if (id < cityId && id > before) before = id;
  }
  return before;
}

bool CitySaves::LeadsOn(int cityId, TimeZone zone) const {
  const int next = NextCityAfter(cityId);
  const Player& player = ThePlayer();
  // The 0 needs its own test, as it would pass as an id below the maximum.
  if (next == 0 || next > (zone == TimeZone::Night ? player.mMaxCityIDNight : player.mMaxCityID)) return false;
  // By night this city's own state plays no part; the day state of the next one decides.
  if (zone == TimeZone::Night) {
    const std::shared_ptr<CitySave> there = GetCitySaveDataIfExists(next);
    return there && there->IsCleared(TimeZone::Day);
  }
  const std::shared_ptr<CitySave> here = GetCitySaveDataIfExists(cityId);
  return zone == TimeZone::Day && here && here->IsCleared(TimeZone::Day);
}

bool CitySaves::IsJourneyCutShort(int cityId) const {
  const std::shared_ptr<CitySave> here = GetCitySaveDataIfExists(cityId);
  if (cityId == CITY_ID_JORVEL || !here || !here->IsCleared(TimeZone::Day) || !here->IsWatchTakeOffEffect) {
    return false;
  }
  const int next = NextCityAfter(cityId);
  if (next == 0 || next > ThePlayer().mMaxCityID) return false;
  const std::shared_ptr<CitySave> there = GetCitySaveDataIfExists(next);
  // A declined offer excuses only the missing landing. A next city that is not open by day counts
  // as cut short even then.
  return !there || !there->IsOpened(TimeZone::Day) || (!there->IsWatchLandingEffect && !there->IsNewCityOfferDeclined);
}

}  // namespace jorvel::Data::User
