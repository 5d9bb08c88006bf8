#include "game/flow/title/server_data_notice.h"

#include "engine/base/log.h"
#include "engine/scene/preferences.h"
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
  co_await CommonPopup::Tell(AddressableKeyEnum::CommonPopup, "SYSTEM_SERVER_DATA_LOST_TITLE",
                             damaged ? "SYSTEM_SERVER_DATA_LOST_BODY" : "SYSTEM_SERVER_ACCOUNT_MISSING_BODY");
  Log::Info("The player was told that the built-in server's data was made anew");
  Preferences::DeleteKey(kMarkKey);
  Preferences::Flush();
}

}  // namespace jorvel::ServerDataNotice
