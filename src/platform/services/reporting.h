// The services that the game reports to. Their stand-ins send nothing: each writes a line for every call into its own
// file in Logs/ of the data folder.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/service.h"

namespace jorvel {

class Analytics : public Service<Analytics> {
 public:
  static constexpr std::string_view kEventLogin = "login";

  static std::unique_ptr<Analytics> MakeDefault();

  virtual void SetUserId(std::string_view id) = 0;
  virtual void LogEvent(std::string_view name) = 0;
};

// Tells where installs came from. Game code goes through AppsFlyerManager.
class Attribution : public Service<Attribution> {
 public:
  using Values = std::vector<std::pair<std::string, std::string>>;

  static std::unique_ptr<Attribution> MakeDefault();

  virtual void Start(std::string_view developerKey, std::string_view appId) = 0;
  virtual std::string DeviceId() = 0;
  virtual void SetCustomerUserId(std::string_view id) = 0;
  // The service notices an uninstall when the push token stops working.
  virtual void RegisterUninstallToken(std::string_view token) = 0;
  virtual void Send(std::string_view event, const Values& values) = 0;
};

}  // namespace jorvel
