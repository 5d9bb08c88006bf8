#include "game/flow/download/download_failure.h"

#include "game/ui/popups/common_popup.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {

Task<> ShowDownloadFailure() {
  co_await PopupManager::Instance().ShowAndWait<CommonPopup>(
      AddressableKeyEnum::NetworkResErrorPopup, PopupManager::CloseType::Back, [](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::Ok, LocalizeManager::GetWording("RESOURCEDL_ERROR_TITLE2"),
                        LocalizeManager::GetWording("RESOURCEDL_ERROR_MSG"));
      });
  // Should the dialog itself fail to load, the tries must still not follow each other within one frame.
  co_await NextFrame();
}

}  // namespace jorvel
