// The cities and stages that have a meaning of their own, and the measures of the city scene.
#pragma once

#include <array>
#include <string_view>

#include "game/city/time_zone.h"
#include "game/core/define/flags.h"
#include "game/core/values/stage_id_helper.h"

namespace jorvel::Define::City {

enum class ViewMode : int32_t { City = 1, Photograph = 2 };

inline constexpr int CITY_ID_FIRST = 1;
inline constexpr int CITY_ID_SECOND = 2;
// The special mode's.
inline constexpr int CITY_ID_JORVEL = StageIDHelper::kSpecialCityID;
inline constexpr int PARTNER_ID_JORVEL = 29000;

// By the number that the player sees.
inline constexpr int STAGE_ID_FIRST = 1001001;
inline constexpr int STAGE_ID_SECOND = 1001002;
inline constexpr int STAGE_ID_THIRD = 1001003;
inline constexpr int STAGE_ID_FORTH = 1001004;
inline constexpr int STAGE_ID_FIFTH = 1001005;
inline constexpr int STAGE_ID_SIXTH = 1001006;
inline constexpr int STAGE_ID_EIGHTH = 1001008;
inline constexpr int STAGE_ID_12TH = 1001012;
inline constexpr int STAGE_ID_15TH = 1001015;
inline constexpr int STAGE_ID_60TH = 1001060;
inline constexpr int STAGE_ID_90TH = 1002030;

// By what happens there.
inline constexpr int STAGE_ID_FENNICK_TUTORIAL = 1001006;
inline constexpr int STAGE_ID_SHOW_LIMIT_ITEM_TIPS = 1002030;
inline constexpr int STAGE_ID_SHOW_LIMIT_NIGHTMODE_TIPS = 1002045;
inline constexpr int STAGE_ID_MIGRATE_GUIDANCE = 1001030;
inline constexpr int STAGE_ID_OPEN_NIGHTMODE = 1002060;
inline constexpr int STAGE_ID_OPEN_PHOTOMODE = 1001045;
inline constexpr int STAGE_ID_OPEN_REVIEW_POPUP = 1001045;
inline constexpr int STAGE_ID_OPEN_EVENT = 1001045;
inline constexpr int STAGE_ID_OPEN_EVENT_BOOSTRUSH = 1001030;
inline constexpr int STAGE_ID_SHOW_STRAY_USER = 1001015;
inline constexpr int STAGE_ID_SHOW_AUTO_NOTICE = 1001015;
inline constexpr int STAGE_ID_RENOUNCECHECK_6 = 1001006;
inline constexpr int STAGE_ID_RENOUNCECHECK_7 = 1001007;
inline constexpr int STAGE_ID_RENOUNCECHECK_15 = 1001015;
inline constexpr int STAGE_ID_RENOUNCECHECK_16 = 1001016;
inline constexpr int STAGE_ID_NEED_ALL_DOWNLOAD_RESOURCE = 1002030;
inline constexpr int STAGE_ID_FORCE_PUZZLE_TRANSITION = 1001015;

// The features that open when a stage's progress is granted.
struct StageFlag {
  int stageId;
  OtherFlag::Id flag;
};
inline constexpr StageFlag STAGE_FLAG_ID[] = {
    {STAGE_ID_OPEN_EVENT_BOOSTRUSH, OtherFlag::Id::OpenEvent_BoostRush},
    {STAGE_ID_OPEN_EVENT, OtherFlag::Id::OpenEvent},
    {STAGE_ID_OPEN_PHOTOMODE, OtherFlag::Id::OpenPhotoMode},
    {STAGE_ID_OPEN_NIGHTMODE, OtherFlag::Id::OpenNightMode},
};

// Where the popup before a stage shows the pointing hand.
inline constexpr std::array STAGE_ORDER_ID_PUZZLE_TUTORIAL_HAND{16, 31, 46};

// By day, a city's stage buttons are revealed in four steps of fifteen.
inline constexpr int STEP_SHOW_STAGE_BUTTON_OFFSET = 15;
inline constexpr int STEP_SHOW_STAGE_BUTTON_FIRST = 1;
inline constexpr int STEP_SHOW_STAGE_BUTTON_MAX = 4;
inline constexpr int kStagesPerCity = 60;

inline constexpr float AIRPORT_STAGE_OFFSET = 27.0f;
inline constexpr std::string_view SPRITE_CONTAINER_NAME = "SpriteContainer";
inline constexpr int PHOTOGRAPH_DEFAULT_ORDER_OFFSET = 5000;
inline constexpr int UPDATE_MAP_USER_INTERVAL_MINUTES = 1440;
inline constexpr float UNIQUE_TUTORIAL_DELAY_TIME = 1.5f;
inline constexpr int PERIOD_SHOW_NEW_CITY_NOTICE_SECOND = 432000;
inline constexpr int PERIOD_SHOW_SALE_PARTNER_NOTICE_SECOND = 432000;

}  // namespace jorvel::Define::City
