#include "game/flow/title/server_data_notice.h"

#include "engine/base/log.h"
#include "game/flow/title/notice_mark.h"
#include "game/save/user_data_manager.h"
#include "game/ui/popups/common_popup.h"

namespace jorvel::ServerDataNotice {
namespace {

constexpr NoticeMark<Cause> kMark("SERVER_DATA_LOST");

}  // namespace

void Mark(Cause cause) { kMark.Mark(cause); }

bool IsMarked() { return kMark.IsMarked(); }

bool IsCarriedOver() {
  const Cause cause = kMark.Marked();
  return cause == Cause::CarriedOver || cause == Cause::CarriedOverWithoutBackup;
}

namespace {

// The title and the body that tell of it.
std::pair<const char*, const char*> Wording(Cause cause) {
  // A damaged save has only the server's backup to come back from; when the server made anew holds none, the title
  // goes on to start a new player.
  const bool saveLost = UserDataManager::Instance().IsCrush();
  switch (cause) {
    case Cause::AccountMissing:
      return {"SYSTEM_SERVER_DATA_LOST_TITLE",
              saveLost ? "SYSTEM_SERVER_ACCOUNT_MISSING_BODY_SAVE_LOST" : "SYSTEM_SERVER_ACCOUNT_MISSING_BODY"};
    case Cause::CarriedOver: return {"SYSTEM_SERVER_DATA_CARRIED_TITLE", "SYSTEM_SERVER_DATA_CARRIED_BODY"};
    case Cause::CarriedOverWithoutBackup:
      return {"SYSTEM_SERVER_DATA_CARRIED_TITLE",
              saveLost ? "SYSTEM_SERVER_DATA_CARRIED_BODY_SAVE_LOST" : "SYSTEM_SERVER_DATA_CARRIED_BODY"};
    case Cause::Damaged: break;
  }
  return {"SYSTEM_SERVER_DATA_LOST_TITLE",
          saveLost ? "SYSTEM_SERVER_DATA_LOST_BODY_SAVE_LOST" : "SYSTEM_SERVER_DATA_LOST_BODY"};
}

}  // namespace

Task<> TellIfMarked() {
  if (!IsMarked()) co_return;
  const auto [title, body] = Wording(kMark.Marked());
  co_await CommonPopup::Tell(AddressableKeyEnum::CommonPopup, title, body);
  Log::Info("The player was told that the built-in server's data was made anew");
  kMark.Clear();
}

}  // namespace jorvel::ServerDataNotice
