// The app-wide constants: versions, file names, screen measures, time spans, sound limits and button timings.
// Addresses and keys, which are settings, are in jorvel_settings.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/math.h"
#include "game/core/define/jorvel_enums.h"

namespace jorvel::Define::Jorvel {

// Identity and versions.
inline constexpr std::string_view Title = "Jorvel";
inline constexpr std::string_view TitleCode = "Jorvel";
inline constexpr std::string_view QAVersion = "v1040_008";
inline constexpr std::string_view Langage = "jp";
inline constexpr int16_t Ver = 1040;  // Stamped into save records and binary files.
inline constexpr std::string_view AppVersionStr = "1040";
inline constexpr int16_t SrvVersion = 1040;  // Sent to the server, and a segment of its API path.
inline constexpr std::string_view VersionFormat = "{0:D4}";
inline constexpr std::string_view SrvURLVersionFormat = "v{0:D4}";

std::string VersionStr();
std::string URLVersion();

// Save files and folders, relative to the app's data path.
inline constexpr std::string_view SAVE_DIR = "Save";
inline constexpr std::string_view ITEM_SAVE_FILE = "Save/d1010.dat";
inline constexpr std::string_view MISSION_SAVE_FILE = "Save/d1020.dat";
inline constexpr std::string_view CITY_SAVE_FILE = "Save/d1030.dat";
inline constexpr std::string_view STAGE_SAVE_FILE = "Save/d1040.dat";
inline constexpr std::string_view PLAYER_SAVE_FILE = "Save/d1050.dat";
inline constexpr std::string_view OPTION_SAVE_FILE = "Save/d1060.dat";
inline constexpr std::string_view AD_SAVE_FILE = "Save/d1070.dat";
inline constexpr std::string_view STORY_DEMO_SAVE_FILE = "Save/d1080.dat";
inline constexpr std::string_view PHOTOGRAPH_SAVE_FILE = "Save/d1090.dat";
inline constexpr std::string_view SHOP_SAVE_FILE = "Save/d1100.dat";
inline constexpr std::string_view JORVELMODE_SAVE_FILE = "Save/d1110.dat";
inline constexpr std::string_view CONNECTION_SAVE_FILE = "Save/d1120.dat";
inline constexpr std::string_view EVENT_SAVE_FILE = "Save/d1130.dat";
inline constexpr std::string_view ACTRECORD_SAVE_FILE = "Save/d1140.dat";
inline constexpr std::string_view ORVOENGINE_SAVE_FILE = "Save/d1150.dat";
inline constexpr std::string_view ACTIONLOG_SAVE_FILE = "Save/d2000.dat";
inline constexpr std::string_view SHARE_TEMP_FILE = "Savetemp.png";
inline constexpr std::string_view PHOTOGRAPH_SAVE_DIR = "Save/Photo";
inline constexpr std::string_view PHOTOGRAPH_NEW_IMAGE_SAVE_DIR = "Save/PhotoImage";
inline constexpr std::string_view PHOTOGRAPH_OLD_IMAGE_SAVE_DIR = "Save/Photo";
inline constexpr std::string_view PHOTOGRAPH_SHARE_SAVE_DIR = "Save/ScreenShot";
inline constexpr std::string_view PHOTOGRAPH_OTHER_SAVE_DIR = "Save/Photo/Other";
inline constexpr std::string_view PHOTOGRAPH_NEW_IMAGE_OTHER_SAVE_DIR = "Save/PhotoImage/Other";
inline constexpr std::string_view PHOTOGRAPH_OLD_IMAGE_OTHER_SAVE_DIR = "Save/Photo/Other";
inline constexpr std::string_view PHOTOGRAPH_SHARE_SAVE_FILE = "share.png";

// The blocks of a server backup.
inline constexpr std::string_view SERVERSAVETAG_TAGS = "TAGS";
inline constexpr std::string_view SERVERSAVETAG_MAIN = "MAIN";
inline constexpr std::string_view SERVERSAVETAG_STAGESPREFIX = "STAGES";
inline constexpr std::string_view SERVERSAVETAG_STAGESFORMAT = "STAGES{0:D3}";
inline constexpr std::string_view SERVERSAVETAG_PHOTOGRAPHPREFIX = "PHOTOS";
inline constexpr std::string_view SERVERSAVETAG_PHOTOGRAPHFORMAT = "PHOTOS{0:D3}";

// Asset addresses and download labels.
inline constexpr std::string_view SCHEME_FILE = "file://";
inline constexpr std::string_view SCHEME_JARFILE = "jar:file://";
inline constexpr std::string_view ADDRESSABLE_FOLDERPATH = "Assets/AdrsRes/";
inline constexpr std::string_view SCENE_DIR = "Assets/Scenes/";
inline constexpr std::string_view ADRS_LABEL_DL_CITY1 = "dl_city1";
inline constexpr std::string_view ADRS_LABEL_DL_OTHER = "dl_other";
inline constexpr std::string_view ADRS_LABEL_DL_AR = "dl_ar";

// Screen and canvas, in UI units.
inline constexpr int ScreenWidth = 691;
inline constexpr int ScreenHeight = 1383;
inline constexpr float MinimumThinAspect = 750.0f / 1624.0f;  // The narrowest width to height that is laid out.
inline constexpr int ORDERINLAYER_DEFAULTCANVAS = 5000;       // Added to raise a canvas above the default one.
inline constexpr std::string_view DEFAULTCANVAS_NAME = "DefaultCanvas";
inline constexpr Color FADE_COLOR_TIPS00 = Color::Black();
inline constexpr int FONT_SIZE_TITLE = 36;
inline constexpr std::pair<int, int> FONT_SIZE_DEFAULT{24, 28};  // Smallest and largest.
inline constexpr int FONT_SIZE_BUTTON = 40;

// Time. Spans are in seconds.
inline constexpr int SECOND_TO_MS = 1000;
inline constexpr int MINUTES_TO_SECOND = 60;
inline constexpr int HOUR_TO_SECOND = 3600;
inline constexpr int DAY_TO_SECOND = 86400;
inline constexpr int DayChangeHour = 15;              // In UTC, which is midnight in Japan.
inline constexpr int InfiniteTimestamp = 2145884399;  // An end time that means "no end": no countdown is shown.
inline constexpr int BackupUploadSpan = 900;
inline constexpr int VersionCheckSpan = 900;
inline constexpr int JorvelModeRankingTime = 3 * DAY_TO_SECOND;
inline constexpr int JorvelModeRankingRewardTime = 5 * DAY_TO_SECOND;

constexpr int ConvertSecondToMillsecond(float seconds) { return static_cast<int>(seconds * SECOND_TO_MS); }
constexpr int ConvertMinutesToMillsecond(float minutes) {
  return ConvertSecondToMillsecond(minutes * MINUTES_TO_SECOND);
}

// Game rules.
inline constexpr int CollectionTaskStartNo = 1000000;
inline constexpr int CONTINUE_PLUS_MOVENUM1 = 5;   // Moves added by each of the first six continues,
inline constexpr int CONTINUE_PLUS_MOVENUM2 = 15;  // by the seventh,
inline constexpr int CONTINUE_PLUS_MOVENUM3 = 30;  // and by every later one.
inline constexpr int MAX_CITYID = 3;
inline constexpr int MAX_CITYID_NIGHT = 3;
inline constexpr int TERM_OF_SERVICE_VERSION = 1;
inline constexpr int GDPR_AD_VERSION = 1;
inline constexpr int TWEEN_ID_NONE = -999;

// Sound.
inline constexpr int PRIORITY_MIN = 0;
inline constexpr int PRIORITY_MAX = 255;
inline constexpr int PRIORITY_DEFAULT = 127;
inline constexpr int VOLUME_MIN = 0;
inline constexpr int VOLUME_MAX = 100;
inline constexpr int VOLUME_DEFAULT = 100;
inline constexpr float VOLUME_RATIO = 100.0f;  // Between the game's volumes and the mixer's 0 to 1.
inline constexpr float MAIN_VOLUME = 1.0f;

// Button timings, in seconds. An expiry of 0 never comes.
inline constexpr float BUTTON_DOUBLE_PRESS_SPEED = 0.3f;
inline constexpr float BUTTON_SHORT_PRESS_TIME = 0.25f;
inline constexpr float BUTTON_SHORT_PRESS_EXPIRES_IN = 0.0f;
inline constexpr float BUTTON_LONG_PRESS_TIME = 1.0f;
inline constexpr float BUTTON_LONG_PRESS_EXPIRES_IN = 0.0f;
inline constexpr float BUTTON_REPEAT_RATE = 30.0f;
inline constexpr float BUTTON_REPEAT_DELAY = 1.0f;

}  // namespace jorvel::Define::Jorvel
