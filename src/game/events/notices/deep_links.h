// Where a notice can lead: to a screen of the game, as in "deeplink://city/jump?city=3&timezone=2", or to a web page.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace jorvel {

// A base of `NoticeBoard`.
struct DeepLinks {
  enum class DeepLink : int32_t {
    None,
    Mail_Receive,
    Mail_Send,
    Mail_Accept,
    Todo_City,
    Todo_Daily,
    Todo_Event,
    MyRoom_MyData,
    MyRoom_Partner,
    MyRoom_Album_Story,
    MyRoom_Album_Manual,
    MyRoom_Icon,
    Shop_Purchase,
    Shop_VIP,
    Shop_Coin,
    Friend_MyFriend,
    Friend_Search,
    Friend_Requesting,
    AR,
    Event,
    Event_BoostRush,
    Event_PresentCarnival,
    City_Jump,
    StoryDemo,
    LoginBonus,
  };

  struct DeepLinkTarget {
    DeepLink route = DeepLink::None;
    // Plain text: nothing is percent-decoded.
    std::map<std::string, std::string> arguments;
  };

  static constexpr std::string_view DEEP_LINK_SCHEME = "deeplink://";

  // Empty for `None`. The caller appends any arguments.
  static std::string CreateDeepLink(DeepLink route);
  // The route is `None` for anything but a deep link that the game knows.
  static DeepLinkTarget ParseDeepLink(std::string_view url);

  // Fills in "[username]" and the like. Except in a deep link the values are percent-encoded: do not escape it again.
  static std::string ConvertReservedWordUrl(std::string_view url);
  static std::string GetOSName() { return "Android"; }
};

}  // namespace jorvel
