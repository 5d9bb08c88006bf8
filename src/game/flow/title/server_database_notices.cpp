/*
 * Keeps two independent marks about the built-in server's database and turns each into a popup
 * when the title asks. The mark for unusable data lives in function statics, split into a notice
 * that `TellMarked` uses up and a flag that outlasts the telling; the mark for a newer version's
 * data is a stored preference. `TellMarked` goes through both in one call, the unusable one first,
 * and the wording of each depends on whether the save is damaged.
 */
#include "game/flow/title/server_database_notices.h"

#include "engine/base/log.h"
#include "engine/scene/preferences.h"
#include "engine/text/format.h"
#include "game/flow/disk_refusal.h"
#include "game/save/user_data_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel::ServerDatabaseNotices {
namespace {

constexpr std::string_view kNewerKey = "SERVER_DATA_NEWER";

struct Unusable {
  std::filesystem::path place;
  std::error_code reason;
};

// Holds a value only between `MarkUnusable` and the telling or `ClearUnusable`, so it answers
// whether there is still something to tell, not whether the server works.
std::optional<Unusable>& MarkedUnusable() {
  static std::optional<Unusable> marked;
  return marked;
}

// Stays true after the player has been told; in this file only `ClearUnusable` sets it back. That
// is why `IsUnusable` can be true while `AnyMarked` is false.
bool& UnusableThisRun() {
  static bool unusable = false;
  return unusable;
}

std::string_view BodyKey(std::error_code reason) {
  // Another program's lock, which is no refusal of the disk's.
  if (reason == std::errc::device_or_resource_busy) return "SYSTEM_SERVER_DATA_UNUSABLE_BODY_HELD";
  // `Other` leaves the switch for the general body below, and each of the other three returns its
  // own.
  switch (RefusalOf(reason)) {
    case DiskRefusal::NoRoom: return "SYSTEM_SERVER_DATA_UNUSABLE_BODY";
    case DiskRefusal::Locked: return "SYSTEM_SERVER_DATA_UNUSABLE_BODY_LOCKED";
    case DiskRefusal::NotFolder: return "SYSTEM_SERVER_DATA_UNUSABLE_BODY_NOT_FOLDER";
    case DiskRefusal::Other: break;
  }
  return "SYSTEM_SERVER_DATA_UNUSABLE_BODY_OTHER";
}

// Takes its argument by value, so that the coroutine's frame owns the path and the reason while
// the popup is awaited.
Task<> TellUnusable(Unusable unusable) {
  const std::string title = LocalizeManager::GetWording("SYSTEM_SERVER_DATA_UNUSABLE_TITLE");
  // A damaged save has only the backup to come back from, and the backup is in the data that cannot be used: there is
  // no playing offline meanwhile.
  const std::string meanwhile =
      LocalizeManager::GetWording(UserDataManager::Instance().IsCrush() ? "SYSTEM_SERVER_DATA_UNUSABLE_SAVE_WAITS"
                                                                        : "SYSTEM_SERVER_DATA_UNUSABLE_OFFLINE");
  // The arguments go in this order for each body that `BodyKey` can return: first the place, then
  // the sentence on what happens meanwhile.
  const std::string body =
      Format(LocalizeManager::GetWording(BodyKey(unusable.reason)), unusable.place.string(), meanwhile);
  co_await PopupManager::Instance().ShowAndWait<CommonPopup>(
      AddressableKeyEnum::CommonPopup, PopupManager::CloseType::Close,
      [title, body](CommonPopup& popup) { popup.InitPopup(CommonPopup::ButtonType::Ok, title, body); });
  if (unusable.reason == std::errc::device_or_resource_busy) {
    Log::Info("The player was told that another program holds the built-in server's data");
  } else {
    Log::Info("The player was told that nothing can be written where the built-in server's data lies");
  }
}

}  // namespace

void MarkUnusable(std::filesystem::path place, std::error_code reason) {
  // A later call replaces a place and reason not yet told, unlike a `NoticeMark`, which keeps its
  // first cause.
  MarkedUnusable() = Unusable{std::move(place), reason};
  UnusableThisRun() = true;
}

void ClearUnusable() {
  // Drops a notice that was never shown as well, so the title stays silent about a trouble that
  // has passed.
  MarkedUnusable().reset();
  UnusableThisRun() = false;
}

bool IsUnusable() { return UnusableThisRun(); }

void MarkNewer() {
  Preferences::SetInt(kNewerKey, 1);
  Preferences::Flush();
}

bool AnyMarked() { return MarkedUnusable() || IsNewerMarked(); }

bool IsNewerMarked() { return Preferences::GetInt(kNewerKey) > 0; }

Task<> TellMarked() {
  // The mark is emptied before the popup opens, so a `MarkUnusable` that comes while it is up is
  // kept for the next call instead of being wiped at the end of this one.
  if (const std::optional<Unusable> unusable = std::exchange(MarkedUnusable(), std::nullopt)) {
    co_await TellUnusable(*unusable);
  }
  if (IsNewerMarked()) {
    // The backup of a damaged save is in the newer version's data, which this one does not read.
    co_await CommonPopup::Tell(AddressableKeyEnum::CommonPopup, "SYSTEM_SERVER_DATA_NEWER_TITLE",
                               UserDataManager::Instance().IsCrush() ? "SYSTEM_SERVER_DATA_NEWER_BODY_SAVE_LOST"
                                                                     : "SYSTEM_SERVER_DATA_NEWER_BODY");
    Log::Info("The player was told that the built-in server keeps a newer version's data apart");
    // Deleted only after the popup has closed: a game ended while it is up finds the preference
    // still there at the next launch.
    Preferences::DeleteKey(kNewerKey);
    Preferences::Flush();
  }
}

}  // namespace jorvel::ServerDatabaseNotices
