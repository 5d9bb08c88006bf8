// One notice as the server publishes it; `NoticePopup` knows it as `ScheduleManifest`. It is read from the schedule's
// JSON by way of MessagePack, so a number with a point is refused.
#pragma once

#include "engine/codec/record.h"
#include "game/core/define/language.h"
#include "game/events/notice_kinds.h"

namespace jorvel {

// The part of "Japanese|English" for a language. A text of one part serves both.
std::string NoticeTextIn(LANGUAGE language, std::string_view text);

struct NoticeScheduleManifest {
  int32_t Page = 0;
  // Not empty for an image notice.
  std::string Banner;
  std::string Title;
  std::string Body;
  int32_t Color = 0;
  std::string URL;
  int32_t External = 0;
  int32_t Term = 0;
  int64_t ForceTime = 0;
  float BannerPosY = 0;
  // Copied from the schedule, in Unix seconds.
  int64_t ValidAt = 0;
  int64_t InvalidAt = 0;
  int64_t BufferedAt = 0;

  NoticeColorType ConvertedColor() const { return static_cast<NoticeColorType>(Color); }
  NoticeLinkType ExternalLink() const { return static_cast<NoticeLinkType>(External); }
  bool ShowTerm() const { return Term != 0; }
  // The board opens by itself for it, even though the player has asked not to see it today.
  bool IsForce() const;
  DateTime ValidTime() const { return DateTime::FromUnixSeconds(ValidAt); }
  DateTime InvalidTime() const { return DateTime::FromUnixSeconds(InvalidAt); }
  DateTime BufferedTime() const { return DateTime::FromUnixSeconds(BufferedAt); }

  std::string GetBanner(LANGUAGE language) const { return NoticeTextIn(language, Banner); }
  // With its reserved words filled in.
  std::string GetURL(LANGUAGE language) const;
  std::string GetTitle(LANGUAGE language) const { return NoticeTextIn(language, Title); }
  std::string GetBody(LANGUAGE language) const { return NoticeTextIn(language, Body); }

  static void Describe(MapFields<NoticeScheduleManifest>& f);
};

}  // namespace jorvel
