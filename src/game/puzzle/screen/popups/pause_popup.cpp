/*
 * Fills the pause dialog with the stage's title, time-zone mark, remaining goals and sound
 * switches, and passes the player's choice back through the callbacks given to InitPopup. The
 * sound switches keep no state of their own: a tap changes the saved options, and the images are
 * drawn again from those. InitPopup must come before any tap, since the handlers use the callbacks
 * and the stage it stores.
 */
#include "game/puzzle/screen/popups/pause_popup.h"

#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/extensions.h"
#include "game/puzzle/screen/time_zone_mark.h"
#include "game/save/player/option.h"
#include "game/save/user_data.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Setting = Define::LocalSettingFlag::Id;

Data::User::Option& Options() { return *Data::UserData::Instance().mOption; }

}  // namespace

REGISTER_COMPONENT(PausePopup);

void PausePopup::Describe(ComponentFields<PausePopup>& f) {
  f.Base<PopupBase>();
  f("mTitle", &PausePopup::mTitle);
  f("mTZIconDay", &PausePopup::mTZIconDay);
  f("mTZIconNight", &PausePopup::mTZIconNight);
  f("mTZIconJorvel", &PausePopup::mTZIconJorvel);
  f("mConditionIconGrid", &PausePopup::mConditionIconGrid);
  f("mBGMOn", &PausePopup::mBGMOn);
  f("mBGMOff", &PausePopup::mBGMOff);
  f("mSEOn", &PausePopup::mSEOn);
  f("mSEOff", &PausePopup::mSEOff);
  f.Handler("OnClick_Retry", &PausePopup::OnClick_Retry);
  f.Handler("OnClick_Map", &PausePopup::OnClick_Map);
  f.Handler("OnClick_Close", &PausePopup::OnClick_Close);
  f.Handler("OnClick_BGMOnOff", &PausePopup::OnClick_BGMOnOff);
  f.Handler("OnClick_SEOnOff", &PausePopup::OnClick_SEOnOff);
  f.Handler("OnClick_Conditions", &PausePopup::OnClick_Conditions);
}

void PausePopup::InitPopup(std::shared_ptr<PuzzleStageData> stage, ClearConditions::GoalsLeft left, int stageNumber,
                           Define::City::TimeZone timeZone, bool jorvelMode, Callback<> retry, Callback<> map,
                           Callback<> resume) {
  mPuzzleStageData = std::move(stage);
  mRetryCallBack = std::move(retry);
  mMapCallBack = std::move(map);
  mCloseCallBack = std::move(resume);
  mShowingGimmikHelp = false;

  // Numbers below 1 leave the title empty; stage 7 gives the translated word followed by 7.
  mTitle->SetText(
      stageNumber >= 1 ? fmt::format("{} {}", LocalizeManager::GetWording("COMMON_TARGET_STAGE"), stageNumber) : "");
  ShowTimeZoneMark(mTZIconDay, mTZIconNight, mTZIconJorvel, timeZone, jorvelMode);
  ShowSoundSwitches();
  StartRoutine(ClearConditions::ShowIcons(mConditionIconGrid, mPuzzleStageData, std::move(left)));
}

// Each setting has two images, of which exactly one is shown, so both are set on every call.
void PausePopup::ShowSoundSwitches() {
  const BitFlag& settings = Options().SettingFlag;
  SafeSetActive(mBGMOn, settings.IsOn(Setting::UseBGM));
  SafeSetActive(mBGMOff, !settings.IsOn(Setting::UseBGM));
  SafeSetActive(mSEOn, settings.IsOn(Setting::UseSE));
  SafeSetActive(mSEOff, !settings.IsOn(Setting::UseSE));
}

void PausePopup::OnClick_Close() {
  mCloseCallBack();
  Close();
}

// The flag is changed first, because applying, saving and redrawing all work from the options.
void PausePopup::FlipSound(Setting setting) {
  Options().SettingFlag.Set(setting, !Options().SettingFlag.IsOn(setting));
  Options().ApplySoundSwitches();
  Data::UserData::Instance().SaveOptions();
  ShowSoundSwitches();
}

// Further taps are ignored until the help has closed, which keeps a second help from opening over
// the first.
void PausePopup::OnClick_Conditions() {
  if (std::exchange(mShowingGimmikHelp, true)) return;
  StartTask([this]() -> Task<> {
    co_await ClearConditions::ShowHelp(mPuzzleStageData);
    mShowingGimmikHelp = false;
  });
}

}  // namespace jorvel
