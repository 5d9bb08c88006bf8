// The names of the bits in the save's flag words (see `BitFlag`). The numbers are stored, so they never change.
#pragma once

namespace jorvel::Define {

// The player's `TutorialFlag`: the tutorials that have been shown.
namespace TutorialFlag {
enum class Id {
  PUZZLE_PIECE = 1 << 0,
  PUZZLE_MISSILE = 1 << 1,
  PUZZLE_BOMB = 1 << 2,
  PUZZLE_RIRIVOBALL = 1 << 3,
  PUZZLE_UNITED = 1 << 4,
  PUZZLE_GRAVITY = 1 << 5,
  PUZZLE_WARP = 1 << 6,
  PUZZLE_FENNICK = 1 << 7,
  MAP_DEADLINE1 = 1 << 8,
  MAP_DEADLINE2 = 1 << 9,
  PUZZLE_SP = 1 << 10,
  MAP_HFRIEND = 1 << 11,
  MAP_PHOTOMODE = 1 << 12,
  MAP_HIDDEN = 1 << 13,
  MAP_HAPPENING = 1 << 14,
  MAP_SOUVENIR = 1 << 15,
  MAP_TODO = 1 << 16,
  MAP_NIGHTMODE1 = 1 << 17,
  MAP_NIGHTMODE2 = 1 << 18,
  MAP_JORVELMODE1 = 1 << 19,
  MAP_JORVELMODE2 = 1 << 20,
  MAP_JORVELMODE3 = 1 << 21,
  MAP_JORVELMODE4 = 1 << 22,
  MAP_FRIEND = 1 << 23,
  PUZZLE_BOOSTER = 1 << 24,
  MAP_PARTNER = 1 << 25,
  PRESENTCARNIVAL = 1 << 26,
  PUZZLE_FIRST_TAP = 1 << 27,
  PUZZLE_POINTCRASH = 1 << 28,
  CONTINUE = 1 << 29,
  DailySale = 1 << 30,
  LOGIN_BONUS_7DAYS = 1 << 31,
};

// MAP_DEADLINE2 is due once a booster has no more seconds than this left.
inline constexpr int THR_DEADLINE2_REMAINTIME = 86400;
}  // namespace TutorialFlag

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
