// The rows of the to-do list's tabs: which sets a tab shows, in what order, how its rows are built and rebuilt, and
// which are hidden for being far from view.
#include "game/events/missions/popup/mission_popup.h"

#include <set>

#include "engine/async/wait.h"
#include "engine/prefab/prefab.h"
#include "engine/scene/updates.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/city/city_constants.h"
#include "game/core/time/date_time_util.h"
#include "game/events/missions/popup/mission_list_item.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/save/player/player.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using LOCKKIND = MissionListItem::LOCKKIND;
using Define::Mission::MODE;
using Define::Mission::UNLOCKID;

// Rows are shown from this far above the top of the list's view to this far below it.
constexpr float kShownAbove = 200;
constexpr float kShownBelow = -1000;

MissionManager& Missions() { return MissionManager::Instance(); }

}  // namespace

int MissionPopup::SortingLogic(const MissionData& a, const MissionData& b) {
  const auto saveA = a.SaveData();
  const auto saveB = b.SaveData();
  if (saveA->IsNeedClosed() != saveB->IsNeedClosed()) return saveA->IsNeedClosed() ? -1 : 1;
  if (saveA->IsClosed() != saveB->IsClosed()) return saveA->IsClosed() ? 1 : -1;
  if (a.priorityid != b.priorityid) return b.priorityid - a.priorityid;
  return b.id - a.id;
}

int MissionPopup::SortingLogic_EventMissionDatas(const MissionDatas& a, const MissionDatas& b) {
  return b.groupPriorityId - a.groupPriorityId;
}

void MissionPopup::LoadMissionData(Mode mode, Callback<SetList&> finished, Callback<> failed) {
  SetList& stored = mMissionDatas[Index(mode)];
  const auto keep = Bind(this, [this, mode, finished](const SetPtr& set) {
    SetList& list = mMissionDatas[Index(mode)];
    list = {set};
    finished(list);
  });
  switch (mode) {
    case Mode::EVENT: {
      stored.clear();
      for (const auto& [address, set] : Missions().EventMissionDict()) {
        if (set) stored.push_back(set);
      }
      const SetPtr& beginner = Missions().StartdashMissionData();
      if (beginner && !Missions().IsAllClearBeginnerMissions()) stored.push_back(beginner);
      return finished(stored);
    }
    case Mode::CITY: return Missions().LoadCityMission(mCityID, keep, failed);
    case Mode::DAILY: return Missions().LoadDailyMission(keep, failed);
    default: return failed();
  }
}

void MissionPopup::CreateList(Mode mode, bool reset) {
  // A build that is stopped leaves its tab as it was, and so incomplete.
  mCreateListRoutine.Stop();
  ++mBuildCount;
  mCreateListRoutine = StartTask(CreateListRoutine(mode, reset));
}

void MissionPopup::DestroyItems(Mode mode) {
  for (const Ref<Transform>& row : mContentList[Index(mode)]->CopyChildren()) row->sceneObject().Destroy();
  mItemLists[Index(mode)].clear();
  mListComplete[Index(mode)] = false;
}

void MissionPopup::ResetList(Mode mode) {
  DestroyItems(mode);
  Missions().UpdateActiveMission();
  UpdateCitySelectBadge();
  CreateList(mode, true);
}

Task<> MissionPopup::CreateListRoutine(Mode mode, bool reset) {
  const int tab = Index(mode);
  mEmptyMessageList[tab]->sceneObject().SetActive(false);
  co_await NextFrame();

  if (mContentList[tab]->childCount() > 0) {
    if (!reset && mListComplete[tab]) co_return;
    DestroyItems(mode);
  }
  mListComplete[tab] = false;

  bool nightOpened = true;
  if (mode == Mode::CITY) {
    const auto& cities = Masters().mCityDatas->datas;
    if (cities.contains(mCityID)) mCityName->SetText(cities.at(mCityID).LocalizedName());
    const int maxNightCity = Data::UserData::Instance().mPlayer->mMaxCityIDNight;
    if (mCityID != Define::City::CITY_ID_JORVEL && mCityID > maxNightCity) nightOpened = false;
  }

  // A failed load leaves the tab waiting, with neither rows nor the empty message, until the next build.
  const auto arrived = std::make_shared<bool>(false);
  LoadMissionData(mode, [arrived](SetList&) { *arrived = true; }, [] {});
  while (!*arrived) co_await NextFrame();

  SetList& sets = mMissionDatas[tab];
  const DateTime now = DateTimeUtil::Now(false);
  std::erase_if(sets, [now](const SetPtr& set) { return !set->IsMissionValidTime(now); });
  if (sets.empty()) {
    mEmptyMessageList[tab]->sceneObject().SetActive(true);
    mListComplete[tab] = true;
    co_return;
  }

  // A row that arrives after its build was stopped is not made.
  const int build = mBuildCount;
  const auto used = std::make_shared<std::set<Key>>();
  const Key templateKey = mode == Mode::EVENT ? Key::MissionListItemEvent : Key::MissionListItem;
  for (const auto& [mission, set] : OrderMissions(sets)) {
    const auto lockKind = static_cast<LOCKKIND>(LockKindOf(*mission, nightOpened));
    const std::string eventName = mode == Mode::EVENT ? set->LocalizedName() : std::string();
    const bool cached = ResManager::Instance().AddressableLoadAsset<Prefab>(
        templateKey,
        Bind(this,
             [this, tab, mode, mission, eventName, lockKind, used, templateKey, build](std::shared_ptr<Prefab> prefab) {
               if (!prefab || build != mBuildCount) return;
               const Ref<MissionListItem> item = prefab->Instantiate<MissionListItem>(mContentList[tab]);
               item->SetData(this, mission, mode, eventName, lockKind);
               mItemLists[tab].push_back(item);
               used->insert(templateKey);
             }),
        CachePriority::Scene);
    if (!cached) co_await NextFrame();
  }
  for (const Key key : *used) ResManager::Instance().RemoveAddressableCache(key);
  mListComplete[tab] = true;
}

// One set: its own order. Several: by set, then all that wait for their claim, then the unfinished, then the claimed.
std::vector<std::pair<MissionManager::MissionPtr, MissionPopup::SetPtr>> MissionPopup::OrderMissions(
    SetList& sets) const {
  using Entry = std::pair<MissionManager::MissionPtr, SetPtr>;
  const auto sortedMissions = [](const SetPtr& set) {
    std::vector<Entry> missions;
    for (const auto& [id, mission] : set->datas) missions.emplace_back(mission, set);
    std::ranges::stable_sort(missions,
                             [](const Entry& a, const Entry& b) { return SortingLogic(*a.first, *b.first) < 0; });
    return missions;
  };
  if (sets.size() == 1) return sortedMissions(sets.front());

  std::ranges::stable_sort(sets,
                           [](const SetPtr& a, const SetPtr& b) { return SortingLogic_EventMissionDatas(*a, *b) < 0; });
  std::vector<Entry> claimable, claimed, rest;
  for (const SetPtr& set : sets) {
    for (Entry& entry : sortedMissions(set)) {
      const auto save = entry.first->SaveData();
      (save->IsNeedClosed() ? claimable : save->IsClosed() ? claimed : rest).push_back(std::move(entry));
    }
  }
  claimable.insert(claimable.end(), rest.begin(), rest.end());
  claimable.insert(claimable.end(), claimed.begin(), claimed.end());
  return claimable;
}

int MissionPopup::LockKindOf(const MissionData& mission, bool nightOpened) const {
  const bool night = static_cast<MODE>(mission.mode) == MODE::NIGHT_ONLY ||
                     static_cast<UNLOCKID>(mission.unlockid) == UNLOCKID::FIRST_NIGHTMODE_OPEND;
  if (!night) return static_cast<int>(LOCKKIND::OPEN);
  if (!displaynightmode) return static_cast<int>(LOCKKIND::NIGHTMODEFUNCTION_IS_NOT_OPEND);
  return static_cast<int>(nightOpened ? LOCKKIND::OPEN : LOCKKIND::NIGHTMODE_IS_NOT_DATAOPEND);
}

// The rows follow the scroll and the tab, which move only in frames that run for them.
void MissionPopup::OnEnable() { WatchUpdates(*this); }

// Only the shown tab and its neighbours keep rows on screen, and of those only the rows near the view.
void MissionPopup::Update() {
  for (int tab = 0; tab < kModeNum; ++tab) {
    if (mItemLists[tab].empty()) continue;
    const bool nearTab = std::abs(Index(mMode) - tab) <= 1;
    const float scroll = mContentList[tab]->anchoredPosition().y;
    for (const Ref<MissionListItem>& item : mItemLists[tab]) {
      if (!item) continue;
      const float y = scroll + item->transform().localPosition().y;
      item->SetDisplay(nearTab && y >= kShownBelow && y <= kShownAbove);
    }
  }
}

}  // namespace jorvel
