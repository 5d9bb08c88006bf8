/*
 * Builds the text to share from the localized wording and the game's link, hands it to the native
 * bridge with an optional picture, and shows a popup with the outcome. Post reads the picture
 * back, writes it as a PNG to a temporary file and passes on its path. Every outcome that returns
 * from Post ends in Tell, which opens the popup.
 */
#include "game/social/sharing/share_util.h"

#include <vector>

#include "engine/render/graphics_error.h"
#include "engine/render/texture.h"
#include "game/core/define/jorvel_settings.h"
#include "game/native/qtx_binary_streams.h"
#include "game/native/qtx_native.h"
#include "game/save/the_save.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"
#include "platform/device/device.h"
#include "platform/settings.h"

namespace jorvel::ShareUtil {
namespace {

std::string ShareLink() { return Define::Jorvel::SNS_SHARE_URL(LocalizeManager::Language()); }

// What the desktop did in place of a phone's share sheet: the text is on the clipboard, the picture in the album.
std::string WhatBecameOf(const std::string& text, bool withPicture, bool handed) {
  // A failed hand-over has its own wording for each case: not kept with a picture, not copied
  // without one.
  if (!handed) return LocalizeManager::GetWording(withPicture ? "COMMON_SHARE_NOT_KEPT" : "COMMON_SHARE_NOT_COPIED");
  std::string told = withPicture ? Format(LocalizeManager::GetWording("COMMON_SHARE_KEPT"),
                                          Device::Current().AlbumPath().string(), text)
                                 : Format(LocalizeManager::GetWording("COMMON_SHARE_COPIED"), text);
  if (ShareLink().empty()) told += "\n\n" + LocalizeManager::GetWording("COMMON_SHARE_NO_LINK");
  return told;
}

void Tell(std::string message) {
  PopupManager::Instance().Show<CommonPopup>(AddressableKeyEnum::CommonPopup, PopupManager::CloseType::Back,
                                             [message = std::move(message)](CommonPopup& popup) {
                                               popup.InitPopup(CommonPopup::ButtonType::Ok, "", message);
                                             });
}

}  // namespace

std::string ShareText(std::string_view wordingKey, std::initializer_list<FormatArg> more) {
  // The link goes first even when it is empty, so the numbers of the others hold: the first of
  // `more` is {1}.
  std::vector<FormatArg> args{FormatArg(ShareLink())};
  args.insert(args.end(), more);
  // Without a link, the wording can end in blanks or line breaks; "Play with me \n" becomes "Play
  // with me".
  std::string text = FormatList(LocalizeManager::GetWording(wordingKey), args);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  return text;
}

std::string Invitation() {
  const std::string& friendId = ThePlayer().FriendCode;
  // The friend ID fills {1} of its wording, after the link in {0}. An empty code takes the wording
  // without an ID.
  return friendId.empty() ? ShareText("COMMON_SHARE_03") : ShareText("COMMON_SHARE_03_WITH_ID", {friendId});
}

bool Post(const std::string& text, const Texture* picture, const std::string& tempFile) {
  std::string imagePath;
  std::string authority;
  if (picture) {
    Bitmap pixels;
    // Read before any file is written or anything is handed over, so a failure here leaves nothing
    // half shared.
    try {
      pixels = picture->ReadPixels();
    } catch (const GraphicsError& failure) {
      Log::Warning("The picture to share could not be read back: {}", failure.what());
      TellPictureNotDrawn();
      return false;
    }
    QTXTempFileBinaryWriter writer(tempFile);
    writer.WriteAll(pixels.EncodePng());
    // Closed before the path is handed on, so that the receiver finds the whole file.
    writer.Close();
    imagePath = QTXNative::getTempPath() + '/' + tempFile;
    authority = Settings::Current().services.packageName + ".fileprovider";
  }
  // Without a picture, the path and the authority stay empty.
  const bool handed = QTXNative::invokeAndroidShareMessage("", "Title", text, imagePath, authority);
  Tell(WhatBecameOf(text, picture != nullptr, handed));
  return true;
}

void TellPictureNotDrawn() { Tell(LocalizeManager::GetWording("COMMON_SHARE_NOT_DRAWN")); }

}  // namespace jorvel::ShareUtil
