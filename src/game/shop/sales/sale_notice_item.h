// A sale as the notice board lists it.
#pragma once

#include "game/core/define/language.h"
#include "game/events/notice_kinds.h"

namespace jorvel {

struct SaleNoticeItem {
  // A title that is not "Japanese|English" serves both languages.
  std::string GetTitle(LANGUAGE language) const;

  // The schedule that brought the offer; -1 for one of the table's.
  int ID = 0;
  std::string BannerURL;
  float BannerPosY = 0;
  std::string Title;
  // When the sale began, in Unix seconds.
  int64_t TimeStamp = 0;
  NoticeColorType Color{};
  // The number of the deep link to the offer's tab of the shop; 0 for none.
  int32_t DeepLink{};
  std::string FooterText;
};

}  // namespace jorvel
