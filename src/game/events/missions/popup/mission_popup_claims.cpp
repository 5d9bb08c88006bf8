// Taking the rewards of cleared missions, one at a time or all of a tab at once.
#include "game/events/missions/popup/mission_popup.h"

#include "game/actionlog/action_log_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/get_item_list_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/game_services/achievements.h"

namespace jorvel {
namespace {

using KIND = Define::Mission::KIND;
using Status = Data::User::MissionSave::MISSIONSTATUS;
using Mode = MissionPopup::Mode;

// The missions that count the claims of their own set.
const std::vector<KIND> kClaimCounters = {KIND::CITY_MISSION_CLEAR, KIND::DAILY_CLEAR_ALLDAILYMISSIONS,
                                          KIND::BEGINNER_CLEAR_ALLBEGINNERMISSIONS, KIND::EVENT_CLEAR_ALLEVENTMISSIONS};

MissionManager& Missions() { return MissionManager::Instance(); }
int CurrentCity() { return TheSave().mPlayer->mCurrentCityID; }

// The substitute, when the reward is one of a kind that the player already has.
ItemData RewardOf(const MissionDatas::MissionData& mission) {
  // The answer changes once a unique reward has been granted, so callers work the reward out once,
  // before the grant, and reuse that value for the log and the popup.
  if (TheSave().mItem->CheckHaveUniqueItem(mission.rewardid)) {
    return {mission.insteadrewardid, mission.insteadrewardvalue};
  }
  return {mission.rewardid, mission.rewardvalue};
}

int64_t EventIdOf(const MissionDatas::MissionData& mission) {
  return MissionIDHelper::GetMissionType(mission.id) == Define::Mission::TYPE::EVENTMISSION
             ? MissionIDHelper::GetEventID(mission.id)
             : 0;
}

ActionLog::StageGroup Place() { return {.stage_type = ActionLogManager::GetNowStageTypeForToDo()}; }

// What the item records say about where the reward came from; one claim and all claims tell the city on different tabs.
int64_t SourceOf(const MissionDatas::MissionData& mission, Mode mode, Mode tabWithCity) {
  // Claiming one mission on the `CITY` tab records the current city, while claiming all there
  // records 0; on `DAILY` it is the other way round. Event claims carry the event's id in both
  // cases.
  if (mode == Mode::EVENT) return EventIdOf(mission);
  return mode == tabWithCity ? CurrentCity() : 0;
}

void LogGain(const MissionDatas::MissionData& mission, ItemData reward, int before, int after, int64_t source,
             int64_t now) {
  ActionLogManager::Send_item_gets({.item_id = reward.itemid,
                                    .item_num = reward.num,
                                    .num_before = before,
                                    .num_after = after,
                                    .source = ActionLog::GainSource::Mission,
                                    .source_id1 = std::to_string(mission.id),
                                    .source_id2 = source,
                                    .get_id = now,
                                    .stage = Place()},
                                   false);
}

void LogClaim(const MissionDatas::MissionData& mission, Mode mode, int cleared, int64_t now, bool sendNow) {
  // The tab index is shifted by one, so `DAILY`, `CITY` and `EVENT` are logged as 1, 2 and 3.
  ActionLogManager::Send_clear_todo({.todo_type = static_cast<int64_t>(mode) + 1,
                                     .map_id = CurrentCity(),
                                     .m_ev_id = 0,
                                     .todo_id = mission.id,
                                     .time_elapsed = mission.validstage_min >= 1 ? now - mission.validstage_min : 0,
                                     .clear_num = cleared,
                                     .stage = Place()},
                                    sendNow);
}

int CountClearedIn(const MissionDatas& set) {
  const auto cleared = [](const auto& entry) { return entry.second->SaveData()->IsClear(); };
  return static_cast<int>(std::ranges::count_if(set.datas, cleared));
}

// Marks one mission claimed, and notes what its reward sets off.
void CloseMission(const MissionDatas::MissionData& mission, ItemData reward, Mode mode, std::vector<int>& uniqueItems) {
  if (ItemHelper::IsPartner(reward.itemid)) Missions().GetPartnerFromMission();
  // Only collected here; `AfterClaim` presents these items once the reward popup has closed.
  if (ItemHelper::IsUniqueItem(reward.itemid)) uniqueItems.push_back(reward.itemid);
  mission.SaveData()->SetStatus(Status::CLOSE);
  // The running total covers claims made from the city tab only.
  if (mode == Mode::CITY) ++TheSave().mMissions->mTotalClosedNum_City;
}

}  // namespace

int MissionPopup::CountCleared(const SetList& sets) const {
  int cleared = 0;
  for (const SetPtr& set : sets) cleared += CountClearedIn(*set);
  return cleared;
}

// After the claims, the missions that count them, the badges and the counts that enable the claim-all button.
void MissionPopup::Recount(Mode mode) {
  // The counting missions go first: a claim can bring one of them to its goal, and the counts
  // taken next have to include it.
  Missions().UpdateMissionValuesDirect(kClaimCounters);
  Missions().UpdateNeedCloseCounts(true, true, false, true);
  if (mode == Mode::CITY) {
    // Uses the city chosen in the dropdown, which owns the missions just claimed, not the city the
    // player is in.
    TheSave().mMissions->SetNeedCityMissionBadge(mCityID, Missions().GetCountNeedClosedCity(mCityID) > 0);
  }
}

void MissionPopup::Get(const MissionData& mission, Mode mode) {
  // A second tap on a row that has not been rebuilt yet ends here, because the first one has
  // already changed the mission's status.
  if (!mission.SaveData()->IsNeedClosed()) return;
  const ItemData reward = RewardOf(mission);
  const int64_t now = DateTimeUtil::NowSeconds();
  Data::User::Item& items = *TheSave().mItem;
  UserDataManager::Instance().CheckAndAddEffectCoinHeart(reward.itemid, reward.num);
  // Read before the grant and again after it, so the record holds what the inventory really did.
  // `AllGet` cannot do this and computes its second number.
  const int before = items.GetItemNum(reward.itemid);
  items.AddItem(reward.itemid, reward.num, now);
  LogGain(mission, reward, before, items.GetItemNum(reward.itemid), SourceOf(mission, mode, Mode::CITY), now);

  std::vector<int> uniqueItems;
  CloseMission(mission, reward, mode, uniqueItems);
  // Follows `CloseMission`, since the missions that count claims must find this one already
  // closed.
  Recount(mode);
  GameMain::GPGSUnlockAchievement(Achievement::kToDoClaimed);
  // Saved before the popup is shown, so the grant and the closed status are stored together and do
  // not depend on the player dismissing it.
  UserDataManager::Instance().Save(false);
  // The list of unique items and the tab are captured by value because the callback runs long
  // after this method has returned.
  GetItemListPopup::Show({reward}, Bind(this, [this, uniqueItems, mode] { AfterClaim(uniqueItems, mode); }));
  // Counted after the claim, over all the sets of the tab; `AllGet` counts only within the
  // mission's own set.
  LogClaim(mission, mode, CountCleared(mMissionDatas[Index(mode)]), now, true);
}

void MissionPopup::AllGet(Mode mode) {
  // `NONE` is -1 and would index before the start of the per-tab arrays.
  if (mode == Mode::NONE) return;
  const int64_t now = DateTimeUtil::NowSeconds();
  const DateTime nowDate = DateTimeUtil::Now(false);
  SetList& sets = mMissionDatas[Index(mode)];
  // `sets` refers to the popup's own cached list, so expired sets are dropped from the tab too,
  // not just from this claim. One time is used for all of them, so they are judged alike.
  std::erase_if(sets, [nowDate](const SetPtr& set) { return !set->IsMissionValidTime(nowDate); });
  if (sets.empty()) return;
  std::ranges::stable_sort(sets,
                           [](const SetPtr& a, const SetPtr& b) { return SortingLogic_EventMissionDatas(*a, *b) < 0; });

  // One row and one grant for each item, summed, in the order in which the items first come.
  OrderedMap<int, ItemData> rewards;
  std::vector<int> uniqueItems;
  bool granted = false;
  const Data::User::Item& items = *TheSave().mItem;
  for (const SetPtr& set : sets) {
    std::vector<MissionManager::MissionPtr> missions;
    for (const auto& [id, mission] : set->datas) missions.push_back(mission);
    // The order depends on claim status, which the loop below changes, so a separate vector is
    // sorted before any mission is closed. `set->datas` keeps its own order.
    std::ranges::stable_sort(missions, [](const auto& a, const auto& b) { return SortingLogic(*a, *b) < 0; });
    for (const MissionManager::MissionPtr& mission : missions) {
      if (!mission->SaveData()->IsNeedClosed()) continue;
      const ItemData reward = RewardOf(*mission);
      // Starts the item at 0 only when it is new, then adds. Claims of 10 and 5 of one item end as
      // a single row of 15, placed where the item first came up.
      rewards.try_emplace(reward.itemid, ItemData{reward.itemid, 0});
      rewards.at(reward.itemid).num += reward.num;
      CloseMission(*mission, reward, mode, uniqueItems);
      LogClaim(*mission, mode, CountClearedIn(*set), now, false);
      // Nothing is granted yet, so every record of one item starts from the same count.
      const int before = items.GetItemNum(reward.itemid);
      // Holding 100 of an item, claims of 10 and 5 are recorded as 100 to 110 and 100 to 105, not
      // as a running total.
      LogGain(*mission, reward, before, before + reward.num, SourceOf(*mission, mode, Mode::DAILY), now);
      granted = true;
    }
  }
  // Done once after the loop rather than per mission, as the recount covers all the claims
  // together.
  if (granted) {
    Recount(mode);
    GameMain::GPGSUnlockAchievement(Achievement::kToDoClaimed);
  }
  std::vector<GetItemListPopup::DataBase> rows;
  // The inventory changes only from here on, with one summed grant per item, after all records
  // have taken their starting counts.
  for (const auto& [itemId, reward] : rewards) {
    UserDataManager::Instance().CheckAndAddEffectCoinHeart(itemId, reward.num);
    TheSave().mItem->AddItem(itemId, reward.num, now);
    rows.emplace_back(reward);
  }
  // The loop's records were logged without asking for immediate sending; they go out together
  // here.
  ActionLogManager::SendStack();
  // Unlike the same step in `Recount`, this also runs when no mission was waiting, so a stale
  // badge is corrected.
  if (mode == Mode::CITY) {
    TheSave().mMissions->SetNeedCityMissionBadge(mCityID, Missions().GetCountNeedClosedCity(mCityID) > 0);
  }
  UserDataManager::Instance().Save(false);
  GetItemListPopup::Show(rows, Bind(this, [this, uniqueItems, mode] { AfterClaim(uniqueItems, mode); }));
}

// Runs when the reward popup closes. The tab that was claimed from is rebuilt, while the button
// follows the tab now shown, from the counts that `Recount` left.
void MissionPopup::AfterClaim(std::vector<int> uniqueItems, Mode mode) {
  PopupManager::Instance().StartShowUniqueItems(std::move(uniqueItems), {}, true, true);
  ResetList(mode);
  UpdateAllGetButton();
}

}  // namespace jorvel
