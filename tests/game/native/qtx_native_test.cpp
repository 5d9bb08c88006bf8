/*
 * Exercises the native calls for ids, paths, language, notifications, sharing and opening
 * addresses against a simulated device, whose recorded state the tests read back. Installing a new
 * device object stands for a new run of the game: settings and files stay, while the old object's
 * memory is gone.
 */
#include "game/native/qtx_native.h"

#include <gmock/gmock.h>

#include <fstream>

#include "game/native/qtx_binary_streams.h"
#include "game/native/qtx_md5.h"
#include "platform/device/desktop_device.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

using namespace QTXNative;
using testing::ElementsAre;

// The new device starts without the old one's memory, so an id that outlives this call must have
// been stored on disk.
void Restart() { Device::Install(std::make_shared<LocalDevice>()); }

TEST(QTXNative, TheInstallationIdLastsUntilItIsDeletedOrDamaged) {
  const std::string first = getInstallationUUID();
  const std::string deviceId = getDeviceID();
  EXPECT_THAT(first, testing::MatchesRegex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}"));
  Restart();
  EXPECT_EQ(getInstallationUUID(), first);
  deleteInstallationUUID();
  EXPECT_NE(getInstallationUUID(), first);
  // The device id does not depend on the installation id, so deleting that one leaves it
  // unchanged.
  EXPECT_EQ(getDeviceID(), deviceId);

  // Too short to be an id. The restart makes the game read the file again, and it must come up
  // with a full id instead of handing out the damaged text.
  std::ofstream(getDataPath() + "/Device/Installation") << "cut sh";
  Restart();
  EXPECT_EQ(getInstallationUUID().size(), first.size());
}

TEST(QTXNative, TheDeviceIdSkipsAMissingImei) {
  LocalDevice::Current().info.imei = "490154203237518";
  EXPECT_EQ(getDeviceID(), QTXMD5("490154203237518").ToString());
  // An empty IMEI must not be hashed, as all devices without one would then share an id; the
  // Android id takes its place.
  LocalDevice::Current().info.imei = "";
  EXPECT_EQ(getDeviceID(), QTXMD5(getAndroidID()).ToString());
}

TEST(QTXNative, PathsAreTheSameWithAndWithoutAClosingSlash) {
  const std::string folder = Settings::Current().dataDir / "new";
  for (const std::string& dataDir : {folder, folder + "/"}) {
    Settings::Current().dataDir = dataDir;
    // The data path drops a closing slash and the download path adds one, so code that joins onto
    // either must allow for the difference.
    EXPECT_EQ(getDataPath(), folder);
    EXPECT_EQ(getResourceDLPath("Bundles"), folder + "/Bundles/");
    EXPECT_TRUE(std::filesystem::is_directory(getTempPath()));
  }
}

TEST(QTXNative, TheLanguageComesFromTheLocaleUnlessOneIsSet) {
  // The environment is set before the device is made, so the device sees it whenever it reads the
  // locale.
  setenv("LANG", "ja_JP.UTF-8", 1);
  Device::Install(std::make_shared<DesktopDevice>());
  EXPECT_EQ(getLanguageCode() + getCountryCode(), "jaJP");
  Settings::Current().language = "en";
  // Setting the language changes the country too: the result is enUS, not enJP.
  EXPECT_EQ(getLanguageCode() + getCountryCode(), "enUS");

  // The C locale names no language, and LANGUAGE is cleared so that it cannot supply one; English
  // is the fallback.
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LANGUAGE");
  Settings::Current().language = "";
  Device::Install(std::make_shared<DesktopDevice>());
  EXPECT_EQ(getLanguageCode() + getCountryCode(), "enUS");
}

TEST(QTXNative, ANotificationReplacesOneOfTheSameId) {
  // A call without an id uses the default one, 0, so "second" replaces "first". Id 1 is separate
  // and is cancelled, which leaves one notification.
  scheduleLocalNotification("first", "Jorvel", 60);
  scheduleLocalNotification(1, "cancelled", "Jorvel", 60);
  scheduleLocalNotification(LOCAL_NOTIFICATION_DEFAULT, "second", "Jorvel", 90);
  cancelLocalNotification(1);
  EXPECT_THAT(LocalDevice::Current().notifications, ElementsAre(testing::FieldsAre(0, "Jorvel", "second", 90)));
}

TEST(QTXNative, SharingKeepsEachPictureAndCopiesTheText) {
  // Both rounds write the same share.png, so the share must keep its own copy, or the first would
  // read back as "two".
  for (const char* picture : {"one", "two"}) {
    QTXTempFileBinaryWriter("share.png").WriteAll(AsBytes(picture));
    EXPECT_TRUE(invokeAndroidShareMessage("", "Title", "Look!", getTempPath() + "/share.png", ""));
  }
  // A share that fails for its missing picture leaves the clipboard text and the list of shares as
  // they were.
  EXPECT_FALSE(invokeAndroidShareMessage("", "Title", "Lost", getTempPath() + "/missing.png", ""));
  EXPECT_EQ(getClipboardText(), "Look!");
  ASSERT_EQ(LocalDevice::Current().shares.size(), 2u);
  EXPECT_EQ(QTXFileBinaryReader(LocalDevice::Current().shares[0].picture).ReadAll(), ToBytes("one"));
}

TEST(QTXNative, OnlyWebAddressesAreOpened) {
  // Covers no address, another scheme, text that looks like a command-line option, two addresses
  // without a host, and one with a space and a line break.
  for (const char* url : {"", "file:///etc/passwd", "--help", "https://", "http:///x", "https://a.test/ b\n"}) {
    EXPECT_FALSE(OpenURL(url)) << url;
  }
  Settings::Current().serverUrl = "https://game.test";
  invokeStore("ignored");
  EXPECT_THAT(LocalDevice::Current().openedUrls, ElementsAre("https://game.test/Web/site/store.html"));
}

}  // namespace
}  // namespace jorvel
