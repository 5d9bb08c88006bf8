// The names of the bits in the save's flag words (see `BitFlag`). The numbers are stored, so they never change.
#pragma once

namespace jorvel::Define {

// The player's `OtherFlag`.
namespace OtherFlag {
enum class Id {
  PlayedFirstPuzzle = 1 << 0,
  WatchedGuideStagePlayPopup_Play = 1 << 1,
  GDPR_Analysis = 1 << 2,
  GDPR_Advertisement = 1 << 3,  // The player lets their data be used for advertising.
  OpenNightMode = 1 << 4,
  OpenPhotoMode = 1 << 5,
  FirstLogined = 1 << 6,
  OpenEvent = 1 << 7,
  // While any of these three is set, the profile awaits an upload.
  CHANGE_PROFILE_GENELAL = 1 << 8,
  CHANGE_PROFILE_BESTSHOT = 1 << 9,
  CHANGE_PROFILE_FIRST = 1 << 10,
  FirstTitlePlayPushed = 1 << 11,
  FirstResourceDownloaded = 1 << 12,
  FirstReadPhonePermissionDialogPassed = 1 << 13,
  OpenReviewPopup = 1 << 14,
  VerifyDownloadResource = 1 << 15,
  IsWatchedReviewPopup = 1 << 16,
  BAN = 1 << 17,  // The last failed login was refused as banned.
  OpenEvent_BoostRush = 1 << 18,
  FirstGDPR = 1 << 19,
  CompleteDownloadResource = 1 << 20,
  NormalNoticeMode = 1 << 21,
  FirstStartUp = 1 << 22,
  isFirstPlayed = 1 << 23,
};
}  // namespace OtherFlag

// The player's `RenounceFlag`: the steps passed in the scripted sequences around stages 6 and 15 of the first city.
namespace RenounceFlag {
enum class Id {
  Stage_15_Cleared = 1 << 0,
  Stage_15_LeftPuzzle = 1 << 1,
  Stage_15_SkipStoryDemo = 1 << 2,
  Stage_15_StoryDemoFinish = 1 << 3,
  Stage_15_CloseFriendTutorial = 1 << 4,
  Stage_15_UnlockButtonFinished = 1 << 5,
  Stage_15_FirstOfferOpen = 1 << 6,
  Stage_15_FirstOfferPassed = 1 << 7,
  Stage_15_PlayStage16 = 1 << 8,
  Stage_6_Cleared = 1 << 9,
  Stage_6_LeftPuzzle = 1 << 10,
  Stage_6_PhotoTutorial_Start = 1 << 11,
  Stage_6_PhotoTutorial_End = 1 << 12,
  Stage_6_PhotoMode_Activate = 1 << 13,
  Stage_6_PhotoMode_Shoot = 1 << 14,
  Stage_6_PlayStage7 = 1 << 15,
  Installs_IsFirst_LoginBonus = 1 << 16,
  Stage_15_ForceStage16 = 1 << 17,
};
}  // namespace RenounceFlag

// The option record's `SettingFlag`.
namespace LocalSettingFlag {
enum class Id {
  InfomationPopupOff = 1 << 0,
  NextDayTriggar = 1 << 1,
  Notification = 1 << 2,
  UseBGM = 1 << 3,
  UseSE = 1 << 4,
  GPGS_Checked = 1 << 5,  // The game-services sign-in has been set up once.
  UnuseAds = 1 << 6,
  S3ValueSetTrigger = 1 << 7,
};
}  // namespace LocalSettingFlag

}  // namespace jorvel::Define
