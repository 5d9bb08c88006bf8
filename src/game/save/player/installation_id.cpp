#include "game/save/player/installation_id.h"

#include "engine/base/log.h"
#include "game/core/define/flags.h"
#include "game/save/player/player.h"
#include "platform/device/device.h"

namespace jorvel::Data::User {

void RecallInstallationId(const Player& player) {
  Device& device = Device::Current();
  if (player.Uuid.empty() || !player.OtherFlag.IsOn(Define::OtherFlag::Id::FirstLogined)) return;
  if (!device.HasId(Device::Id::Installation)) {
    Log::Warning("The device has lost the id that the save logged in with, and takes it back");
  } else if (Device::IsId(player.Uuid) && device.GetId(Device::Id::Installation) != player.Uuid) {
    // As when the device's file was copied from another installation: that id would log in as another player, or as a
    // new one, and the save would be put aside.
    Log::Warning("The device holds an id other than the one that the save logged in with, and takes the save's back");
  } else {
    return;
  }
  device.RestoreId(Device::Id::Installation, player.Uuid);
}

}  // namespace jorvel::Data::User
