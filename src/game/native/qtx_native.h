// The one door from the game to the machine it runs on; behind it stands the installed Device.
// The server knows this client as an Android one, so the names that go on the wire say so on any machine.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/ref.h"

namespace jorvel {

class SceneObject;

namespace QTXNative {

inline constexpr int LOCAL_NOTIFICATION_DEFAULT = 0;

// An answer comes on a later frame, as a message with one text to the named method of the named scene object.
void setup(const std::string& objectName, const std::string& callbackMethod);

bool isInputEnabled();
// With a duration that is not negative, disabled input comes back by itself.
void enableInput(bool enabled, int durationMills = -1);

// The application and the device.
std::string getApplicationName();
std::string getBundleName();
std::string getBundleVersion();
std::string getOSName();
std::string getOSVersion();
std::string getDeviceModel();
std::string getLanguageCode();
std::string getCountryCode();
std::string getMobileCountryCode();
// In bytes; 0 for a path that does not exist.
double getFreeDiskSpace(const std::string& path);
// In megabytes.
float getUsedMemory();
float getBatteryPower();
int getSignalType();
float getSignalStrength();
bool isAvailableRotation();
// Seconds since the machine started. The game's own timers use the engine's clock.
double ElapsedRealtime();
bool is32bitPlatform();
bool is64bitPlatform();

// Identifiers.
std::string getEngineID();
// The MD5 of the first usable one of IMEI, Android id and MAC address.
std::string getDeviceID();
std::string getOriginalUniqueId();
std::string getIMEI();
std::string getAndroidID();
std::string getSerial();
std::string getMacAddress();
std::string getICCID();
std::string getOpenUDID();
std::string getVendorID();
std::string getInstallationUUID();
void deleteInstallationUUID();

// Folders. The first two exist, and do not end in a slash; the third ends in one.
std::string getDataPath();
std::string getTempPath();
std::string getResourceDLPath(const std::string& folderName);

bool IsInternetReachable();
// 0 not reachable, 1 over a carrier's network, 2 over a local one.
int GetInternetReachability();

void setClipboardText(const std::string& text);
std::string getClipboardText();

void scheduleLocalNotification(const std::string& message, const std::string& title, int afterSeconds);
void scheduleLocalNotification(int id, const std::string& message, const std::string& title, int afterSeconds);
void cancelLocalNotification(int id);
void cancelAllLocalNotification();
// Whether the game may show notifications at all.
bool isEnableRemoteNotification();

// Sharing. `imageUrl` is the full path of a picture, or empty.
bool invokeAndroidShareMessage(const std::string& chooserTitle, const std::string& title, const std::string& message,
                               const std::string& imageUrl, const std::string& fileProviderName);
bool invokeLINEWithMessage(const std::string& title, const std::string& message, const std::string& imageUrl);
bool invokeLINEWithImage(const std::string& title, const std::string& message, const std::string& imageUrl);
bool invokeTwitterWithMessage(const std::string& title, const std::string& message, const std::string& imageUrl);
bool invokeSMSWithMessage(const std::string& title, const std::string& message, const std::string& imageUrl);
bool invokeMailWithMessageAndImage(const std::string& title, const std::string& message, const std::string& imageUrl);
// Answers "true" or "false". Returns false, and does nothing, when the object is missing.
bool writeToPhotoAlbumAsync(const std::string& url, Ref<SceneObject> sceneObject, const std::string& callback);

// The game knows of no package but its own, and starts no other program.
bool checkInstalledPackage(const std::string& packageName);
bool runInstalledPackage(const std::string& packageName, const std::string& className);
// Opens the game's own store page, whatever package is named.
bool invokeStore(const std::string& packageName);
// Opens an http or https address in the player's browser.
bool OpenURL(const std::string& url);

// Permissions. A request is answered with "true" or "false".
bool checkPermission();
bool checkPermission_READ_PHONE_STATE();
bool checkPermission_GET_ACCOUNTS();
bool checkPermission_WRITE_EXTERNAL_STORAGE();
bool checkPermission_CAMERA();
bool shouldShowRequestPermissionRationale();
bool shouldShowRequestPermissionRationale_READ_PHONE_STATE();
bool shouldShowRequestPermissionRationale_GET_ACCOUNTS();
bool shouldShowRequestPermissionRationale_WRITE_EXTERNAL_STORAGE();
bool shouldShowRequestPermissionRationale_CAMERA();
void requestPermission(const std::string& objectName, const std::string& callbackMethod);
void requestPermission_READ_PHONE_STATE(const std::string& objectName, const std::string& callbackMethod);
void requestPermission_GET_ACCOUNTS(const std::string& objectName, const std::string& callbackMethod);
void requestPermission_WRITE_EXTERNAL_STORAGE(const std::string& objectName, const std::string& callbackMethod);
void requestPermission_CAMERA(const std::string& objectName, const std::string& callbackMethod);
// Answers "true" inside the call.
void checkPermissionPhoto(const std::string& objectName, const std::string& callbackMethod);
void OpenApplicationDetailsSettings();
void QTXNative_OpenApplicationNotificationSettings();

// Diagnostics and device actions.
void NativeGC();
void vibrate(int64_t milliseconds);
void showMemoryStats();
void registerMemoryStats(int time);
void unregisterMemoryStats();
void registerDiagnostic(int time);
void unregisterDiagnostic();
// A developer's crash test: level 0 aborts the process, any other throws.
[[noreturn]] void crash(int level);

// These belong to other platforms, and have no effect on this one.
inline std::string getPermanentUUID() { return {}; }
inline std::string getRemoteNotificationToken() { return {}; }
inline std::string AmazonADM_GetRegistrationId() { return {}; }
inline std::string Amazon_getIDFA() { return {}; }
inline void AmazonADM_Setup(Ref<SceneObject>, const std::string&) {}
inline void enableRemoteNotification(bool) {}
inline void registerForPushNotifications() {}
inline void unregisterForPushNotifications() {}
inline void requestStoreReview() {}
inline void SetScreenShotCallBack(Ref<SceneObject>, const std::string&) {}

}  // namespace QTXNative

// What the bridge offers beyond the facade.
namespace QTXNativePlugin::Android::API {

// A placeholder; the id that advertisers get is the device's Id::Advertising.
std::string getAdvertisingID();
std::string getIMSI();
std::string getAndroidID();
// Milliseconds since the start of 2014, UTC, by the machine's clock.
int64_t time();

}  // namespace QTXNativePlugin::Android::API
}  // namespace jorvel
