/*
 * Gives the window its icon and puts a failed start into a message box. An unusable icon costs a
 * warning and leaves the window as it is; a failure is worded by StartFailureText before SDL shows
 * it.
 */
#include "app/desktop.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/window.h"
#include "game/save/files/data_folder_lock.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

constexpr size_t kLargestIcon = 4 << 20;
constexpr const char* kBoxTitle = "Jorvel";

constexpr const char* kInUse =
    "Jorvel is already running with this data folder:\n{}\n\nUse that window, or close it first.";

}  // namespace

std::optional<Bitmap> LoadWindowIcon(const std::filesystem::path& contentFolder) {
  const std::filesystem::path file = contentFolder / "desktop" / "jorvel.png";
  const std::optional<Bytes> bytes = ReadFile(file, kLargestIcon);
  std::optional<Bitmap> picture = bytes ? Bitmap::Decode(*bytes) : std::nullopt;
  // A file that was not read, a failed decode and a picture in another pixel format all end in
  // this one warning.
  if (!picture || picture->format() != PixelFormat::Rgba) {
    Log::Warning("The window has no icon: {} cannot be read", file.string());
    return std::nullopt;
  }
  return picture;
}

void ShowWindowIcon(Window& window) {
  if (const std::optional<Bitmap> icon = LoadWindowIcon(Settings::Current().ContentFolder())) window.SetIcon(*icon);
}

std::string StartFailureText(const std::exception& error) {
  // The pointer cast gives null for other errors, whose own what() is then the text.
  const auto* inUse = dynamic_cast<const DataFolderInUse*>(&error);
  return inUse ? fmt::format(kInUse, inUse->folder().string()) : error.what();
}

// SDL returns 0 on success, hence the comparison.
bool ShowStartFailure(const std::exception& error) {
  // Without a display SDL says so at once, and the terminal's line is all there is.
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kBoxTitle, StartFailureText(error).c_str(), nullptr) == 0;
}

}  // namespace jorvel
