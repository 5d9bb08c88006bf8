// What the consent popups share: the player's answer on personalised advertising, and the pages that explain things.
#pragma once

#include <string>

namespace jorvel::Consent {

enum class Page { Terms, FirstTerms, Privacy, Ads, AdsSummary, AdNetworks };

// In Japanese for a player in Japan, whatever the game's language.
void ShowPage(Page page, std::string title = {});

bool AllowsAds();
// In memory only.
void SetAllowsAds(bool allowed);
// Tells the server the advertising id, if the player allows that.
void SendAdvertisingId();

}  // namespace jorvel::Consent
