// Shown while a stage is paused: its goals, the sound switches, and the ways on, back and out.
#pragma once

#include "game/city/time_zone.h"
#include "game/core/define/flags.h"
#include "game/puzzle/screen/popups/clear_conditions.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Image;
class Text;
struct PuzzleStageData;

class PausePopup : public PopupBase {
 public:
  // The goals show what is left of each, as the board's counter does. `retry` and `map` leave the popup open;
  // `resume` runs just before it closes.
  void InitPopup(std::shared_ptr<PuzzleStageData> stage, ClearConditions::GoalsLeft left, int stageNumber,
                 Define::City::TimeZone timeZone, bool jorvelMode, Callback<> retry, Callback<> map, Callback<> resume);

  void OnClick_Retry() { mRetryCallBack(); }
  void OnClick_Map() { mMapCallBack(); }
  void OnClick_Close();
  void OnClick_BGMOnOff() { FlipSound(Define::LocalSettingFlag::Id::UseBGM); }
  void OnClick_SEOnOff() { FlipSound(Define::LocalSettingFlag::Id::UseSE); }
  void OnClick_Conditions();

  static void Describe(ComponentFields<PausePopup>& f);

 private:
  void ShowSoundSwitches();
  void FlipSound(Define::LocalSettingFlag::Id setting);

  Ref<Text> mTitle;
  Ref<Image> mTZIconDay;
  Ref<Image> mTZIconNight;
  Ref<Image> mTZIconJorvel;
  Ref<Transform> mConditionIconGrid;
  Ref<Image> mBGMOn;
  Ref<Image> mBGMOff;
  Ref<Image> mSEOn;
  Ref<Image> mSEOff;

  Callback<> mRetryCallBack;
  Callback<> mMapCallBack;
  Callback<> mCloseCallBack;
  std::shared_ptr<PuzzleStageData> mPuzzleStageData;
  bool mShowingGimmikHelp = false;
};

}  // namespace jorvel
