// Building the map of one city in one time zone: the old map goes, the city's settings and stages load, the map's
// template is made, and the player is placed on it with the marks that the last stage left.
#include <fmt/format.h>

#include "engine/prefab/staged_build.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/assets/keys/layer_names.h"
#include "game/assets/res_manager.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/map/points/city_story_balloon.h"
#include "game/city/map/settings/city_setting.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/collection/collection_screen.h"
#include "game/core/extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/stage_datas.h"
#include "game/net/api_request.h"
#include "game/photo/photograph_manager.h"
#include "game/save/challenge_stage.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/item_ids.h"
#include "game/shop/shop_manager.h"
#include "game/social/friends/friend_manager.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/sound/sound_helper.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Define::City::CITY_ID_JORVEL;
using Define::City::TimeZone;

constexpr std::array kProgress{0.1f, 0.2f, 0.3f, 0.44f, 0.92f, 0.94f, 1.0f};
constexpr double kVersionCheckInterval = 900.0;
constexpr std::string_view kMobTag = "CityMob";
constexpr int kStarsOfAStage = 3;
constexpr int kStarsOfACity = Define::City::kStagesPerCity * kStarsOfAStage;
// The map's objects, components and components given their fields that a frame makes: a map of 5,000 to 6,000 parts
// is whole in three frames, by when the stages that it waits for have mostly loaded.
constexpr size_t kMapPartsAFrame = 2500;

std::string CityAddress(std::string_view prefix, int cityId, TimeZone zone) {
  return fmt::format("{}{:03}_{:02}", prefix, cityId, static_cast<int>(zone));
}

// Drops every city's map from the cache but that one. The map of now is cached at `Manual`, which no change of state
// drops, so that coming back from a stage does not load it again; whatever way the player changes city or time of
// day, the next map's load lets the last one go.
void KeepOnlyTheMapOf(int cityId, TimeZone zone) {
  std::vector<int> cities{CITY_ID_JORVEL};
  if (Masters().mCityDatas) {
    for (const auto& [city, row] : Masters().mCityDatas->datas) cities.push_back(city);
  }
  for (const int city : cities) {
    for (const TimeZone each : {TimeZone::Day, TimeZone::Night}) {
      if (city != cityId || each != zone) {
        ResManager::Instance().RemoveAddressableCache(CityAddress("CityController_", city, each));
      }
    }
  }
}

bool IsClearedBy(int stageId, TimeZone zone) {
  const auto save = TheSave().mStages->GetPuzzleStageSave(stageId, zone);
  return save && save->IsClear();
}

int StarsOf(int stageId, TimeZone zone) {
  const auto save = TheSave().mStages->GetPuzzleStageSave(stageId, zone);
  return save ? save->Star() : 0;
}

// Only a city whose stages are all cleared, but for perhaps the last, has its marks set again when it is left.
void RederiveProgress(Data::User::CitySave& save, const StageDatas& table, TimeZone zone) {
  bool allClear = true;
  bool allThreeStars = true;
  int firstUncleared = 0;
  bool found = false;
  int index = 0;
  for (const auto& [stageId, stage] : table.stages) {
    if (found && firstUncleared == 0) firstUncleared = index;
    if (firstUncleared != 0 && !allThreeStars) return;
    if (StarsOf(stageId, zone) <= 2) allThreeStars = false;
    if (!IsClearedBy(stageId, zone)) {
      allClear = false;
      if (firstUncleared == 0) found = true;
    }
    ++index;
  }
  save.ProgressStageUnlockStatus(zone, firstUncleared != 0 ? firstUncleared : static_cast<int>(table.stages.size()));
  if (allClear) save.SetClear(zone);
  if (allThreeStars) save.SetComplete(zone);
}

// The partners that a stage's reward holds, by stage order, for the icons on the ring.
OrderedMap<int, std::vector<int32_t>> RewardIcons(int cityId, TimeZone zone, int cleared,
                                                  const Data::User::CitySave& save) {
  OrderedMap<int, std::vector<int32_t>> icons;
  const auto table = Masters().mCityStageDatasDict.find(cityId);
  if (table == Masters().mCityStageDatasDict.end() || !table->second) return icons;
  for (const auto& [stageId, stage] : table->second->stages) {
    const std::shared_ptr<PuzzleStage> variant = stage->GetPuzzleStage(zone);
    if (!variant || variant->rewarddatas.empty()) continue;
    if (stage->orderid <= cleared && !save.ReceivedEffectRewardItem.contains(stage->orderid)) continue;
    std::vector<int32_t> partners;
    for (const RewardData& reward : variant->rewarddatas) {
      if (ItemHelper::IsPartner(reward.itemid)) partners.push_back(reward.itemid);
    }
    if (!partners.empty()) icons[stage->orderid] = std::move(partners);
  }
  return icons;
}

int FirstRewardStage(const Data::User::CitySave& save) {
  return save.ReceivedEffectRewardItem.empty() ? -1 : save.ReceivedEffectRewardItem.begin()->first;
}

// The stage of the first story not yet read from the player's stage on, or -1.
int UnreadStoryStage(int cityId, TimeZone zone) {
  Data::User::StoryDemoSaves& stories = *TheSave().mStoryDemos;
  const int story = stories.GetUnreadMinID(cityId, ThePlayer().CurrentStageOrderID(), zone);
  return story == Data::User::StoryDemoSaves::STORY_ID_NONE ? -1 : stories.GetStageOrderID(story);
}

// Where a map starts, and what it shows at its start.
struct MapStart {
  int count = 0;  // The stages that the map offers.
  int cleared = 0;
  bool unlocked = false;  // Whether the stage after those cleared is open.
  int selection = 0;      // The stage selected, by order.
  int partner = 0;
  int reward = -1;      // The first stage whose reward is still to be shown, or -1.
  bool stayed = false;  // Whether the player was put back where they stayed, which plays no clear's effect.
  OrderedMap<int, std::vector<int32_t>> rewardIcons;
};

// The special mode's ring: the stage played last, or the one the player stayed at, else the next to play.
MapStart StartInChallengeMode(const Data::User::CitySave& save, TimeZone zone, bool equalsLoadingCity) {
  Data::User::Player& player = ThePlayer();
  const int clearCount = TheSave().mJorvelModeSaves->mClearCount;
  int position = clearCount;
  if (player.EnterPuzzleStageOrderID > 0 && equalsLoadingCity) {
    position = player.EnterPuzzleStageOrderID;
  } else if (save.LastStayStageInCurrentTimeZone() >= 1) {
    position = save.LastStayStageInCurrentTimeZone();
  }
  player.LastSelectStageOrderID = position;
  MapStart start{.count = clearCount + 1, .cleared = clearCount, .partner = Define::City::PARTNER_ID_JORVEL};
  start.unlocked = save.IsUnlockStage(start.count, zone);
  start.selection = player.LastSelectStageOrderID >= 1 ? player.LastSelectStageOrderID : start.count;
  if (!start.unlocked && player.EnterPuzzleClearedStageOrderID == -1) {
    start.selection = save.GetLastUnlockStageOrderId(zone) - 1;
  }
  player.LastSelectStageOrderID = start.selection;
  return start;
}

// A player coming back to a city stands where they stayed, or at a reward or a story still to be seen there.
void StandWhereStayed(int cityId, TimeZone zone, Data::User::CitySave& save, bool equalsLoadingCity, MapStart& start) {
  Data::User::Player& player = ThePlayer();
  Data::User::CitySaves& cities = *TheSave().mCitys;
  const int next = start.cleared + 1;
  const int stay =
      equalsLoadingCity ? (start.count == start.cleared ? start.count : next) : save.LastStayStageInCurrentTimeZone();
  player.LastSelectStageOrderID = stay;
  player.SetCurrentStageOrderID(stay);
  if (!save.ReceivedEffectRewardItem.empty()) {
    start.reward = FirstRewardStage(save);
    if (start.reward >= 1) {
      player.LastSelectStageOrderID = start.reward;
      player.SetCurrentStageOrderID(start.reward);
    } else {
      start.reward = -1;
    }
  }
  if (const int story = UnreadStoryStage(cityId, zone); story != -1) {
    player.LastSelectStageOrderID = story;
    player.SetCurrentStageOrderID(story);
  }
  start.stayed = true;
  save.SetStayOrderStage(zone, player.CurrentStageOrderID());
  if (!save.IsUnlockStage(player.CurrentStageOrderID(), zone)) {
    save.ProgressStageUnlockStatus(zone, player.CurrentStageOrderID());
  }
  cities.SetCitySave(cityId, cities.GetCitySaveData(cityId));
  start.unlocked = true;
}

// Back from a stage of this city the player stands at it; at the stage selected last, if any; where they stayed;
// and in a city never stayed in, at its first stage.
void PlaceThePlayer(int cityId, TimeZone zone, Data::User::CitySave& save, bool equalsLoadingCity, MapStart& start) {
  Data::User::Player& player = ThePlayer();
  if (player.EnterPuzzleStageOrderID > 0 && equalsLoadingCity) {
    player.LastSelectStageOrderID = player.EnterPuzzleStageOrderID;
  } else if (player.LastSelectStageOrderID > 0 && equalsLoadingCity) {
  } else if (save.LastStayStageInCurrentTimeZone() > 0 || (start.cleared > 0 && save.IsWatchCityNameCurtain)) {
    StandWhereStayed(cityId, zone, save, equalsLoadingCity, start);
  } else {
    player.SetCurrentStageOrderID(1);
    player.LastSelectStageOrderID = 0;
  }
}

// A city whose next stage is locked puts the player at the first stage not cleared, or at a reward or story to see.
void PlaceBeforeALock(int cityId, TimeZone zone, const Data::User::CitySave& save, MapStart& start) {
  Data::User::Player& player = ThePlayer();
  player.SetCurrentStageOrderID(start.cleared >= start.count ? start.count : start.cleared + 1);
  if (player.EnterPuzzleClearedStageOrderID == -1) start.selection = save.GetLastUnlockStageOrderId(zone) - 1;
  player.LastSelectStageOrderID = start.selection;
  if (const int first = FirstRewardStage(save); first > 0) {
    start.reward = first;
    player.SetCurrentStageOrderID(start.reward);
  }
  if (const int story = UnreadStoryStage(cityId, zone); story != -1) player.SetCurrentStageOrderID(story);
}

void MarkClearedCity(Data::User::CitySave& save, const StageDatas& table, TimeZone zone, int count) {
  save.SetClear(zone);
  int stars = 0;
  for (const auto& [stageId, stage] : table.stages) stars += StarsOf(stageId, zone);
  if (stars >= count * kStarsOfAStage) save.SetComplete(zone);
}

// The stage buttons are revealed a step further once the city's name has been shown, unless a story or a reward
// waits within the buttons still hidden, or a stage has just been cleared.
void RevealStageButtonsIfDue(Data::User::CitySave& save, int reward) {
  Data::User::StoryDemoSaves& stories = *TheSave().mStoryDemos;
  const int playing = stories.PlayingID() == Data::User::StoryDemoSaves::STORY_ID_NONE
                          ? -1
                          : stories.GetStageOrderID(stories.PlayingID());
  const int revealed = save.WatchShowStageButtonStep * Define::City::STEP_SHOW_STAGE_BUTTON_OFFSET;
  if (save.IsWatchCityNameCurtain && save.CanShowStageButtonStep() && !stories.HasReserve() &&
      (playing == -1 || playing < revealed) && ThePlayer().EnterPuzzleClearedStageOrderID == -1 &&
      (reward == -1 || reward < revealed)) {
    save.StepShowStageButton();
  }
}

MapStart StartInCity(int cityId, TimeZone zone, const StageDatas& table, Data::User::CitySave& save,
                     bool equalsLoadingCity) {
  Data::User::Player& player = ThePlayer();
  MapStart start{.count = static_cast<int>(table.stages.size()), .partner = player.mUsePartnerID};
  for (const auto& [stageId, stage] : table.stages) start.cleared += IsClearedBy(stageId, zone) ? 1 : 0;
  start.unlocked = save.IsUnlockStage(start.cleared < start.count ? start.cleared + 1 : start.count, zone);
  PlaceThePlayer(cityId, zone, save, equalsLoadingCity, start);
  start.selection = player.CurrentStageOrderID();
  if (start.count == start.cleared) MarkClearedCity(save, table, zone, start.count);
  if (player.LastSelectStageOrderID > 0) start.selection = player.LastSelectStageOrderID;
  if (!start.unlocked) PlaceBeforeALock(cityId, zone, save, start);
  start.rewardIcons = RewardIcons(cityId, zone, start.cleared, save);
  RevealStageButtonsIfDue(save, start.reward);
  return start;
}

// Other players are not shown on the stage where the player stands.
void LeaveOutUsersBesideThePlayer(OrderedMap<int, Data::User::UserInfoOther>& userIcons) {
  std::vector<int> standingHere;
  for (const auto& [order, other] : userIcons) {
    if (other.LatestStageID == ThePlayer().mCurrentStageID) standingHere.push_back(order);
  }
  for (const int order : standingHere) userIcons.erase(order);
}

}  // namespace

Task<> CitySceneController::LoadCityMapAsync(int cityId, TimeZone timezone, bool should_move_clear_effect,
                                             std::optional<Subject<float>> progress_obs, bool can_play_bgm,
                                             bool force_update_shop, CancellationToken ct) {
  size_t progressValueIdx = 0;
  const auto report = [&progress_obs, &progressValueIdx] {
    if (progress_obs && progressValueIdx < kProgress.size()) progress_obs->OnNext(kProgress[progressValueIdx]);
    ++progressValueIdx;
  };
  Data::User::Player& player = ThePlayer();
  const bool online = !GameMain::Instance().OfflineMode;
  const TimeZone zone = cityId == CITY_ID_JORVEL ? TimeZone::Night : timezone;
  report();

  // Where the player was, so that a map that cannot be built leaves them there.
  const int leftCity = player.mCurrentCityID;
  const TimeZone leftZone = player.mCurrentTimeZone;
  const bool equalsLoadingCity = cityId == leftCity && zone == leftZone;
  // The map's objects go at the end of this frame, and its prefab in a later one, as together they take over 8 ms.
  if (m_CityCtrl) {
    m_CityCtrl->sceneObject().Destroy();
    m_CityCtrl = nullptr;
    co_await WithCancellation(ct, NextFrame());
  }
  if (!equalsLoadingCity) co_await CloseLeftCity(ct);
  report();
  // Built a part a frame while the city's other data load, since building it at once takes a frame of over 8 ms; it
  // wakes only once those are in place.
  MapAhead map{WithCancellation(ct, BuildMapAhead(cityId, zone))};

  player.SetCurrentCityID(cityId);
  player.mCurrentTimeZone = zone;
  if (cityId != CITY_ID_JORVEL && player.CurrentStageOrderID() < 1) player.SetCurrentStageOrderID(1);
  const std::shared_ptr<Data::User::CitySave> citySave = TheSave().mCitys->GetCitySaveData(cityId);
  const bool isNewCity = zone == TimeZone::Day && !citySave->IsOpened(TimeZone::Day);
  citySave->SetOpen(zone);

  if (online) co_await CheckVersionAndUploadSave(ct);
  OrderedMap<int, Data::User::UserInfoOther> strayUsers;
  if (online && cityId != CITY_ID_JORVEL) strayUsers = co_await FetchStrayUsers(cityId, zone, ct);
  report();
  if (online) co_await RefreshEventsForMap(cityId, ct);

  int tableCity = cityId;
  if (cityId == CITY_ID_JORVEL) tableCity = co_await ChooseChallengeCity(ct);
  report();

  const auto restoreAndFail = [&](std::string why) -> CityMapLoadError {
    player.SetCurrentCityID(leftCity);
    player.mCurrentTimeZone = leftZone;
    return CityMapLoadError(why);
  };
  if (tableCity == 0) throw restoreAndFail("the special mode has no stage to offer");
  const std::shared_ptr<StageDatas> table = co_await LoadSettingAndStages(cityId, zone, tableCity, ct);
  if (!table) throw restoreAndFail(fmt::format("the stages of city {} did not load", tableCity));
  report();
  GameMain::Statics().mCurrentCityStageDatas = table;

  co_await WakeMap(map, ct);
  if (!m_CityCtrl) throw restoreAndFail(fmt::format("the map of city {} has no template", cityId));
  BootMap(cityId, zone, *table, *citySave, equalsLoadingCity, isNewCity, should_move_clear_effect,
          std::move(strayUsers));
  report();
  co_await WithCancellation(ct, WaitUntil([this] { return !m_CityCtrl || m_CityCtrl->IsInit(); }));
  if (!m_CityCtrl) throw CityMapLoadError("the map was destroyed while it started");

  WireMap();
  TakeUpPhotoModeFromTheRoom();
  UpdateEventIconDictData(cityId, zone);
  if (m_Header) m_Header->RestartUpdateContents(CockpitHeader::Contents::StarTrunk);
  report();
  if (m_CityLayout) {
    co_await SetUpOverlayForMap(cityId, zone, citySave);
  } else {
    StartTask([this, cityId, zone, citySave] { return SetUpOverlayForMap(cityId, zone, citySave); });
  }
  SettleIntoMap(cityId, zone, leftCity, can_play_bgm, !equalsLoadingCity || force_update_shop);
  if (progress_obs) progress_obs->OnCompleted();
}

Task<> CitySceneController::CheckVersionAndUploadSave(CancellationToken ct) {
  GameMain& main = GameMain::Instance();
  if ((DateTimeUtil::Now() - main.LastVersionCheckTime).totalSeconds() > kVersionCheckInterval) {
    co_await WithCancellation(ct, Jorvel_App_API::ApiRequest::VersionCheck());
    main.LastVersionCheckTime = DateTimeUtil::Now();
  }
  UserDataManager::Instance().UploadSave({}, {}, true, true, false);
}

Task<OrderedMap<int, Data::User::UserInfoOther>> CitySceneController::FetchStrayUsers(int cityId, TimeZone zone,
                                                                                      CancellationToken ct) {
  OrderedMap<int, Data::User::UserInfoOther> users;
  const Data::User::Player& player = ThePlayer();
  if (player.mLatestClearStageID <= 0 ||
      StageIDHelper::StageIDToDisplayID(player.mLatestClearStageID) <
          StageIDHelper::StageIDToDisplayID(Define::City::STAGE_ID_SHOW_STRAY_USER)) {
    co_return users;
  }
  for (const auto& other :
       co_await WithCancellation(ct, FriendManager::Instance().ConnectRandomUserAsync(cityId, zone))) {
    if (other) users.try_emplace(StageIDHelper::StageIDToOrderID(other->LatestStageID), *other);
  }
  co_return users;
}

Task<> CitySceneController::RefreshEventsForMap(int cityId, CancellationToken ct) {
  if (IsCarnivalOpenToPlayer()) co_await FetchCarnivalFriendPoints(ct, true);
  CheckNoClearCity();
  co_await UpdateJorvelRanking(cityId);
}

Task<std::shared_ptr<StageDatas>> CitySceneController::LoadSettingAndStages(int cityId, TimeZone zone, int tableCity,
                                                                            CancellationToken ct) {
  // Shared, since the atlases may still be loading when a cancelled load has gone.
  const auto loadedCitySetting = std::make_shared<bool>(false);
  ResManager::Instance().AddressableLoadAsset<CitySetting>(
      CityAddress("Setting_", cityId, zone),
      Bind(this, [this, loadedCitySetting, cityId, zone, ct](std::shared_ptr<CitySetting> setting) {
        if (!setting) {
          *loadedCitySetting = true;
          return;
        }
        StartTask([setting, cityId, zone, ct, loadedCitySetting]() -> Task<> {
          co_await setting->ControllerData().LoadDependenciesSpriteAtlas(cityId, zone, ct);
          *loadedCitySetting = true;
        });
      }));
  const Completion<std::shared_ptr<StageDatas>> stages;
  StageDatas::Load(tableCity, stages, [stages] { stages.Set(nullptr); });
  const std::shared_ptr<StageDatas> table = co_await WithCancellation(ct, AsTask(stages));
  co_await WithCancellation(ct, WaitUntil([loadedCitySetting] { return *loadedCitySetting; }));
  co_return table;
}

Task<Ref<SceneObject>> CitySceneController::BuildMapAhead(int cityId, TimeZone zone) {
  KeepOnlyTheMapOf(cityId, zone);
  const auto prefab =
      co_await ResManager::Instance().Load<Prefab>(CityAddress("CityController_", cityId, zone), CachePriority::Manual);
  if (!prefab) co_return nullptr;
  // The first parts in a frame of their own, since the frame of the load has merged the map.
  co_await NextFrame();
  co_return co_await StagedBuild::InstantiateInactive(prefab, &transform(), kMapPartsAFrame);
}

Task<> CitySceneController::WakeMap(MapAhead& map, CancellationToken ct) {
  const bool builtBefore = map.build.Ready();
  const Ref<SceneObject> built = co_await map.build;
  // Not in the frame of the build's last part: together they took over 8 ms.
  if (built && !builtBefore) co_await WithCancellation(ct, NextFrame());
  map.taken = true;
  if (!built) co_return;
  built->SetActive(true);
  m_CityCtrl = built->GetComponent<CityController>();
}

// A build that is under way discards what it made as it is dropped, and one that failed made nothing.
CitySceneController::MapAhead::~MapAhead() {
  if (taken || !build.state() || !build.Ready() || build.state()->error()) return;
  if (const Ref<SceneObject> built = build.Result()) built->Destroy();
}

void CitySceneController::SettleIntoMap(int cityId, TimeZone zone, int lastCityID, bool playMusic, bool refreshSales) {
  if (playMusic) {
    PlayCityMusic(cityId, zone);
  } else {
    SoundManager::Instance().StopBGM(BGM_FADE_DEFAULT);
  }
  if (ThePlayer().mCurrentCityID != CITY_ID_JORVEL && zone == TimeZone::Night) LogNightEntry(lastCityID);
  Data::User::CitySaves& cities = *TheSave().mCitys;
  for (const auto effect :
       {Data::User::CitySaves::NoticeEffect::Header_StarTrunk, Data::User::CitySaves::NoticeEffect::Footer_ToDo}) {
    cities.NoticeEffectState[effect] = false;
  }
  if (refreshSales) ShopManager::CreateOnSaleDict();
  TheSave().SavePlayerData(false, true);
  TheSave().SaveMissionData(false, true);
}

Task<> CitySceneController::CloseLeftCity(CancellationToken ct) {
  Data::User::Player& player = ThePlayer();
  Data::User::CitySaves& cities = *TheSave().mCitys;
  const int current = player.mCurrentCityID;
  const TimeZone zone = player.mCurrentTimeZone;
  const std::shared_ptr<Data::User::CitySave> left = cities.GetCitySaveData(current);
  if (current == CITY_ID_JORVEL) {
    const int next = TheSave().mJorvelModeSaves->mClearCount + 1;
    left->SetStayOrderStage(zone, next);
    left->ProgressStageUnlockStatus(TimeZone::Night, next);
  } else {
    left->SetStayOrderStage(zone, player.CurrentStageOrderID());
    cities.LastStayCityIDWithoutJorvelMode = current;
    if (const auto table = Masters().mCityStageDatasDict.find(current);
        table != Masters().mCityStageDatasDict.end() && table->second) {
      RederiveProgress(*left, *table->second, TimeZone::Day);
      RederiveProgress(*left, *table->second, TimeZone::Night);
    }
  }
  cities.SetCitySave(current, left);
  TheSave().SaveCityData(false, true);
  // The left city's settings and map are dropped from the cache, so that a long journey does not pile them up.
  const auto setting = co_await WithCancellation(
      ct, AsTask(ResManager::Instance().Load<CitySetting>(CityAddress("Setting_", current, zone))));
  if (setting) setting->ControllerData().UnloadDependenciesSpriteAtlas(current, zone);
  ResManager::Instance().RemoveAddressableCache(CityAddress("Setting_", current, zone));
  ResManager::Instance().RemoveAddressableCache(CityAddress("CityController_", current, zone));
}

Task<int> CitySceneController::ChooseChallengeCity(CancellationToken ct) {
  const int stage = co_await WithCancellation(ct, EnsureChallengeStage());
  // A pick of none ends the load.
  if (stage == 0) co_return 0;
  Data::User::ActiionLogSaves& logs = *TheSave().mActionLogSaves;
  ++logs.mJorvelModeEntryNum;
  ActionLogManager::Send_ad_jorvel(
      {.total_count = logs.mJorvelModeEntryNum,
       .allmisshon_cleared = TheSave().mMissions->mTotalClosedNum_City,
       .allstars_got = TheSave().mStages->GetTotalStarNum(),
       .icon_rem = TheSave().mItem->BoxGachzAdidevPlayerIconRemainNum(Define::Item::Id::RandomPlayerIcon_Jorvel001),
       .total_trunk_count = logs.mOpenStarTrunkInJorvelModeNum},
      true);
  co_return StageIDHelper::ExtractionCityIDFromStageID(stage);
}

void CitySceneController::BootMap(int cityId, TimeZone zone, const StageDatas& table, Data::User::CitySave& save,
                                  bool equalsLoadingCity, bool isNewCity, bool should_move_clear_effect,
                                  OrderedMap<int, Data::User::UserInfoOther> userIcons) {
  Data::User::Player& player = ThePlayer();
  MapStart start = cityId == CITY_ID_JORVEL ? StartInChallengeMode(save, zone, equalsLoadingCity)
                                            : StartInCity(cityId, zone, table, save, equalsLoadingCity);
  player.EnterPuzzleStageOrderID = 0;
  MissionManager::Instance().RefreshCityMission();
  LeaveOutUsersBesideThePlayer(userIcons);
  save.SetStayOrderStage(zone, start.selection);
  Data::User::CitySaves& cities = *TheSave().mCitys;
  cities.SetCitySave(cityId, cities.GetCitySaveData(cityId));
  TheSave().SaveCityData(false, true);

  CityController& map = *m_CityCtrl;
  map.CityID = cityId;
  map.TimeZone = zone;
  map.DestroyDebugContentsIfNeed();
  map.ShowGUI = false;
  map.HasSceneControl = true;
  map.EffectiveStageCount = start.count;
  map.BootSelectStage = std::max(0, start.selection - 1);
  map.BootShowPrevCityIcon = !isNewCity;
  map.BootMode = CityController::CityControllerMode::Dynamic;
  StartTask(map.SetInitialRewardIconAsync(std::move(start.rewardIcons)));
  StartTask(map.SetInitialUserIconAsync(std::move(userIcons)));
  StartTask(
      map.SetPartnerAsync(AddressableKeyHelper::ConvertFromAddress(fmt::format("Cha_{}", start.partner)), true, false));
  map.DefaultUICamera = m_UICamera;
  map.ScrollTimeOnLastStage = m_ScrollTimeOnLastStage;
  map.ScrollTimeOnStepStage = m_ScrollTimeOnStepStage;
  const int before = player.EnterPuzzleClearedStageOrderID;
  map.CanBootStageClearEffect =
      should_move_clear_effect && !start.stayed && ((before >= 0 && before < start.cleared) || !start.unlocked);
  for (const Ref<SceneObject>& mob : SceneObject::FindAllWithTag(kMobTag)) {
    SetLayerRecursively(mob, static_cast<int>(LayerNameEnum::WithOutStoryDemo));
  }
  SetChildrenControl(false, false, false, false, std::nullopt);
}

void CitySceneController::WireMap() {
  CityController& map = *m_CityCtrl;
  RxDisposable() +=
      map.OnDecideStage().Subscribe(this, [this](int index) { ChangeMode(GetDecideStageTransition(index + 1)); });
  RxDisposable() += map.OnPhotographing().Subscribe(this, [this](Vector3 position) { StartShutterSequence(position); });
  RxDisposable() += map.OnExitPhotograph().Subscribe(this, [this](GameStateManager::GameStateType state) {
    if (state != GameStateManager::GameStateType::City) {
      TransitionOtherGameState(state, GameStateManager::FadeType::TIPS, GameStateManager::TipsDisplay::PuzzleOther);
      return;
    }
    Data::User::Player& player = ThePlayer();
    const auto save = TheSave().mCitys->GetCitySaveData(player.mCurrentCityID);
    if (player.mCurrentTimeZone == TimeZone::Day && save->CanShowStageButtonStep()) {
      while (save->CanShowStageButtonStep()) save->StepShowStageButton();
      m_AfterTheNextModePlan = StateMode::InspectionShowStageButtonStep;
    }
    SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_004, {.port = Define::Jorvel::Port::AUTO_SE2});
    ChangeMode(StateMode::City);
  });
  WatchStoryBalloons(map.GetComponentsInChildren<CityStoryBalloon>(true));
  RxDisposable() += map.OnPossibleAlbumTransition().Subscribe(this, [this] {
    const bool manual = PhotographManager::Instance().Count(PhotographManager::PhotographType::Manual) > 0;
    using Start = CollectionScreen::StartMode;
    CollectionScreen::SetStartMode(manual ? Start::ALBUM_MANUAL : Start::ALBUM_STORY, true);
    TransitionOtherGameState(GameStateManager::GameStateType::Collection, GameStateManager::FadeType::TIPS,
                             GameStateManager::TipsDisplay::PuzzleOther);
  });
}

Task<> CitySceneController::SetUpOverlayForMap(int cityId, TimeZone zone,
                                               std::shared_ptr<Data::User::CitySave> citySave) {
  co_await WaitUntil([this] { return m_CityLayout || IsDestroyed(); });
  if (!m_CityLayout) co_return;
  m_CityLayout->CountOfRemainJorvelModeAsync();
  UpdateJRRankingBanner(cityId, {});
  if (ThePlayer().mCurrentCityID == CITY_ID_JORVEL) {
    m_CityLayout->HidePhotographButton();
    m_CityLayout->HideTimeZoneButton();
    m_CityLayout->ProgressStageOrderId = TheSave().mJorvelModeSaves->mClearCount + 1;
  } else {
    m_CityLayout->CityID = cityId;
    co_await m_CityLayout->ShowPhotographButtonAsync(!TheSave().mCitys->OpenedPhotoMode, {});
    m_CityLayout->ShowTimeZoneButton();
    co_await m_CityLayout->SetTimeZoneAsync(zone, {});
    m_CityLayout->ProgressStageOrderId = citySave->GetLastUnlockStageOrderId(zone);
  }
  if (!m_CityLayout) co_return;
  m_CityLayout->CanClickArrow = true;
  m_CityLayout->HideStageButton(0, std::nullopt);
  if (m_CityCtrl) {
    m_CityCtrl->ShowStageButtonStar();
    const OrderedMap<int, CityController::EventIcon> icons = GetConvertedEventIcon();
    m_CityCtrl->SetEventIcon(&icons);
  }
}

void CitySceneController::PlayCityMusic(int cityId, TimeZone zone) {
  const auto& cities = Masters().mCityDatas;
  if (!cities) return;
  const auto city = cities->datas.find(cityId);
  if (city == cities->datas.end()) return;
  const int bgm = city->second.modes.at(Define::City::IndexOf(zone)).bgmid;
  if (const std::optional<AddressableKeyEnum> key = SoundHelper::BGM_IdToAddressKey(bgm)) {
    SoundManager::Instance().PlayBGM(*key, 100, BGM_FADE_DEFAULT);
  }
}

void CitySceneController::LogNightEntry(int lastCityID) {
  const Data::User::Player& player = ThePlayer();
  Data::User::CitySaves& cities = *TheSave().mCitys;
  int clearedByDay = 0;
  for (int city = 1; city <= player.mMaxCityID; ++city) {
    if (cities.GetCitySaveData(city)->IsCleared(TimeZone::Day)) ++clearedByDay;
  }
  Data::User::ActiionLogSaves& logs = *TheSave().mActionLogSaves;
  ++logs.mNightModeEntryNum;
  const int stars = player.GetTotalGetStar();
  const int cityId = player.mCurrentCityID;
  MissionManager::Instance().GetCountClosedAndNotClosedCity(
      cityId, [entries = logs.mNightModeEntryNum, lastCityID, cityId, clearedByDay, stars,
               starsLeft = player.mMaxCityID * kStarsOfACity - stars](int cleared, int uncleared) {
        ActionLogManager::Send_ad_night({.total_count = entries,
                                         .day_id = lastCityID,
                                         .night_id = cityId,
                                         .misshon_rem = uncleared,
                                         .misshon_cleared = cleared,
                                         .daymap_cleared = clearedByDay,
                                         .daystars_rem = starsLeft,
                                         .daystars_got = stars},
                                        true);
      });
  MissionManager::Instance().NightCityEnter();
}

}  // namespace jorvel
