#include "game/flow/title/server_account_notice.h"

#include "engine/base/log.h"
#include "engine/scene/preferences.h"
#include "engine/text/format.h"
#include "game/flow/title/notice_mark.h"
#include "game/net/login_steps.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel::ServerAccountNotice {
namespace {

constexpr NoticeMark<Cause> kMark("SERVER_ACCOUNT_LOST");
// The support ID of the new account that a `Lost` mark tells of.
constexpr std::string_view kNewAccountKey = "SERVER_ACCOUNT_LOST_FOR";

struct Notice {
  Cause cause;
  std::string_view title;
  // Of the friend ID and the support ID, which a body that names them takes in that order.
  std::string_view body;
  std::string_view told;
};

constexpr std::array kNotices{
    Notice{Cause::Lost, "SYSTEM_SERVER_ACCOUNT_LOST_TITLE", "SYSTEM_SERVER_ACCOUNT_LOST_BODY",
           "The player was told that the server no longer knew the account, and that the save was kept"},
    Notice{Cause::TransferredAway, "SYSTEM_SERVER_ACCOUNT_MOVED_TITLE", "SYSTEM_SERVER_ACCOUNT_MOVED_BODY",
           "The player was told that the account went to another device with a transfer code"},
    Notice{Cause::Restored, "SYSTEM_SERVER_ACCOUNT_BACK_TITLE", "SYSTEM_SERVER_ACCOUNT_BACK_BODY",
           "The player was told that the server gave back the account that the player had before"},
    Notice{Cause::KeptApart, "SYSTEM_SERVER_ACCOUNT_APART_TITLE", "SYSTEM_SERVER_ACCOUNT_APART_BODY",
           "The player was told that the installation's account was another player's, and the save went to a new one"},
    Notice{Cause::FurtherElsewhere, "SYSTEM_SERVER_ACCOUNT_FURTHER_TITLE", "SYSTEM_SERVER_ACCOUNT_FURTHER_BODY",
           "The player was told that the server's game, further on than the save, came in its place"},
};

}  // namespace

void Mark(Cause cause, std::string_view newSupportId) {
  // The account that the server had lost is back before the player heard of the new one: only that is told.
  if (cause == Cause::Restored && kMark.Marked() == Cause::Lost) kMark.Clear();
  if (!IsMarked()) Preferences::SetString(kNewAccountKey, cause == Cause::Lost ? newSupportId : "");
  kMark.Mark(cause);
}

bool IsMarked() { return kMark.IsMarked(); }

bool OwesTheServer() {
  const Cause cause = kMark.Marked();
  return IsMarked() && (cause == Cause::Lost || cause == Cause::Restored || cause == Cause::KeptApart);
}

Task<> TellIfMarked() {
  // A cut may have come between the mark and the save of the ids that it names, or before the login that gives them.
  if (!IsMarked() || !Jorvel_App_API::TheSaveHoldsTheServersIds()) co_return;
  const auto notice = std::ranges::find(kNotices, kMark.Marked(), &Notice::cause);
  const std::string newAccount = Preferences::GetString(kNewAccountKey);
  if (kMark.Marked() == Cause::Lost && !newAccount.empty() && newAccount != ThePlayer().SupportID) {
    Log::Info("The save never took the new account's ids, and the player is told nothing of it");
  } else if (notice != kNotices.end()) {
    const std::string title = LocalizeManager::GetWording(notice->title);
    const std::string body =
        Format(LocalizeManager::GetWording(notice->body), ThePlayer().FriendCode, ThePlayer().SupportID);
    co_await PopupManager::Instance().ShowAndWait<CommonPopup>(
        AddressableKeyEnum::CommonPopup, PopupManager::CloseType::Close,
        [title, body](CommonPopup& popup) { popup.InitPopup(CommonPopup::ButtonType::Ok, title, body); });
    Log::Info("{}", notice->told);
  }
  Preferences::DeleteKey(kNewAccountKey);
  kMark.Clear();
}

}  // namespace jorvel::ServerAccountNotice
