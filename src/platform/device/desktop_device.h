// The player's own Linux desktop: its locale, network, battery, clipboard and browser.
#pragma once

#include "platform/device/local_device.h"

namespace jorvel {

class DesktopDevice : public LocalDevice {
 public:
  DesktopDevice();

  DeviceStatus Status() const override;
  // A server on this machine is always within reach.
  Reachability Network() const override;
  std::string Clipboard() const override;
  void SetClipboard(const std::string& text) override;
  bool OpenUrl(const std::string& url) override;
  void ReleaseMemory() override;
};

}  // namespace jorvel
