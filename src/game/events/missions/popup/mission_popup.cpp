// Opening the to-do list, its tabs, its city choice and its close.
#include "game/events/missions/popup/mission_popup.h"

#include "engine/prefab/fields.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/city/city_constants.h"
#include "game/core/define/jorvel.h"
#include "game/core/scene/scene_extensions.h"
#include "game/events/missions/popup/mission_city_select_dropdown.h"
#include "game/events/missions/popup/mission_list_item.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/story/tutorial/tutorial_image_popup.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/badge.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Port = SoundManager::Port;

// The city whose missions the list shows while the player is in the special mode.
constexpr int kFirstCity = 1;

MissionManager& Missions() { return MissionManager::Instance(); }

void PlaySe(Key key, Port port) { SoundManager::Instance().Play(key, {.port = port}); }

}  // namespace

REGISTER_COMPONENT(MissionPopup);

void MissionPopup::Describe(ComponentFields<MissionPopup>& f) {
  f.Base<PopupBase>();
  f("mTabList", &MissionPopup::mTabList);
  f("mTabOnList", &MissionPopup::mTabOnList);
  f("mDisableFilterList", &MissionPopup::mDisableFilterList);
  f("mBadgeList", &MissionPopup::mBadgeList);
  f("mBadgeOnList", &MissionPopup::mBadgeOnList);
  f("mContentList", &MissionPopup::mContentList);
  f("mEmptyMessageList", &MissionPopup::mEmptyMessageList);
  f("mWindowParent", &MissionPopup::mWindowParent);
  f("mWindowContent", &MissionPopup::mWindowContent);
  f("mSnapScrollRect", &MissionPopup::mSnapScrollRect);
  f("mAllGetButton", &MissionPopup::mAllGetButton);
  f("mCityName", &MissionPopup::mCityName);
  f("mDropdownCitySelect", &MissionPopup::mDropdownCitySelect);
  f("mDropdownCitySelectBadge", &MissionPopup::mDropdownCitySelectBadge);
  f("mDailytimeDesc", &MissionPopup::mDailytimeDesc);
  f("LeftCurosr", &MissionPopup::LeftCurosr);
  f("RightCurosr", &MissionPopup::RightCurosr);
  f.Handler("OnClick_TabDaily", &MissionPopup::OnClick_TabDaily);
  f.Handler("OnClick_TabCity", &MissionPopup::OnClick_TabCity);
  f.Handler("OnClick_TabEvent", &MissionPopup::OnClick_TabEvent);
  f.Handler("OnClick_LeftCursor", &MissionPopup::OnClick_LeftCursor);
  f.Handler("OnClick_RightCursor", &MissionPopup::OnClick_RightCursor);
  f.Handler("OnClick_AllGet", &MissionPopup::OnClick_AllGet);
  f.Handler("OnClick_Close", &MissionPopup::OnClick_Close);
  f.Handler("OnApplyAspectChange", &MissionPopup::OnApplyAspectChange);
}

// ---- Opening

void MissionPopup::InitPopup(Mode mode, Callback<> closed) {
  mCloseCallBack = std::move(closed);
  // The special mode has no list of its own here, so the first city is made active and its counts
  // are refreshed before the dropdown, the badges and the claim-all button read them.
  // `OnClick_Close` undoes this, since `mCityID` then differs from the player's city.
  if (ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL) {
    mCityID = kFirstCity;
    Missions().ChangeActiveCityMission(kFirstCity);
    Missions().UpdateNeedCloseCounts(true, false, false, false);
  } else {
    mCityID = ThePlayer().mCurrentCityID;
  }
  for (const Ref<Transform>& empty : mEmptyMessageList) empty->sceneObject().SetActive(false);
  // The flag is only ever raised here; an opening with the save flag off does not lower it.
  if (ThePlayer().OtherFlag.IsOn(Define::OtherFlag::Id::OpenNightMode)) displaynightmode = true;
  // Runs once per instance, not once per opening, because the instance is kept. The base height
  // has to be taken while the window still has the size from the prefab.
  if (std::exchange(firstopen, false)) {
    TakeWindowContentBaseHeight();
    mDailytimeDesc->SetWording(ThePlayer().CountryIsJapanese() ? "COMMON_DAIRY_MISSION_WARNING_JST"
                                                               : "COMMON_DAIRY_MISSION_WARNING_UTC");
  }
  // The subscription from the previous opening is let go before the new one is made, as the same
  // instance is opened again and again.
  mPageChange.Dispose();
  mPageChange = mSnapScrollRect->SetOnChangeIndexCB(Bind(this, [this](int h, int v) { OnPageChange(h, v); }));

  // The dropdown is filled first because `UpdateCitySelectBadge` walks `mDropdownDatas`, which
  // this call builds.
  FillCityDropdown();
  UpdateCitySelectBadge();
  mSnapScrollRect->SetHIndexImmediate(Index(mode));
  // Forced because `mMode` still holds the tab of the last opening. Without it, opening on that
  // same tab would return early and leave the old rows in place.
  ActivateTab(mode, true);
  ShowTutorialHint();
  LogEntry();
}

// The cities that the player has landed in and played, in the table's order; never the special mode's.
void MissionPopup::FillCityDropdown() {
  MissionCitySelectDropdown& dropdown = *mDropdownCitySelect;
  dropdown.ClearOptions();
  // The listener is removed before the options change and added again after the value is set, so
  // that filling the list cannot pass for the player choosing a city and start a load.
  dropdown.onValueChanged.Clear();
  mDropdownDatas.clear();
  std::vector<std::string> options;
  for (const auto& [cityId, city] : Masters().mCityDatas->datas) {
    if (cityId == Define::City::CITY_ID_JORVEL || TheSave().mStages->GetExistCityStageSaves(cityId).empty()) continue;
    const auto citySave = TheSave().mCitys->GetCitySaveDataIfExists(cityId);
    // A city without a save entry, or whose landing has not been watched, is left out even if it
    // has stage saves.
    if (!citySave || !citySave->IsWatchLandingEffect) continue;
    options.push_back(city.LocalizedName());
    // Must stay in step with `options`: `OnCityChange` uses the dropdown's index to look up this
    // vector. The pointers refer to entries of the master table, which this class does not own.
    mDropdownDatas.push_back(&city);
  }
  dropdown.AddOptions(options);
  const auto shown = std::ranges::find(mDropdownDatas, mCityID, &CityData::cityid);
  // The shown city may be missing from the list, for example when its landing was not watched; the
  // value is then not set here.
  if (shown != mDropdownDatas.end()) {
    dropdown.SetValueWithoutNotify(static_cast<int>(shown - mDropdownDatas.begin()));
  }
  dropdown.onValueChanged.Add(this, [this](int index) { OnCityChange(index); });
  // With one city or none there is nothing to choose, so the dropdown is greyed.
  dropdown.SetInteractable(mDropdownDatas.size() > 1);
}

// The list's own explanation, once the player has a second city to choose.
void MissionPopup::ShowTutorialHint() {
  using Define::TutorialFlag::Id;
  if (ThePlayer().TutorialFlag.IsOn(Id::MAP_TODO) || mDropdownDatas.size() < 2) return;
  // Hung on the opened event so that the explanation comes up over a list that is already on
  // screen.
  OnOpend.Add(this, [] { TutorialImagePopup::Show({Id::MAP_TODO}, false); });
}

void MissionPopup::LogEntry() {
  // Incremented before it is read, so the first entry is logged as 1.
  const int entries = ++TheSave().mActionLogSaves->mMissionEntryNum;
  ActionLogManager::Send_ad_todo({.total_count = entries,
                                  .map_id = ThePlayer().mCurrentCityID,
                                  .stage_type = ActionLogManager::GetNowStageTypeForToDo(),
                                  .ev_id = 0},
                                 true);
}

// ---- Tabs

void MissionPopup::ActivateTab(Mode mode, bool force) {
  // `OnPageChange` and the tab buttons both arrive here unforced, so when one move is reported
  // twice the second call finds the mode already set and does nothing.
  if (!force && mode == mMode) return;
  mMode = mode;
  const int shown = Index(mode);
  SafeSetSibling(mTabOnList[shown], Define::Jorvel::Sibling::Last);
  // Taking the request also clears it, so each tab is rebuilt once per request. After a close all
  // three are pending: opening on `CITY` uses up only that one, and `DAILY` keeps its own until it
  // is next shown.
  CreateList(mode, std::exchange(refreshRequests[shown], false));
  for (int i = 0; i < kModeNum; ++i) {
    mTabOnList[i]->SetActive(i == shown);
    mTabList[i]->SetActive(i != shown);
    mDisableFilterList[i]->SetActive(i != shown);
  }
  // Has to follow the change of `mMode`, which decides whose count is read.
  UpdateAllGetButton();
}

void MissionPopup::OnClickTab(Mode mode) {
  if (changingcity) return;
  PlaySe(Key::JV_SE_003, Port::SE3);
  mSnapScrollRect->SetHIndexImmediate(Index(mode));
  ActivateTab(mode, false);
}

void MissionPopup::OnClick_LeftCursor() {
  if (changingcity) return;
  PlaySe(Key::JV_SE_001, Port::AUTO_SE1);
  // The sound comes before this check, so a press on the first tab is heard although it does not
  // move. `NONE`, at -1, stops here too.
  if (Index(mMode) <= 0) return;
  mSnapScrollRect->SetHIndex(Index(mMode) - 1);
  ActivateTab(ModeAt(Index(mMode) - 1), false);
}

void MissionPopup::OnClick_RightCursor() {
  if (changingcity) return;
  PlaySe(Key::JV_SE_001, Port::AUTO_SE1);
  // The last tab has index 2. From 1 the step to 2 is still allowed; from 2 it would leave the
  // arrays of `kModeNum` entries.
  if (Index(mMode) > 1) return;
  mSnapScrollRect->SetHIndex(Index(mMode) + 1);
  ActivateTab(ModeAt(Index(mMode) + 1), false);
}

// A drag of the pages; unlike the buttons it is heard during a change of city too.
void MissionPopup::OnPageChange(int h, int /*v*/) {
  // The index goes straight into the per-tab arrays, so a page outside 0 to 2 is dropped before it
  // reaches them.
  if (h < 0 || h >= kModeNum) return;
  ActivateTab(ModeAt(h), false);
  PlaySe(Key::JV_SE_021, Port::AUTO_SE1);
}

// As the prefab has it: the screen may be fitted before the first opening, or after.
void MissionPopup::TakeWindowContentBaseHeight() {
  // Zero means not taken yet. The first height is kept for good; reading it again after a resize
  // would add the extra height on top of itself.
  if (mWindowContentBaseHeight == 0) mWindowContentBaseHeight = mWindowContent->rect().height;
}

void MissionPopup::OnApplyAspectChange(Vector2 safeArea) {
  mWindowParent->SetSize({safeArea.x, mWindowParent->rect().height});
  TakeWindowContentBaseHeight();
  // A safe area 200 taller than `ScreenHeight` with a base height of 900 gives 1100; a shorter one
  // shrinks the list in the same way.
  mWindowContent->SetSize(
      {mWindowContent->rect().width, safeArea.y - Define::Jorvel::ScreenHeight + mWindowContentBaseHeight});
}

void MissionPopup::UpdateAllGetButton() {
  MissionManager& missions = Missions();
  // Stays 0 for `NONE`, which leaves the button disabled.
  int waiting = 0;
  if (mMode == Mode::DAILY) waiting = missions.NeedCloseCountDaily();
  if (mMode == Mode::CITY) waiting = missions.NeedCloseCountActiveCity();
  if (mMode == Mode::EVENT) waiting = missions.NeedCloseCountEvent();
  mAllGetButton->SetInteractable(waiting > 0);
}

void MissionPopup::UpdateCitySelectBadge() {
  const Data::User::MissionSaves& saves = *TheSave().mMissions;
  mDropdownCitySelectBadge->SetActive(saves.IsAllCityMissionBadge(mCityID));
  // Cleared first so that cities no longer offered leave no entry. The keys must be the same
  // localized names that `FillCityDropdown` used as options, since the rows are matched by their
  // text.
  mDropdownCitySelect->mBadgeActivess.clear();
  for (const CityData* city : mDropdownDatas) {
    mDropdownCitySelect->mBadgeActivess[city->LocalizedName()] = saves.IsNeedCityMissionBadge(city->cityid);
  }
  // The tab's badge follows the city the player is in, not the one chosen in the dropdown, and
  // shows 1 or 0 rather than a count.
  const int current = saves.IsNeedCityMissionBadge(ThePlayer().mCurrentCityID) ? 1 : 0;
  mBadgeList[Index(Mode::CITY)]->SetManualNum(current);
  mBadgeOnList[Index(Mode::CITY)]->SetManualNum(current);
}

void MissionPopup::OnClick_AllGet() {
  if (!changingcity) AllGet(mMode);
}

// ---- Choosing the city

void MissionPopup::OnCityChange(int index) {
  PlaySe(Key::JV_SE_001, Port::SE3);
  if (index < 0 || index >= static_cast<int>(mDropdownDatas.size())) return;
  const int cityId = mDropdownDatas[index]->cityid;
  // Choosing the shown city again must return before the busy flag is raised, so that no needless
  // load blocks the input.
  if (cityId == mCityID) return;
  // While this is set the tabs, cursors, claim-all and close buttons do nothing, so both the
  // success and the failure callback have to clear it. A new way out of the load must do so as
  // well.
  changingcity = true;
  mCityID = cityId;
  Missions().ChangeActiveCityMission(mCityID);
  Missions().LoadCityMission(mCityID,
                             Bind(this,
                                  [this](const SetPtr&) {
                                    // The counts are refreshed before the button, which reads the
                                    // active city's count to decide whether it is enabled.
                                    Missions().UpdateNeedCloseCounts(true, false, false, false);
                                    if (mMode != Mode::NONE) {
                                      ResetList(mMode);
                                      UpdateAllGetButton();
                                    }
                                    changingcity = false;
                                  }),
                             Bind(this, [this] { changingcity = false; }));
}

// ---- Closing

void MissionPopup::OnClick_Close() {
  if (changingcity) return;
  // The rows are kept with the instance, so each tab is asked to rebuild when it is next shown;
  // progress made in between would otherwise not appear.
  refreshRequests.fill(true);
  if (mCloseCallBack) mCloseCallBack();
  // The manager's active city is shared state, so a city that was only browsed is swapped back for
  // the player's own. The close callback above still sees the browsed one.
  if (mCityID != ThePlayer().mCurrentCityID) {
    Missions().ChangeActiveCityMission(ThePlayer().mCurrentCityID);
    Missions().UpdateNeedCloseCounts(true, false, false, false);
  }
  Close();
}

}  // namespace jorvel
