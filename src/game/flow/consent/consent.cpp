/*
 * Keeps the answer on personalised advertising as one flag of the player, and opens the explaining
 * pages in a web view, in the version for the player's country. Setting the flag neither saves nor
 * sends anything; callers do that in steps of their own.
 */
#include "game/flow/consent/consent.h"

#include "game/core/define/flags.h"
#include "game/core/define/jorvel_settings.h"
#include "game/flow/game_main.h"
#include "game/flow/web/web_view.h"
#include "game/net/api_request.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"

namespace jorvel::Consent {
namespace {

using namespace Define::Jorvel;

constexpr auto kAdsFlag = Define::OtherFlag::Id::GDPR_Advertisement;

// In the order of `Page`: for Japan, and for elsewhere.
constexpr std::pair<WebPage, WebPage> kPages[] = {{TERM_OF_SERVICE_JP, TERM_OF_SERVICE_EN},
                                                  {FIRST_TERM_OF_SERVICE_JP, FIRST_TERM_OF_SERVICE_EN},
                                                  {PRIVACYPOLICY_JP, PRIVACYPOLICY_EN},
                                                  {GDPR_INFO_2_JP, GDPR_INFO_2_EN},
                                                  {GDPR_INFO_JP, GDPR_INFO_EN},
                                                  {GDPR_AD_JP, GDPR_AD_EN}};

}  // namespace

void ShowPage(Page page, std::string title) {
  // The entries are callable, and only the one for the player's country is called. Page::Privacy
  // is 2 and takes the third pair, so a new page needs its pair at the matching place.
  const auto& [forJapan, elsewhere] = kPages[static_cast<int>(page)];
  WebViewDialog::Show(ThePlayer().CountryIsJapanese() ? forJapan() : elsewhere(), std::move(title));
}

bool AllowsAds() { return ThePlayer().OtherFlag.IsOn(kAdsFlag); }

void SetAllowsAds(bool allowed) { ThePlayer().OtherFlag.Set(kAdsFlag, allowed); }

void SendAdvertisingId() {
  // The flag is read at the time of the call, so a new consent has to be set beforehand.
  if (!AllowsAds()) return;
  ApiRequest::PutMeIdfa({GameMain::Statics().AdInfo.Id}, {}, {}, /*mute=*/true, /*showConnect=*/false);
}

}  // namespace jorvel::Consent
