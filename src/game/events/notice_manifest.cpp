#include "game/events/notice_manifest.h"

#include "game/core/text/text_extensions.h"

namespace jorvel {

std::string NoticeTextIn(LANGUAGE language, std::string_view text) {
  const std::vector<std::string_view> parts = SplitAt(text, '|');
  const auto index = static_cast<size_t>(language);
  return std::string(parts[index < parts.size() ? index : 0]);
}

void NoticeScheduleManifest::Describe(MapFields<NoticeScheduleManifest>& f) {
  f("page", &NoticeScheduleManifest::Page);
  f("image", &NoticeScheduleManifest::Banner);
  f("title", &NoticeScheduleManifest::Title);
  f("body", &NoticeScheduleManifest::Body);
  f("color", &NoticeScheduleManifest::Color);
  f("url", &NoticeScheduleManifest::URL);
  f("external", &NoticeScheduleManifest::External);
  f("term", &NoticeScheduleManifest::Term);
  f("force", &NoticeScheduleManifest::ForceTime);
  f("image_y", &NoticeScheduleManifest::BannerPosY);
}

}  // namespace jorvel
