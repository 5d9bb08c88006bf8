#include "game/flow/menus/menu_clear_cache_popup.h"

#include <fmt/ranges.h>

#include "engine/prefab/fields.h"

namespace jorvel {

REGISTER_COMPONENT(MenuClearCachePopup);

void MenuClearCachePopup::Describe(ComponentFields<MenuClearCachePopup>& f) {
  f.Base<PopupBase>();
  f.Handler("OnClick_Yes", &MenuClearCachePopup::OnClick_Yes);
}

namespace {

namespace fs = std::filesystem;

// Deletes what the folder holds, going on past whatever refuses, and adds that to `stayed`: a folder only when it
// cannot be listed, or holds nothing that stayed and still cannot go.
void EmptyFolder(const fs::path& folder, std::vector<fs::path>& stayed) {
  std::error_code error;
  std::vector<fs::path> entries;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    entries.push_back(entry->path());
  }
  if (error) stayed.push_back(folder);
  for (const fs::path& entry : entries) {
    const size_t stayedBefore = stayed.size();
    if (fs::is_directory(fs::symlink_status(entry, error))) EmptyFolder(entry, stayed);
    if (!fs::remove(entry, error) && error && stayed.size() == stayedBefore) stayed.push_back(entry);
  }
}

}  // namespace

std::vector<fs::path> MenuClearCachePopup::DeleteDLFile(const fs::path& folder) {
  std::vector<fs::path> stayed;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return stayed;
  EmptyFolder(folder, stayed);
  if (!stayed.empty()) {
    std::vector<std::string> names;
    for (const fs::path& path : stayed) names.push_back(path.lexically_relative(folder).string());
    Log::Warning("The cache clear could not delete {} of the downloaded files: {}", stayed.size(),
                 fmt::join(names, ", "));
  }
  return stayed;
}

}  // namespace jorvel
