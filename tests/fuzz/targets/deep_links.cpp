// The addresses that notices, banners and mails lead to: a deep link into a screen of the game, or a web page that the
// browser opens, with the player's details escaped into it.
#include "game/events/notices/deep_links.h"
#include "engine/http/http.h"
#include "platform/device/local_device.h"

#include "fuzz/fuzz_target.h"

FUZZ_TARGET(deep_links) {
  using namespace jorvel;
  const std::string_view url = AsText(bytes);
  const DeepLinks::DeepLinkTarget target = DeepLinks::ParseDeepLink(url);
  if (target.route != DeepLinks::DeepLink::None) {
    // The route that was read names itself again.
    fuzz::Check(url.starts_with(DeepLinks::CreateDeepLink(target.route)), "a route names itself");
  } else {
    fuzz::Check(target.arguments.empty(), "what leads nowhere has no arguments");
  }

  // What is not a deep link goes to the browser, which sees only http and https.
  LocalDevice device;
  const bool opened = device.OpenUrl(std::string(url));
  fuzz::Check(!opened || url.starts_with("http://") || url.starts_with("https://"), "only web pages are opened");

  // A player's name or country, escaped into an address, can add nothing to its syntax.
  for (const char c : Http::EscapeUriData(url)) {
    fuzz::Check(
        std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~%").find(c) != std::string_view::npos,
        "an escaped value is plain");
  }
}
