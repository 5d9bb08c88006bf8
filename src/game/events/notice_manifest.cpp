/*
 * Turns a notice's raw fields into what can be shown. Texts hold their languages side by side and
 * are split each time they are asked for, and a URL then has its reserved words filled in.
 */
#include "game/events/notice_manifest.h"

#include "game/core/text/text_extensions.h"
#include "game/events/notices/deep_links.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"

namespace jorvel {

std::string NoticeTextIn(LANGUAGE language, std::string_view text) {
  const std::vector<std::string_view> parts = SplitAt(text, '|');
  // For "A|B", index 1 gives "B", while an index of 2 or more falls back to "A".
  const auto index = static_cast<size_t>(language);
  return std::string(parts[index < parts.size() ? index : 0]);
}

bool NoticeScheduleManifest::IsForce() const {
  // The comparison is strict, so a force time equal to the player's stamp does not force the board
  // open.
  return ForceTime > Data::UserData::Instance().mPlayer->LastIgnoreReadNoticeTimeStamp;
}

std::string NoticeScheduleManifest::GetURL(LANGUAGE language) const {
  // The language's part is picked before the words are filled in, so a "|" inside a player's name
  // cannot split the URL.
  return DeepLinks::ConvertReservedWordUrl(NoticeTextIn(language, URL));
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
