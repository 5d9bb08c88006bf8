#include "game/flow/save_failure_notice.h"

#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "game/flow/disk_refusal.h"
#include "game/flow/game_state_manager.h"
#include "game/save/files/save_writer.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

// Long enough for the writer's next try to have ended.
constexpr double kPatienceSeconds = SaveWriter::kRetrySeconds + 1;

// The player is told what the disk said, as far as the player can do something about it: the save's folder stands
// on the disk that is full, or on one that may not be written, or a file has taken its place.
std::string BodyFor(std::error_code failure, const std::filesystem::path& refusedFile) {
  const std::string folder = refusedFile.parent_path().string();
  switch (RefusalOf(failure)) {
    case DiskRefusal::NoRoom: return LocalizeManager::GetWording("SYSTEM_SAVE_FAILING_BODY");
    case DiskRefusal::Locked: return Format(LocalizeManager::GetWording("SYSTEM_SAVE_FAILING_BODY_LOCKED"), folder);
    case DiskRefusal::NotFolder:
      return Format(LocalizeManager::GetWording("SYSTEM_SAVE_FAILING_BODY_NOT_FOLDER"), folder);
    case DiskRefusal::Other: break;
  }
  return Format(LocalizeManager::GetWording("SYSTEM_SAVE_FAILING_BODY_OTHER"), folder);
}

bool CanInterrupt() {
  return !GameStateManager::Instance().IsBusy() && LocalizeManager::IsLoaded() && PopupManager::HasInstance() &&
         !PopupManager::Instance().IsBusy();
}

}  // namespace

REGISTER_COMPONENT(SaveFailureNotice);

void SaveFailureNotice::Start() {
  const auto watch = [this] {
    if (!mTelling.IsRunning()) mTelling = StartRoutine(TellIfItLasts());
  };
  SaveWriter::Get().failed.Add(this, [watch](std::error_code) { watch(); });
  // A spell may have begun before a soft reboot.
  if (SaveWriter::Get().IsFailing()) watch();
}

Task<> SaveFailureNotice::TellIfItLasts() {
  co_await WaitRealSeconds(kPatienceSeconds);
  co_await WaitUntil(CanInterrupt);
  if (!SaveWriter::Get().IsFailing()) co_return;
  co_await PopupManager::Instance().ShowAndWait<CommonPopup>(
      AddressableKeyEnum::CommonPopup, PopupManager::CloseType::Back, [](CommonPopup& popup) {
        popup.UpdateMode = PopupManager::UpdateMode::RealTime;
        popup.InitPopup(CommonPopup::ButtonType::Ok, LocalizeManager::GetWording("SYSTEM_SAVE_FAILING_TITLE"),
                        BodyFor(SaveWriter::Get().failure(), SaveWriter::Get().refusedFile()));
      });
}

}  // namespace jorvel
