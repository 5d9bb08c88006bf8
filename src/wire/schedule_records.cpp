/*
 * Ties wire keys to the members of the schedule and login bonus records. Each Describe hands the
 * MapFields it is given one key and one member pointer at a time and keeps nothing itself. The two
 * responses name ResponseBase first and then add their lists, whose element types have a Describe
 * of their own.
 */
#include "wire/schedule_records.h"

namespace jorvel::Jorvel_App_API {

void Schedule::Describe(MapFields<Schedule>& f) {
  // Keys are string literals that the compiler does not compare with the member names, so renaming
  // a member leaves its key as it was.
  f("ScheduleID", &Schedule::ScheduleID);
  f("ScheduleCategory", &Schedule::ScheduleCategory);
  f("ScheduleType", &Schedule::ScheduleType);
  f("ValidAt", &Schedule::ValidAt);
  f("InvalidAt", &Schedule::InvalidAt);
  f("BufferdAt", &Schedule::BufferdAt);
  f("Manifest", &Schedule::Manifest);
}

void ScheduleResponse::Describe(MapFields<ScheduleResponse>& f) {
  f.Inherit<ResponseBase>();
  f("Schedules", &ScheduleResponse::Schedules);
}

void LoginBonusItems::Describe(MapFields<LoginBonusItems>& f) {
  f("Idx", &LoginBonusItems::Idx);
  f("ItemIdx", &LoginBonusItems::ItemIdx);
  f("Rank", &LoginBonusItems::Rank);
  f("ItemID", &LoginBonusItems::ItemID);
  f("ItemNum", &LoginBonusItems::ItemNum);
  f("PickupImage", &LoginBonusItems::PickupImage);
}

void LoginBonusTables::Describe(MapFields<LoginBonusTables>& f) {
  f("GroupID", &LoginBonusTables::GroupID);
  f("ValidAt", &LoginBonusTables::ValidAt);
  f("InvalidAt", &LoginBonusTables::InvalidAt);
  f("Character", &LoginBonusTables::Character);
  f("MotionIdle", &LoginBonusTables::MotionIdle);
  f("MotionTap", &LoginBonusTables::MotionTap);
  f("MotionComplete", &LoginBonusTables::MotionComplete);
  f("Prefabs", &LoginBonusTables::Prefabs);
  f("TitleImage", &LoginBonusTables::TitleImage);
  f("PresentImage", &LoginBonusTables::PresentImage);
  f("DecorationImage1", &LoginBonusTables::DecorationImage1);
  f("DecorationImage2", &LoginBonusTables::DecorationImage2);
  f("Banner", &LoginBonusTables::Banner);
  f("DisplayPriority", &LoginBonusTables::DisplayPriority);
  f("Items", &LoginBonusTables::Items);
  // Counts in the same days as LoginBonusItems::Idx: 3 with NowGranted true means that this reply
  // granted day 3, and 3 with false that it was granted before.
  f("GrantedIdx", &LoginBonusTables::GrantedIdx);
  f("NowGranted", &LoginBonusTables::NowGranted);
}

void GetLoginBonusResponse::Describe(MapFields<GetLoginBonusResponse>& f) {
  f.Inherit<ResponseBase>();
  f("LoginBonus", &GetLoginBonusResponse::LoginBonus);
  f("PresentType", &GetLoginBonusResponse::PresentType);
}

}  // namespace jorvel::Jorvel_App_API
