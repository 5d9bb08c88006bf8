#include "game/social/sharing/share_util.h"

#include "engine/render/texture.h"
#include "engine/text/format.h"
#include "game/core/define/jorvel_settings.h"
#include "game/native/qtx_binary_streams.h"
#include "game/native/qtx_native.h"
#include "game/ui/wording/localize_manager.h"
#include "platform/settings.h"

namespace jorvel::ShareUtil {

std::string ShareText(std::string_view wordingKey) {
  return Format(LocalizeManager::GetWording(wordingKey), Define::Jorvel::SNS_SHARE_URL(LocalizeManager::Language()));
}

bool Post(const std::string& text, const Texture* picture, const std::string& tempFile) {
  std::string imagePath;
  std::string authority;
  if (picture) {
    QTXTempFileBinaryWriter writer(tempFile);
    writer.WriteAll(picture->ReadPixels().EncodePng());
    writer.Close();
    imagePath = QTXNative::getTempPath() + '/' + tempFile;
    authority = Settings::Current().services.packageName + ".fileprovider";
  }
  QTXNative::invokeAndroidShareMessage("", "Title", text, imagePath, authority);
  return true;
}

}  // namespace jorvel::ShareUtil
