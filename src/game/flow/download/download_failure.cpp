#include "game/flow/download/download_failure.h"

#include "game/ui/popups/common_popup.h"

namespace jorvel {

Task<> ShowDownloadFailure() {
  co_await CommonPopup::Tell(AddressableKeyEnum::NetworkResErrorPopup, "RESOURCEDL_ERROR_TITLE2",
                             "RESOURCEDL_ERROR_MSG");
  // Should the dialog itself fail to load, the tries must still not follow each other within one frame.
  co_await NextFrame();
}

}  // namespace jorvel
