#include "game/events/notices/deep_links.h"

#include "engine/base/enum_names.h"
#include "engine/http/http.h"
#include "game/core/define/language.h"
#include "game/core/text/text_extensions.h"
#include "game/native/qtx_native.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

using DeepLink = DeepLinks::DeepLink;

struct NamedRoute {
  std::string_view text;
  DeepLink link;
};

// A route needs a row here to be built or parsed. Texts are compared whole, so "event" and
// "event/br" do not clash and the order of the rows does not matter. `None` has no row, which is
// why it yields an empty link.
constexpr NamedRoute DEEP_LINK_URN[] = {
    {"mail/receive", DeepLink::Mail_Receive},
    {"mail/send", DeepLink::Mail_Send},
    {"mail/accept", DeepLink::Mail_Accept},
    {"todo/city", DeepLink::Todo_City},
    {"todo/daily", DeepLink::Todo_Daily},
    {"todo/event", DeepLink::Todo_Event},
    {"myroom/mydata", DeepLink::MyRoom_MyData},
    {"myroom/partner", DeepLink::MyRoom_Partner},
    {"myroom/album/story", DeepLink::MyRoom_Album_Story},
    {"myroom/album/manual", DeepLink::MyRoom_Album_Manual},
    {"myroom/icon", DeepLink::MyRoom_Icon},
    {"shop/purchase", DeepLink::Shop_Purchase},
    {"shop/vip", DeepLink::Shop_VIP},
    {"shop/coin", DeepLink::Shop_Coin},
    {"friend/myfriend", DeepLink::Friend_MyFriend},
    {"friend/search", DeepLink::Friend_Search},
    {"friend/request", DeepLink::Friend_Requesting},
    {"ar", DeepLink::AR},
    {"event", DeepLink::Event},
    {"event/br", DeepLink::Event_BoostRush},
    {"event/pc", DeepLink::Event_PresentCarnival},
    {"city/jump", DeepLink::City_Jump},
    {"storydemo", DeepLink::StoryDemo},
    {"loginbonus", DeepLink::LoginBonus},
};

}  // namespace

std::string DeepLinks::CreateDeepLink(DeepLink route) {
  const NamedRoute* found = std::ranges::find(DEEP_LINK_URN, route, &NamedRoute::link);
  return found == std::end(DEEP_LINK_URN) ? "" : std::string(DEEP_LINK_SCHEME).append(found->text);
}

DeepLinks::DeepLinkTarget DeepLinks::ParseDeepLink(std::string_view url) {
  if (!url.starts_with(DEEP_LINK_SCHEME)) return {};
  url.remove_prefix(DEEP_LINK_SCHEME.size());
  const size_t mark = url.find('?');
  // Without a "?", `mark` is npos and the whole rest is the route. With
  // "city/jump?city=3&timezone=2", the route is "city/jump" and the arguments become city = "3"
  // and timezone = "2".
  const NamedRoute* found = std::ranges::find(DEEP_LINK_URN, url.substr(0, mark), &NamedRoute::text);
  if (found == std::end(DEEP_LINK_URN)) return {};

  DeepLinkTarget target{.route = found->link};
  if (mark == std::string_view::npos) return target;
  for (const std::string_view argument : SplitAt(url.substr(mark + 1), '&')) {
    const std::vector<std::string_view> sides = SplitAt(argument, '=');
    // An argument without "=" is dropped, and for a repeated name the last value wins.
    if (sides.size() >= 2) target.arguments[std::string(sides[0])] = sides[1];
  }
  return target;
}

std::string DeepLinks::ConvertReservedWordUrl(std::string_view url) {
  const Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  const std::pair<std::string_view, std::string> words[] = {
      {"[username]", player.UserName},
      {"[uuid]", player.Uuid},
      {"[spid]", player.SupportID},
      {"[country]", player.CountryCode()},
      {"[applang]", std::string(EnumName(CurrentLanguage()))},
      {"[devicelang]", QTXNative::getLanguageCode()},
      {"[device]", QTXNative::getDeviceModel()},
      {"[os]", GetOSName()},
      {"[version]", QTXNative::getBundleVersion()},
  };
  // Judged on the URL as given, before any value is put into it.
  const bool isDeepLink = url.starts_with(DEEP_LINK_SCHEME);
  std::string converted(url);
  for (const auto& [word, value] : words) {
    // ParseDeepLink does not decode, so an escaped value would reach the screen with its percent
    // signs. A name such as "A&B" is escaped for a web page, where a bare "&" would begin a new
    // argument.
    converted = ReplaceAll(converted, word, isDeepLink ? value : Http::EscapeUriData(value));
  }
  return converted;
}

}  // namespace jorvel
