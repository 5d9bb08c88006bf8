// The vocabulary of missions. A mission's id is type * 1000000 + group * 1000 + number, where the group is a city's or
// an event's id.
#pragma once

#include <cstdint>
#include <string_view>

namespace jorvel {

namespace Define::Mission {

enum class TYPE : int32_t { UNKNOWN = 0, CITY = 1, WHOLE = 2, STARTDASH = 3, EVENTMISSION = 5 };
enum class MODE : int32_t { EVERY, DAY_ONLY, NIGHT_ONLY, JORVEL_ONLY };
enum class UNLOCKID : int32_t { NORMAL, RESERVE1, FIRST_NIGHTMODE_OPEND };

// A mission's first value is its goal. The comments tell the second, where there is one.
enum class KIND : int32_t {
  STAGE_PLAY = 100,
  STAGE_CLEAR = 101,
  STAGE_CLEAR_MOVE = 102,   // The least moves left at the clear.
  STAGE_CLEAR_SCORE = 103,  // The least score at the clear.
  CITY_STAR = 200,
  DAILY_STAR = 201,
  TOTAL_STAR = 210,
  CITY_MISSION_CLEAR = 300,
  NIGHTCITY_ENTER = 310,
  PHOTO_NUM = 400,
  PHOTO_PARTNER = 401,  // The partner id.
  PHOTO_HAPNING_NUM = 402,
  PHOTO_HIDDEN_NUM = 403,
  FRIEND_REQUEST_NUM = 500,
  FRIEND_MAKE_NUM = 501,
  FRIEND_SEND_HEART_NUM = 502,
  GET_PARTNER = 600,
  MISSION_GET_PARTNER = 601,
  CHANGE_PARTNER = 602,
  MYPAGE_PHOTO_CHANGE = 700,
  MYPAGE_NAME_CHANGE = 701,
  BOOSTER_USE_PRE = 800,
  BOOSTER_USE_PUZZLE = 810,
  STARTRUNK_OPEN = 900,
  SOUVENIRBOX_OPEN = 910,
  ERASE_TGKIND_NUM = 1000,  // The piece kind.
  ERASE_TGFORM_NUM = 1001,  // The piece form.
  ERASE_MISSILE_NUM = 1002,
  ERASE_BOMB_NUM = 1003,
  ERASE_RIRIVOBALL_NUM = 1004,
  MAKE_SP_NUM = 1005,
  MAKE_SPMIX_NUM = 1006,
  ERASE_CRAYON_NUM = 1007,
  ERASE_COLOR_WOODBOX_NUM = 1008,
  ERASE_COLOR_JAMCOOKIE_NUM = 1009,
  FALL_ITEM_NUM = 1100,
  DAILY_STAGE_PLAY = 2000,
  DAILY_ERASE_PIECE = 2001,
  DAILY_ERASE_MISSILE = 2002,
  DAILY_ERASE_BOMB = 2003,
  DAILY_MAKE_RIRIVOBALL = 2004,
  DAILY_CLEAR_ALLDAILYMISSIONS = 2005,
  BEGINNER_CLEAR_ALLBEGINNERMISSIONS = 3000,
  EVENT_CLEAR_ALLEVENTMISSIONS = 4000,
  EVENT_STAGE_CLEAR_EVENTCHANCE = 4100,
  EVENT_STAGE_CLEAR = 4101,
  EVENT_LOGIN_WHILE_EVENTOPEN = 4200,
};

// The two other descriptions of ERASE_TGKIND_NUM, chosen by the piece's kind.
inline constexpr std::string_view WORDKEY_MISSION_ERASE_TGKIND_NUM1 = "MISSION_ERASE_TGKIND_NUM1";
inline constexpr std::string_view WORDKEY_MISSION_ERASE_TGKIND_NUM2 = "MISSION_ERASE_TGKIND_NUM2";

}  // namespace Define::Mission

namespace MissionIDHelper {

inline constexpr int kIdsPerType = 1000000;
inline constexpr int kIdsPerGroup = 1000;

constexpr Define::Mission::TYPE GetMissionType(int missionId) {
  return static_cast<Define::Mission::TYPE>(missionId / kIdsPerType);
}
constexpr int GetCityID(int missionId) { return missionId % kIdsPerType / kIdsPerGroup; }
constexpr int GetEventID(int missionId) { return GetCityID(missionId); }

}  // namespace MissionIDHelper

}  // namespace jorvel
