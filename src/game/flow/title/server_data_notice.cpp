#include "game/flow/title/server_data_notice.h"

#include "engine/base/log.h"
#include "engine/scene/preferences.h"
#include "game/save/user_data_manager.h"
#include "game/ui/popups/common_popup.h"

namespace jorvel::ServerDataNotice {
namespace {

constexpr std::string_view kMarkKey = "SERVER_DATA_LOST";

}  // namespace

void Mark(Cause cause) {
  if (IsMarked()) return;
  Preferences::SetInt(kMarkKey, static_cast<int>(cause));
  Preferences::Flush();
}

bool IsMarked() { return Preferences::GetInt(kMarkKey) > 0; }

Task<> TellIfMarked() {
  if (!IsMarked()) co_return;
  const bool damaged = Preferences::GetInt(kMarkKey) != static_cast<int>(Cause::AccountMissing);
  // A damaged save has only the server's backup to come back from, and the server made anew holds none: the title goes
  // on to start a new player.
  const bool saveLost = UserDataManager::Instance().IsCrush();
  const char* body =
      damaged ? (saveLost ? "SYSTEM_SERVER_DATA_LOST_BODY_SAVE_LOST" : "SYSTEM_SERVER_DATA_LOST_BODY")
              : (saveLost ? "SYSTEM_SERVER_ACCOUNT_MISSING_BODY_SAVE_LOST" : "SYSTEM_SERVER_ACCOUNT_MISSING_BODY");
  co_await CommonPopup::Tell(AddressableKeyEnum::CommonPopup, "SYSTEM_SERVER_DATA_LOST_TITLE", body);
  Log::Info("The player was told that the built-in server's data was made anew");
  Preferences::DeleteKey(kMarkKey);
  Preferences::Flush();
}

}  // namespace jorvel::ServerDataNotice
