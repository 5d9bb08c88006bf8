// Asks before every downloaded file is deleted and the game restarts.
#pragma once

#include <filesystem>

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class MenuClearCachePopup : public PopupBase {
 public:
  // It is for `confirmed` to close the popup.
  void Init(Callback<> confirmed) { mSuccessCallBack = std::move(confirmed); }

  // Empties the folder, and stops quietly at the first thing that cannot be deleted.
  static void DeleteDLFile(const std::filesystem::path& folder);

  static void Describe(ComponentFields<MenuClearCachePopup>& f);

 private:
  void OnClick_Yes() { mSuccessCallBack(); }

  Callback<> mSuccessCallBack;
};

}  // namespace jorvel
