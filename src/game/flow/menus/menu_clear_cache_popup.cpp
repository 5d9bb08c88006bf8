#include "game/flow/menus/menu_clear_cache_popup.h"

#include "engine/prefab/fields.h"

namespace jorvel {

REGISTER_COMPONENT(MenuClearCachePopup);

void MenuClearCachePopup::Describe(ComponentFields<MenuClearCachePopup>& f) {
  f.Base<PopupBase>();
  f.Handler("OnClick_Yes", &MenuClearCachePopup::OnClick_Yes);
}

void MenuClearCachePopup::DeleteDLFile(const std::filesystem::path& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;) {
    std::filesystem::remove_all(entry->path(), error);
    if (!error) entry.increment(error);
  }
}

}  // namespace jorvel
