/*
 * Holds the device in use in a function's static variable, so it exists by the first call, be that
 * Current or Install.
 */
#include "platform/device/device.h"

#include <utility>

#include "platform/device/local_device.h"

namespace jorvel {
namespace {

std::shared_ptr<Device>& Installed() {
  static std::shared_ptr<Device> device = std::make_shared<LocalDevice>();
  return device;
}

}  // namespace

Device& Device::Current() { return *Installed(); }

bool Device::IsId(std::string_view text) {
  // 32 hexadecimal digits and 4 hyphens.
  constexpr size_t kUuidLength = 36;
  return text.size() == kUuidLength && text.find_first_not_of("0123456789abcdef-") == std::string_view::npos;
}

std::shared_ptr<Device> Device::Install(std::shared_ptr<Device> device) {
  // The returned pointer keeps the former device alive; a reference from Current does not.
  return std::exchange(Installed(), std::move(device));
}

}  // namespace jorvel
