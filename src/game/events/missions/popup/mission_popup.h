// The to-do list: the daily set, one city's set and the event sets, each on a page of its own, where the player sees
// the missions' progress and claims their rewards. It keeps no mission state: the sets and their counts come from
// `MissionManager`, each mission's progress from the save.
//
// The popup manager keeps the instance between openings, so `InitPopup` runs at each one; a tab's rows are built once
// and kept until a close, a claim or a change of city asks for them again.
#pragma once

#include <array>

#include "game/events/missions/mission_manager.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Badge;
class MissionCitySelectDropdown;
class MissionListItem;
class SnapScrollRect;
class Text;
struct CityData;
namespace JORVEL {
class Button;
}

class MissionPopup : public PopupBase {
 public:
  // The tab, which is also the page of the paged view.
  enum class Mode : int32_t { NONE = -1, DAILY = 0, CITY = 1, EVENT = 2, MODE_NUM = 3 };
  using MissionData = MissionDatas::MissionData;
  using SetPtr = MissionManager::SetPtr;
  using SetList = std::vector<SetPtr>;

  static constexpr int kModeNum = static_cast<int>(Mode::MODE_NUM);

  // Opens on the tab `mode`. `closed` runs when the player closes the list.
  void InitPopup(Mode mode, Callback<> closed);

  // Claiming. Both grant, close the missions, log, save and then show what was received; the tab is rebuilt when that
  // popup closes. `Get` does nothing for a mission that is not waiting to be claimed.
  void Get(const MissionData& mission, Mode mode);
  void AllGet(Mode mode);

  // A city's set is loading; the popup's input is ignored meanwhile.
  bool IsBusy() const { return changingcity; }
  Mode CurrentMode() const { return mMode; }
  int CityID() const { return mCityID; }
  const std::vector<Ref<MissionListItem>>& Items(Mode mode) const { return mItemLists[Index(mode)]; }
  // Whether a tab's list has been built to its end since it was last asked for.
  bool IsListComplete(Mode mode) const { return mListComplete[Index(mode)]; }

  // Negative puts `a` first: waiting for its claim, then unfinished, then claimed; then higher priority and higher id.
  static int SortingLogic(const MissionData& a, const MissionData& b);
  // Higher group priority first.
  static int SortingLogic_EventMissionDatas(const MissionDatas& a, const MissionDatas& b);

  static void Describe(ComponentFields<MissionPopup>& f);

 private:
  static int Index(Mode mode) { return static_cast<int>(mode); }
  static Mode ModeAt(int index) { return static_cast<Mode>(index); }

  void OnEnable() override;
  void Update() override;

  // Input.
  void OnClick_TabDaily() { OnClickTab(Mode::DAILY); }
  void OnClick_TabCity() { OnClickTab(Mode::CITY); }
  void OnClick_TabEvent() { OnClickTab(Mode::EVENT); }
  void OnClickTab(Mode mode);
  void OnClick_LeftCursor();
  void OnClick_RightCursor();
  void OnClick_AllGet();
  void OnClick_Close();
  void OnCityChange(int index);
  void OnPageChange(int h, int v);
  // The window takes the safe area's width, and its list the height beyond the screen that the layout was made for.
  void OnApplyAspectChange(Vector2 safeArea);
  void TakeWindowContentBaseHeight();

  // Opening.
  void FillCityDropdown();
  void ShowTutorialHint();
  void LogEntry();

  void ActivateTab(Mode mode, bool force);
  void UpdateAllGetButton();
  void UpdateCitySelectBadge();

  // Lists.
  void LoadMissionData(Mode mode, Callback<SetList&> finished, Callback<> failed);
  void CreateList(Mode mode, bool reset);
  void ResetList(Mode mode);
  Task<> CreateListRoutine(Mode mode, bool reset);
  std::vector<std::pair<MissionManager::MissionPtr, SetPtr>> OrderMissions(SetList& sets) const;
  int LockKindOf(const MissionData& mission, bool nightOpened) const;
  void DestroyItems(Mode mode);

  // Claiming.
  void AfterClaim(std::vector<int> uniqueItems, Mode mode);
  int CountCleared(const SetList& sets) const;
  void Recount(Mode mode);

  std::array<Ref<SceneObject>, kModeNum> mTabList;
  std::array<Ref<SceneObject>, kModeNum> mTabOnList;
  std::array<Ref<SceneObject>, kModeNum> mDisableFilterList;
  std::array<Ref<Badge>, kModeNum> mBadgeList;
  std::array<Ref<Badge>, kModeNum> mBadgeOnList;
  std::array<Ref<Transform>, kModeNum> mContentList;
  std::array<Ref<Transform>, kModeNum> mEmptyMessageList;
  Ref<Transform> mWindowParent;
  Ref<Transform> mWindowContent;
  float mWindowContentBaseHeight = 0;
  Ref<SnapScrollRect> mSnapScrollRect;
  Ref<JORVEL::Button> mAllGetButton;
  Ref<Text> mCityName;
  Ref<MissionCitySelectDropdown> mDropdownCitySelect;
  Ref<SceneObject> mDropdownCitySelectBadge;
  Ref<Text> mDailytimeDesc;
  Ref<JORVEL::Button> LeftCurosr;
  Ref<JORVEL::Button> RightCurosr;

  Mode mMode = Mode::NONE;
  Callback<> mCloseCallBack;
  std::array<SetList, kModeNum> mMissionDatas;
  std::array<bool, kModeNum> refreshRequests{};
  std::array<std::vector<Ref<MissionListItem>>, kModeNum> mItemLists;
  // A build that is stopped half-way leaves its tab incomplete, and the next showing of that tab builds it again.
  std::array<bool, kModeNum> mListComplete{};
  int mCityID = 0;
  std::vector<const CityData*> mDropdownDatas;
  bool firstopen = true;
  bool displaynightmode = false;
  bool changingcity = false;
  Routine mCreateListRoutine;
  int mBuildCount = 0;
  Subscription mPageChange;
};

}  // namespace jorvel
