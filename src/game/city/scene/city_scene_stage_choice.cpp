// Which state a chosen stage leads to, and which cities have come within reach.
#include "game/city/city_constants.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/flow/game_main.h"
#include "game/master/manifests.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/save/player/option.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

using Define::City::TimeZone;

// The server's limit when the player is below it; otherwise the player's own, and never fewer than three cities.
int Limit(int players, std::optional<int> servers) {
  // For a player at 5 a server limit of 10 gives 10, and a player at 12 keeps 12. With no server
  // limit a player at 1 gets 3. The floor applies to the player's own number only; the server's is
  // returned as it stands.
  constexpr int kLeastReachableCities = 3;
  if (servers && players < *servers) return *servers;
  return std::max(players, kLeastReachableCities);
}

}  // namespace

// Not a plain query: an unread story set before the stage is reserved here, so call it only once
// the stage is really chosen.
CitySceneController::StateMode CitySceneController::GetDecideStageTransition(int stage_order_id) {
  const Data::User::Player& player = *TheSave().mPlayer;
  Data::User::StoryDemoSaves& stories = *TheSave().mStoryDemos;
  const Data::User::StoryPosition before{.cityId = player.mCurrentCityID,
                                         .stageOrderId = stage_order_id,
                                         .timeZone = player.mCurrentTimeZone,
                                         .timing = Define::Jorvel::Direction2::Prev};
  if (stories.IsAlreadyRead(before)) return StateMode::GotoPuzzle;
  stories.ReserveStory(before, {.canStep = true, .canBeforeMove = true, .interrupt = false, .canResumeRetry = true});
  return StateMode::StoryDemo;
}

// Returns whether some city within reach is cleared by day and night alike. On the way it opens
// cities, records new ones in m_PossibleNewCityId and may set the map's badge.
bool CitySceneController::CheckNoClearCity() {
  Data::User::Player& player = *TheSave().mPlayer;
  Data::User::CitySaves& cities = *TheSave().mCitys;
  const std::shared_ptr<SettingManifest>& settings = GameMain::Statics().mSettingManifest;
  const int dayLimit = Limit(player.mMaxCityID, settings ? std::optional(settings->maxcityid) : std::nullopt);
  const int nightLimit =
      Limit(player.mMaxCityIDNight, settings ? std::optional(settings->maxcityid_night) : std::nullopt);
  std::map<TimeZone, int> found{{TimeZone::Day, 0}, {TimeZone::Night, 0}};
  // 0 means nothing found, a positive number is the new city, and -1 means that an unfinished city
  // rules out new ones.
  int marker = 0;
  int openedNow = 0;
  bool bothCleared = false;
  if (const auto& table = Masters().mCityDatas) {
    for (const auto& [cityId, city] : table->datas) {
      if (cityId == Define::City::CITY_ID_JORVEL || (cityId > dayLimit && cityId > nightLimit)) continue;
      const std::shared_ptr<Data::User::CitySave> save = cities.GetCitySaveDataIfExists(cityId);
      const int next = Data::User::CitySaves::NextCityAfter(cityId);
      if (save) bothCleared |= save->IsAllCleared();
      const bool unfinished = save && save->IsOpened(TimeZone::Day) && !save->IsCleared(TimeZone::Day);
      // A city opened earlier in this same pass does not count as unfinished: when city 4 has just
      // opened city 5, openedNow is 5 and the test fails for 5.
      if (unfinished && (openedNow == 0 || openedNow > cityId)) {
        marker = -1;
        found = {{TimeZone::Day, 0}, {TimeZone::Night, 0}};
      } else if (marker != -1) {
        if (player.mMaxCityID < dayLimit && cityId == player.mMaxCityID && next != 0 && save &&
            save->IsOpened(TimeZone::Day) && save->IsCleared(TimeZone::Day)) {
          marker = found[TimeZone::Day] = next;
        }
        // The night's candidate is the limit itself, not the next city, and it must be cleared by
        // day first.
        if (player.mMaxCityIDNight < nightLimit && cities.GetCitySaveData(nightLimit)->IsCleared(TimeZone::Day)) {
          marker = found[TimeZone::Night] = nightLimit;
        }
      }
      if (!save) continue;
      const std::shared_ptr<Data::User::CitySave> nextSave = cities.GetCitySaveDataIfExists(next);
      // The next city opens only after the departure from this one has been watched.
      if (save->IsCleared(TimeZone::Day) && next != 0 && next <= dayLimit && save->IsWatchTakeOffEffect && nextSave &&
          !nextSave->IsOpened(TimeZone::Day)) {
        nextSave->SetOpen(TimeZone::Day);
        openedNow = next;
      }
    }
  }
  // RecordEntry overwrites this order when Play is chosen; the badge is set only while it is -1.
  if (marker > 0 && player.EnterPuzzleClearedStageOrderID == -1) {
    TheSave().mOption->SetBadgeValue(Define::Jorvel::BadgeType::Map, 1);
  }
  for (const auto& [zone, city] : found) {
    // A find replaces only a missing entry, a -1 or a lower city. A known 5 therefore survives a
    // later pass that finds 0.
    const auto known = m_PossibleNewCityId.find(zone);
    if (known == m_PossibleNewCityId.end() || known->second == -1 || known->second < city) {
      m_PossibleNewCityId[zone] = city;
    }
  }
  const int newDay = m_PossibleNewCityId[TimeZone::Day];
  // 0 or less means no new city, and the special city's number and those above it are kept out.
  // The city may come from an earlier call, in which case it is simply opened again.
  if (newDay >= 1 && newDay < Define::City::CITY_ID_JORVEL) {
    const std::shared_ptr<Data::User::CitySave> save = cities.GetCitySaveData(newDay);
    save->SetOpen(TimeZone::Day);
    cities.SetCitySave(newDay, save);
    TheSave().SaveCityData(false, true);
  }
  return bothCleared;
}

}  // namespace jorvel
