// What the server publishes by the calendar: schedules and login bonuses.
#pragma once

#include "wire/response.h"

namespace jorvel::Jorvel_App_API {

struct Schedule {
  // Decimal digits.
  std::string ScheduleID;
  std::string ScheduleCategory;
  std::string ScheduleType;
  int64_t ValidAt = 0;
  int64_t InvalidAt = 0;
  // Until then, a finished event's results are still handled.
  int64_t BufferdAt = 0;
  // JSON text, of the record that the category and type call for.
  std::string Manifest;

  static void Describe(MapFields<Schedule>& f);
};

struct ScheduleResponse : ResponseBase {
  std::vector<Schedule> Schedules;

  static void Describe(MapFields<ScheduleResponse>& f);
};

struct LoginBonusItems {
  // The day.
  int32_t Idx = 0;
  // The order within the day.
  int32_t ItemIdx = 0;
  int32_t Rank = 0;
  int32_t ItemID = 0;
  int32_t ItemNum = 0;
  std::string PickupImage;

  static void Describe(MapFields<LoginBonusItems>& f);
};

// One campaign. Its pictures are addresses, "Japanese|English".
struct LoginBonusTables {
  int32_t GroupID = 0;
  int64_t ValidAt = 0;
  int64_t InvalidAt = 0;
  int32_t Character = 0;
  std::string MotionIdle;
  // Joined by commas.
  std::string MotionTap;
  std::string MotionComplete;
  std::string Prefabs;
  std::string TitleImage;
  std::string PresentImage;
  std::string DecorationImage1;
  std::string DecorationImage2;
  std::string Banner;
  int32_t DisplayPriority = 0;
  std::vector<LoginBonusItems> Items;
  // The day granted last, and whether this very reply granted it.
  int32_t GrantedIdx = 0;
  bool NowGranted = false;

  static void Describe(MapFields<LoginBonusTables>& f);
};

struct GetLoginBonusResponse : ResponseBase {
  std::vector<LoginBonusTables> LoginBonus;
  int32_t PresentType = 0;

  static void Describe(MapFields<GetLoginBonusResponse>& f);
};

}  // namespace jorvel::Jorvel_App_API
