// The gateway to the install-attribution service. Events are handed over and forgotten, and need no start-up.
#pragma once

#include "game/ads/video_ads_manager.h"
#include "game/core/lifetime/singleton_component.h"

namespace jorvel {

namespace ActionLog {
struct ActionLog_currency_spends;
}

class AppsFlyerManager : public SingletonComponent<AppsFlyerManager> {
 public:
  // Always sends the support id that the save holds now.
  static void SetCustomerUserID(std::string_view /*id*/ = {});
  // Empty until the service has started.
  std::string GetAppsFlyerID() const;
  // Only the first token counts.
  void DeviceTokenReceived(const std::string& token);

  // Tells this service and analytics of a new player, whose support id is in the save.
  static void ReportRegistration();

  static void SendEvent_LOGIN();
  static void SendEvent_COMPLETE_REGISTRATION();
  static void SendEvent_LEVEL_ACHIEVED(int stageType, int eventId, std::string_view stageId, int score);
  static void SendEvent_LEVEL_ACHIEVED_R(int stageNumber, int score);
  static void SendEvent_UPDATE();
  static void SendEvent_TUTORIAL_COMPLETION(int step);
  // `cost` is in the store's currency, and `chargeValue` the dollars spent in the last thirty days.
  static void SendEvent_PURCHASE(int productId, double dollars, double cost, const std::string& currencyCode,
                                 float chargeValue, const std::string& orderId);
  static void SendEvent_AD_CLICK(VideoAdsManager::Type type);
  static void SendEvent_AD_VIEW(int type);
  static void SendEvent_device();
  // With the action log's record of the same spending.
  static void SendEvent_currency_spends(const ActionLog::ActionLog_currency_spends& spend);

  bool IsInitilized = false;

 private:
  void Start() override;
  Task<> TokenSendCoroutine(std::string token);

  bool mTokenSent = false;
};

}  // namespace jorvel
