#include "game/flow/title/server_account_notice.h"

#include "engine/base/log.h"
#include "engine/text/format.h"
#include "game/flow/title/notice_mark.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel::ServerAccountNotice {
namespace {

constexpr NoticeMark<Cause> kMark("SERVER_ACCOUNT_LOST");

}  // namespace

void Mark(Cause cause) { kMark.Mark(cause); }

bool IsMarked() { return kMark.IsMarked(); }

bool IsLostMarked() { return kMark.Marked() == Cause::Lost; }

Task<> TellIfMarked() {
  if (!IsMarked()) co_return;
  if (IsLostMarked()) {
    const std::string title = LocalizeManager::GetWording("SYSTEM_SERVER_ACCOUNT_LOST_TITLE");
    const std::string body = Format(LocalizeManager::GetWording("SYSTEM_SERVER_ACCOUNT_LOST_BODY"),
                                    ThePlayer().FriendCode, ThePlayer().SupportID);
    co_await PopupManager::Instance().ShowAndWait<CommonPopup>(
        AddressableKeyEnum::CommonPopup, PopupManager::CloseType::Close,
        [title, body](CommonPopup& popup) { popup.InitPopup(CommonPopup::ButtonType::Ok, title, body); });
    Log::Info("The player was told that the server no longer knew the account, and that the save was kept");
  } else {
    co_await CommonPopup::Tell(AddressableKeyEnum::CommonPopup, "SYSTEM_SERVER_ACCOUNT_MOVED_TITLE",
                               "SYSTEM_SERVER_ACCOUNT_MOVED_BODY");
    Log::Info("The player was told that the account went to another device with a transfer code");
  }
  kMark.Clear();
}

}  // namespace jorvel::ServerAccountNotice
