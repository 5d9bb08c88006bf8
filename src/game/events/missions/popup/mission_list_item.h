// One row of the to-do list: the mission's text, its progress, its reward and what the player can do with it. It is
// filled once by `SetData` and destroyed when its tab is rebuilt.
#pragma once

#include "game/events/missions/popup/mission_popup.h"

namespace jorvel {

class Image;
class Text;
namespace JORVEL {
class Button;
}

class MissionListItem : public Component {
 public:
  // Why a mission cannot be played for yet.
  enum class LOCKKIND : int32_t { OPEN = 0, NIGHTMODEFUNCTION_IS_NOT_OPEND = 1, NIGHTMODE_IS_NOT_DATAOPEND = 2 };

  static constexpr std::string_view wordkey_stage_all = "COMMON_TARGET_ALL";

  void SetData(Ref<MissionPopup> parent, std::shared_ptr<MissionDatas::MissionData> data, MissionPopup::Mode mode,
               const std::string& eventName, LOCKKIND lockKind);
  // The popup hides the rows that are far from view.
  void SetDisplay(bool shown);
  const MissionDatas::MissionData& Data() const { return *mData; }

  static void Describe(ComponentFields<MissionListItem>& f);

 private:
  void OnClick_GetBtn();
  void InitSheetDesign();
  void ShowSheet(int uitype);
  void ShowProgress(bool claimable, bool cleared);
  void ShowLock(bool claimed, LOCKKIND lockKind, bool locked);
  void ShowReward(int item, int count, bool tappable);
  void ShowStageRange();
  void ShowEndTime();

  Ref<MissionPopup> mParent;
  std::shared_ptr<MissionDatas::MissionData> mData;
  Ref<SceneObject> mSheet;
  Ref<Transform> mMissionListItemSheetImage;
  std::vector<Ref<SceneObject>> mSheetImages;
  Ref<SceneObject> mStageParent;
  Ref<Text> mStageArea;
  Ref<SceneObject> mDayIcon;
  Ref<SceneObject> mNightIcon;
  Ref<SceneObject> mDayNightIcon;
  Ref<Text> mEventNameText;
  Ref<Text> mEndTimeText;
  Ref<Image> mGauge;
  Ref<Text> mGaugeText;
  Ref<Text> mDesc;
  Ref<Image> mRewardItemImage;
  Ref<Text> mItemNum;
  Ref<JORVEL::Button> mGetButton;
  Ref<SceneObject> mGrayFilter;
  Ref<Text> mFilterMessage;
  Ref<SceneObject> mClearStamp;
  MissionPopup::Mode mMode = MissionPopup::Mode::NONE;
  Subscription mRewardTap;
};

}  // namespace jorvel
