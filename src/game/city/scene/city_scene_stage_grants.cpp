// Progress that support grants by mail: every stage up to the granted one that is not cleared yet becomes cleared, as
// if it had been won, without being played, and the stage after it is open to play. The map on screen is not rebuilt
// here; the caller jumps to the granted stage when the grant says that the city on screen has changed.
//
// A grant fails with `StageGrantError` when a stage table or a stage's rules cannot be had. Nothing is rolled back:
// the stages granted by then stay cleared, and a second try grants the rest.
#include "game/assets/res_manager.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/values/stage_id_helper.h"
#include "game/events/missions/mission_manager.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/master/collection/character_datas.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/master/stages/stage_datas.h"
#include "game/photo/photograph_manager.h"
#include "game/puzzle/flow/load_record.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/social/mail/mail_data_manager.h"
#include "game/story/demo/story_demo_manager.h"

namespace jorvel {
namespace {

using Data::User::StoryPosition;
using Define::City::TimeZone;
using Define::OtherFlag::Id;
using Direction = Define::Jorvel::Direction2;

constexpr int kStarsPerTrunk = 20;
// A grant over many cities lets a frame pass at every fourth city, so that what it has let go of is freed.
constexpr int kCitiesBetweenRests = 4;

// Stars held in a currency: those earned, less those that opened trunks; never below 0.
int StarsLeft(int earned, int trunksOpened) { return std::max(earned - kStarsPerTrunk * trunksOpened, 0); }

Task<std::shared_ptr<StageDatas>> LoadStageTable(int cityId) {
  const Completion<std::shared_ptr<StageDatas>> loaded;
  StageDatas::Load(cityId, loaded, [loaded] { loaded(nullptr); });
  std::shared_ptr<StageDatas> table = co_await loaded;
  if (!table) throw StageGrantError(fmt::format("the stages of city {} could not be loaded", cityId));
  co_return table;
}

// The three-star score, which the granted stage keeps as its best.
Task<int> LoadThreeStarScore(int stageId, int stageDataId) {
  const std::string address = fmt::format(Define::Puzzle::STAGEDATA_ADDRESS_FORMAT, stageDataId);
  const std::shared_ptr<PuzzleStageData> rules = co_await LoadRecord<PuzzleStageData>(nullptr, address);
  // Only its score is wanted, so it is not kept.
  ResManager::Instance().RemoveAddressableCache(address);
  if (!rules) throw StageGrantError(fmt::format("the rules of stage {} ({}) could not be loaded", stageId, address));
  rules->Initialize();
  co_return rules->mScoreThrStar3;
}

// Points the missions at the city, its set loaded. A set that cannot be loaded leaves its missions as they are.
Task<> EnterCityMissions(int cityId, int displayId, TimeZone zone) {
  MissionManager& missions = MissionManager::Instance();
  missions.ChangeActiveCityMission(cityId, displayId, zone);
  co_await WaitWhile([] { return MissionManager::Instance().IsLoading(); });
  const Completion<> loaded;
  missions.LoadCityMission(
      cityId,
      [loaded](const MissionManager::SetPtr&) {
        MissionManager::Instance().UpdateNeedCloseCounts(true, false, false, false);
        loaded();
      },
      [loaded] { loaded(); });
  co_await loaded;
}

// Walks the cities that a grant changes, entering each one's missions once, with a rest every few cities.
class CityWalk {
 public:
  Task<bool> Enter(int cityId, int displayId, TimeZone zone) {
    if (cityId == mCity) co_return false;
    co_await EnterCityMissions(cityId, displayId, zone);
    if (++mEntered == kCitiesBetweenRests) {
      mEntered = 0;
      co_await NextFrame();
    }
    mCity = cityId;
    co_return true;
  }

 private:
  int mCity = -1;
  int mEntered = -1;
};

void OpenFeaturesOfDayStage(int stageId, const Ref<CityLayout>& layout) {
  Data::User::Player& player = ThePlayer();
  Data::User::CitySaves& cities = *TheSave().mCitys;
  const auto open = [&](Id flag, bool& opened, Task<> (CityLayout::*animation)(CancellationToken)) {
    if (player.OtherFlag.IsOn(flag) || opened) return;
    player.OtherFlag.On(flag);
    opened = true;
    if (layout) layout->StartRoutine((layout.get()->*animation)({}));
  };
  if (stageId == Define::City::STAGE_ID_OPEN_PHOTOMODE) {
    open(Id::OpenPhotoMode, cities.OpenedPhotoMode, &CityLayout::PlayOpenPhotographAnimationAsync);
  }
  if (stageId == Define::City::STAGE_ID_OPEN_NIGHTMODE) {
    open(Id::OpenNightMode, cities.OpenedNightMode, &CityLayout::PlayOpenTimeZoneAnimationAsync);
  }
  const auto openEvents = [&](Id flag) {
    if (player.OtherFlag.IsOn(flag)) return;
    player.OtherFlag.On(flag);
    ScheduleManager::Instance().UpdateActiveSchedules();
  };
  if (stageId == Define::City::STAGE_ID_OPEN_EVENT) openEvents(Id::OpenEvent);
  if (stageId == Define::City::STAGE_ID_OPEN_EVENT_BOOSTRUSH) openEvents(Id::OpenEvent_BoostRush);
  for (const auto& [flagStage, flag] : Define::City::STAGE_FLAG_ID) {
    if (flagStage == stageId) player.OtherFlag.On(flag);
  }
}

// The story characters whom this stage's clear makes the player's friends.
void BefriendCharacters(int cityId, int order, TimeZone zone) {
  if (!Masters().mHollinCharacterDatas) return;
  std::vector<int32_t>& friends = ThePlayer().FriendHollinCharacterList;
  for (const auto& [id, character] : Masters().mHollinCharacterDatas->datas) {
    const bool here = character.acquire_cityid == cityId && character.acquire_stageorderid == order &&
                      character.AcquireTimeZone() == zone;
    if (here && std::ranges::find(friends, character.character_id) == friends.end()) {
      friends.push_back(character.character_id);
    }
  }
}

// Only the rewards that are kept for good: partners, icons and frames. Coins and boosters are for playing.
void GrantUniqueRewards(const PuzzleStage& puzzle) {
  Data::User::Item& items = *TheSave().mItem;
  for (const RewardData& reward : puzzle.rewarddatas) {
    const Define::Item::AnyId item{reward.itemid};
    if (ItemHelper::IsPartner(item)) items.AddPartner(item);
    if (ItemHelper::IsPhotoframe(item)) items.AddPhotoFrame(item);
    if (ItemHelper::IsPlayerIcon(item)) items.AddPlayerIcon(item);
  }
}

// The stories around the stage count as read, and the photographs that they take are put in the album.
Task<> ReadStoriesOf(int cityId, int order, TimeZone zone) {
  Data::User::StoryDemoSaves& stories = *TheSave().mStoryDemos;
  for (const Direction timing : {Direction::Prev, Direction::Next}) {
    const StoryPosition position{cityId, order, zone, timing};
    stories.SetReadFlag(position, true);
    const int story = Data::User::StoryDemoSaves::GetStoryID(position);
    if (story == Data::User::StoryDemoSaves::STORY_ID_NONE) continue;
    const Completion<std::pair<bool, int>> answered;
    StoryDemoManager::Instance().HavePhotoCommand(story,
                                                  [answered](bool has, int index) { answered(std::pair{has, index}); });
    const auto [takesPhoto, index] = co_await answered;
    if (takesPhoto) PhotographManager::Instance().CreateStoryPhoto(story, index);
  }
}

}  // namespace

void CitySceneController::FinishGrantedZone(int cityId, TimeZone zone, Data::User::CitySave& save) {
  Data::User::Item& items = *TheSave().mItem;
  const CityData* city = Masters().mCityDatas ? Masters().mCityDatas->datas.Find(cityId) : nullptr;
  const int box = city ? city->modes[Define::City::IndexOf(zone)].rootboxid : 0;
  if (box != 0 && !items.HasSouvenirBox(box)) {
    items.AddLockSouvenirBox(box);
    save.SetWatchGiveSouvenirBox(true, zone);
    UpdateSouvenirBoxDisplay();
  }
  save.SetClear(zone);
  if (zone != TimeZone::Day) return;

  save.IsWatchTakeOffEffect = true;
  const int next = Data::User::CitySaves::NextCityAfter(cityId);
  if (next == 0 || next > ThePlayer().mMaxCityID) return;
  Data::User::CitySaves& cities = *TheSave().mCitys;
  const std::shared_ptr<Data::User::CitySave> nextSave = cities.GetCitySaveData(next);
  nextSave->SetOpen(TimeZone::Day);
  nextSave->IsWatchCityNameCurtain = true;
  nextSave->IsWatchLandingEffect = true;
  nextSave->StepShowStageButton();
  TheSave().mStoryDemos->SetReadFlag(StoryPosition{next, 1, TimeZone::Day, Direction::Prev}, true);
  cities.SetCitySave(next, nextSave);
}

Task<> CitySceneController::GrantStage(int stageId, std::shared_ptr<const StageDatas> table, TimeZone zone,
                                       uint8_t stars) {
  Data::User::Player& player = ThePlayer();
  Data::User::CitySaves& cities = *TheSave().mCitys;
  const int cityId = StageIDHelper::ExtractionCityIDFromStageID(stageId);
  const int order = StageIDHelper::StageIDToOrderID(stageId);
  const Stage& stage = *table->GetStage(stageId);
  const std::shared_ptr<PuzzleStage> puzzle = stage.GetPuzzleStage(zone);
  if (!puzzle) throw StageGrantError(fmt::format("stage {} has no play in that time zone", stageId));

  const std::shared_ptr<Data::User::CitySave> save = cities.GetCitySaveData(cityId);
  // A win leaves the next stage to the unlock run on the map, which a grant never plays: the grant opens it itself,
  // and the player stands there, ready to play it.
  const bool hasNext = table->GetStage(StageIDHelper::OrderIDToStageID(cityId, order + 1)) != nullptr;
  const int open = hasNext ? order + 1 : order;
  save->ProgressStageUnlockStatus(zone, std::max(save->GetLastUnlockStageOrderId(zone), open));
  save->SetStayOrderStage(zone, open);
  if (cityId == player.mCurrentCityID && zone == player.mCurrentTimeZone) {
    player.LastSelectStageOrderID = open;
    player.SetCurrentStageOrderID(open);
  }
  if (zone == TimeZone::Day) {
    while (save->WatchShowStageButtonStep < Define::City::STEP_SHOW_STAGE_BUTTON_MAX &&
           save->WatchShowStageButtonStep * Define::City::STEP_SHOW_STAGE_BUTTON_OFFSET <
               save->GetLastUnlockStageOrderId(zone)) {
      save->StepShowStageButton();
    }
  }

  const int score = co_await LoadThreeStarScore(stageId, puzzle->stagedataid);
  MissionManager::Instance().ChangeActiveCityMission(cityId, stage.displayid, zone);
  MissionManager::Instance().StageClearDirect_MailBox();
  TheSave().mStages->SetPuzzleStageClear(stageId, zone, score, stars);
  if (zone == TimeZone::Day) OpenFeaturesOfDayStage(stageId, m_CityLayout);
  BefriendCharacters(cityId, order, zone);
  GrantUniqueRewards(*puzzle);
  co_await ReadStoriesOf(cityId, order, zone);
  if (!hasNext) FinishGrantedZone(cityId, zone, *save);
  cities.SetCitySave(cityId, save);
}

Task<bool> CitySceneController::GrantCityStageProgressAsync(TimeZone aTimeZone, int aCityId, int aOrdrId,
                                                            uint8_t aStar) {
  Data::User::Player& player = ThePlayer();
  const int targetStageDispId = StageIDHelper::StageIDToDisplayID(StageIDHelper::OrderIDToStageID(aCityId, aOrdrId));
  if (targetStageDispId < 1) {
    throw StageGrantError(fmt::format("stage {} of city {} is not in the game", aOrdrId, aCityId));
  }
  const bool onScreenByDay = player.mCurrentTimeZone == TimeZone::Day && player.mCurrentCityID <= aCityId;
  const bool needReloadCity = (aCityId == player.mCurrentCityID && aTimeZone == player.mCurrentTimeZone) ||
                              (aTimeZone == TimeZone::Day && onScreenByDay);

  // By day every city up to the granted one, by night that city alone.
  std::map<int, std::shared_ptr<StageDatas>> tables;
  std::vector<int> stageIdList;
  for (int city = aTimeZone == TimeZone::Night ? aCityId : 1; city <= aCityId; ++city) {
    const std::shared_ptr<StageDatas> table = co_await LoadStageTable(city);
    tables[city] = table;
    const auto reached = std::ranges::find_if(table->stages, [&](const auto& entry) {
      stageIdList.push_back(entry.first);
      return entry.second->displayid >= targetStageDispId;
    });
    if (reached != table->stages.end()) break;
  }
  std::ranges::sort(stageIdList);

  Data::User::StageSaves& stages = *TheSave().mStages;
  CityWalk granting;
  for (const int stageId : stageIdList) {
    if (stages.GetPuzzleStageSave(stageId, aTimeZone)->IsClear()) continue;
    const std::shared_ptr<const StageDatas> table = tables.at(StageIDHelper::ExtractionCityIDFromStageID(stageId));
    co_await granting.Enter(table->cityid, table->GetStage(stageId)->displayid, aTimeZone);
    co_await GrantStage(stageId, table, aTimeZone, aStar);
  }
  // The stars of every city that changed count again.
  CityWalk counting;
  for (const int stageId : stageIdList) {
    const StageDatas& table = *tables.at(StageIDHelper::ExtractionCityIDFromStageID(stageId));
    if (co_await counting.Enter(table.cityid, table.GetStage(stageId)->displayid, aTimeZone)) {
      MissionManager::Instance().UpdateMissionValuesDirect(
          {Define::Mission::KIND::CITY_STAR, Define::Mission::KIND::TOTAL_STAR});
    }
  }
  MissionManager::Instance().ChangeActiveCityMission(player.mCurrentCityID);
  co_await NextFrame();

  TheSave().mItem->SetStar(
      StarsLeft(stages.GetTotalStarNum(), TheSave().mActionLogSaves->mOpenStarTrunkInNomalModeNum));
  player.RecalLatestClearStageID(aTimeZone);
  UserDataManager::Instance().Save();
  co_return needReloadCity;
}

Task<bool> CitySceneController::GrantJorvelStageProgressAsync(int aOrdrId, uint8_t aStar) {
  Data::User::JorvelModeSaves& mode = *TheSave().mJorvelModeSaves;
  const int granted = aOrdrId - mode.mClearCount;
  if (granted < 1) co_return false;

  mode.mClearCount = aOrdrId;
  mode.mPrevPlayCount = aOrdrId;
  mode.mTotalGetStarCount += granted * aStar;
  // A running ranking counts only the stars that are played for.
  mode.mRankingStartPoint += granted * aStar;
  Data::User::CitySaves& cities = *TheSave().mCitys;
  const std::shared_ptr<Data::User::CitySave> save = cities.GetCitySaveData(Define::City::CITY_ID_JORVEL);
  save->SetStayOrderStage(TimeZone::Night, aOrdrId);
  save->ProgressStageUnlockStatus(TimeZone::Night, aOrdrId + 1);
  cities.SetCitySave(Define::City::CITY_ID_JORVEL, save);
  TheSave().mItem->SetJorvelStar(
      StarsLeft(mode.mTotalGetStarCount, TheSave().mActionLogSaves->mOpenStarTrunkInJorvelModeNum));
  UserDataManager::Instance().Save();
  co_return ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL;
}

Subscription CitySceneController::ListenForStageGrants(std::shared_ptr<std::optional<GrantedStage>> reload) {
  return MailDataManager::Instance().OnGrantStage().Subscribe(this, [this,
                                                                     reload](const MailDataManager::StageGrant& grant) {
    StartRoutine(CarryOutStageGrant(grant.cityId, grant.timeZone, grant.stageOrder, grant.stars, grant.done, reload));
  });
}

Task<> CitySceneController::CarryOutStageGrant(int cityId, TimeZone zone, int stageOrder, uint8_t stars,
                                               Completion<bool> done,
                                               std::shared_ptr<std::optional<GrantedStage>> reload) {
  bool granted = false;
  try {
    const bool changedOnScreen = cityId == Define::City::CITY_ID_JORVEL
                                     ? co_await GrantJorvelStageProgressAsync(stageOrder, stars)
                                     : co_await GrantCityStageProgressAsync(zone, cityId, stageOrder, stars);
    if (changedOnScreen) *reload = GrantedStage{cityId, zone, stageOrder};
    granted = true;
  } catch (const StageGrantError& error) {
    // The mail stays listed, to be received again.
    Log::Warning("A mail's stage grant failed: {}", error.what());
  }
  done(granted);
}

Task<> CitySceneController::JumpToGrantedStage(GrantedStage stage) {
  if (stage.cityId == Define::City::CITY_ID_JORVEL) {
    co_await JumpToJorvelStageAsync({});
  } else {
    const int stay =
        TheSave().mCitys->GetCitySaveData(stage.cityId)->LastStayOrderStage.at(Define::City::IndexOf(stage.zone));
    co_await JumpToCityStageAsync(stage.cityId, std::max(stage.stageOrder, stay), stage.zone, {});
  }
}

}  // namespace jorvel
