#include "game/save/player/installation_id.h"

#include "engine/base/log.h"
#include "game/core/define/flags.h"
#include "game/save/player/player.h"
#include "platform/device/device.h"

namespace jorvel::Data::User {

void RecallInstallationId(const Player& player) {
  Device& device = Device::Current();
  if (player.Uuid.empty() || !player.OtherFlag.IsOn(Define::OtherFlag::Id::FirstLogined)) return;
  if (device.HasId(Device::Id::Installation)) return;
  Log::Warning("The device has lost the id that the save logged in with, and takes it back");
  device.RestoreId(Device::Id::Installation, player.Uuid);
}

}  // namespace jorvel::Data::User
