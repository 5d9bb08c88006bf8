// Asks before every downloaded file is deleted and the game restarts.
#pragma once

#include <filesystem>
#include <vector>

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class MenuClearCachePopup : public PopupBase {
 public:
  // It is for `confirmed` to close the popup.
  void Init(Callback<> confirmed) { mSuccessCallBack = std::move(confirmed); }

  // Empties the folder as far as it can: what cannot be deleted stays, is named in the log, and is given back; the
  // rest goes all the same. A missing folder is nothing to do.
  static std::vector<std::filesystem::path> DeleteDLFile(const std::filesystem::path& folder);

  static void Describe(ComponentFields<MenuClearCachePopup>& f);

 private:
  void OnClick_Yes() { mSuccessCallBack(); }

  Callback<> mSuccessCallBack;
};

}  // namespace jorvel
