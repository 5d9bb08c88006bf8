// The server names a schedule's kind with two texts: a category, and a type within it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace jorvel {

namespace Define::Schedule {

enum class CATEGORY : int32_t { NOTICE, EVENT, SALE, CONTROL, CAMPAIGN };
enum class EVENTTYPE : int32_t { BOOSTRUSH, PRESENTCARNIVAL, EVENTMISSION };
enum class NOTICETYPE : int32_t { IMPORTANT, OTHER };
enum class SALETYPE : int32_t { SALE, ORDER, DAILY, OFFER_ORDER };
enum class CONTROLTYPE : int32_t { SETTING };
enum class CAMPAIGNTYPE : int32_t { CAMPAIGN };

// The server's texts, in the order of each enum.
inline constexpr std::string_view CategoryTbl[] = {"Notice", "Event", "Sale", "Control", "Campaign"};
inline constexpr std::string_view EventTypeTbl[] = {"BoostRush", "PresentCarnival", "EventMission"};
inline constexpr std::string_view SaleTypeTbl[] = {"Sale", "Order", "Daily", "OfferOrder"};
inline constexpr std::string_view ControlTypeTbl[] = {"Setting"};
inline constexpr std::string_view CampaignTypeTbl[] = {"Campaign"};

// Added to a login bonus's group id to make the schedule id of its notice.
inline constexpr int SCHEDULEID_LOGINBONUS_BOTTOM = 90000000;

}  // namespace Define::Schedule

// Texts match exactly. One that is not in its table gives the enum's first member.
namespace ScheduleHelper {

template <class Kind>
constexpr Kind LookUp(std::span<const std::string_view> table, std::string_view text) {
  for (size_t index = 0; index < table.size(); ++index) {
    if (table[index] == text) return static_cast<Kind>(index);
  }
  return {};
}

constexpr auto GetTypeFromScheduleCategory(std::string_view category) {
  return LookUp<Define::Schedule::CATEGORY>(Define::Schedule::CategoryTbl, category);
}
constexpr auto GetEventTypeFromScheduleType(std::string_view type) {
  return LookUp<Define::Schedule::EVENTTYPE>(Define::Schedule::EventTypeTbl, type);
}
constexpr auto GetSaleTypeFromScheduleType(std::string_view type) {
  return LookUp<Define::Schedule::SALETYPE>(Define::Schedule::SaleTypeTbl, type);
}
constexpr auto GetControlTypeFromScheduleType(std::string_view type) {
  return LookUp<Define::Schedule::CONTROLTYPE>(Define::Schedule::ControlTypeTbl, type);
}
constexpr auto GetCampaignTypeFromScheduleType(std::string_view type) {
  return LookUp<Define::Schedule::CAMPAIGNTYPE>(Define::Schedule::CampaignTypeTbl, type);
}
constexpr auto GetNoticeTypeFromScheduleType(std::string_view type) {
  return type == "Important" ? Define::Schedule::NOTICETYPE::IMPORTANT : Define::Schedule::NOTICETYPE::OTHER;
}

}  // namespace ScheduleHelper

}  // namespace jorvel
