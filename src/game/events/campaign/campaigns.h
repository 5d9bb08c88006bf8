// The one-time announcements that the server has scheduled, and which of them is due. `CampaignPopup` derives from it.
#pragma once

#include "game/events/campaign/campaign_manifest.h"

namespace jorvel {

class Campaigns {
 public:
  using ActionType = CampaignActionType;

  // The schedule dispatch empties the list, and adds every campaign whatever its period.
  static void UpdateServerSettingStart();
  static void UpdateServerSetting(CampaignManifest campaign);

  // The first that has not been shown, is in its period and whose conditions hold; null when there is none.
  static std::shared_ptr<CampaignManifest> CheckCampaign();
  // Appends the player's support id and language.
  static std::string SetUrlParameters(std::string_view url);
};

}  // namespace jorvel
