#include "game/native/qtx_native.h"

#include <chrono>

#include "engine/base/log.h"
#include "engine/text/unicode.h"
#include "game/core/define/jorvel.h"
#include "game/native/qtx_md5.h"
#include "platform/device/device.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

// What stands for an identifier that this platform does not have.
constexpr const char* kPlaceholderId = "android";

DeviceInfo Info() { return Device::Current().Info(); }

bool IsGranted(Permission permission) { return Device::Current().HasPermission(permission); }
bool WouldAsk(Permission permission) { return Device::Current().WouldAskFor(permission); }

bool ShareThrough(std::string service, const std::string& title, const std::string& message, const std::string& image) {
  return Device::Current().Send({std::move(service), title, message, image});
}

}  // namespace

namespace QTXNative {

std::string getApplicationName() { return std::string(Define::Jorvel::Title); }
std::string getBundleName() { return Settings::Current().services.packageName; }

std::string getBundleVersion() {
  constexpr int kVersion = Define::Jorvel::Ver;
  return fmt::format("{}.{}.{}", kVersion / 1000, kVersion / 100 % 10, kVersion % 100);
}

std::string getOSName() { return "Android"; }
std::string getOSVersion() { return Info().osVersion; }
std::string getDeviceModel() { return Info().model; }
std::string getLanguageCode() { return Info().language; }
std::string getCountryCode() { return Info().country; }
std::string getMobileCountryCode() { return Info().mobileCountry; }

double getFreeDiskSpace(const std::string& path) {
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(path, error);
  return error ? 0 : static_cast<double>(space.available);
}

float getUsedMemory() { return Device::Current().Status().usedMegabytes; }
float getBatteryPower() { return Device::Current().Status().battery; }
int getSignalType() { return GetInternetReachability(); }
float getSignalStrength() { return IsInternetReachable() ? 1 : 0; }
bool isAvailableRotation() { return false; }
double ElapsedRealtime() { return static_cast<double>(Device::Current().Status().uptimeMilliseconds) / 1000; }
bool is32bitPlatform() { return sizeof(void*) == 4; }
bool is64bitPlatform() { return sizeof(void*) == 8; }

std::string getEngineID() { return QTXMD5(getOriginalUniqueId()).ToString(); }

std::string getDeviceID() {
  // Stands for a device that cannot be told from others.
  constexpr const char* kMarker = "cd9e459ea708a948d5c2f5a6ca8838cf";
  std::string macAddress = Info().macAddress;
  std::erase(macAddress, ':');
  for (const std::string& candidate : {getIMEI(), getAndroidID(), macAddress}) {
    const std::string digest = QTXMD5(candidate).ToString();
    if (!candidate.empty() && digest != kMarker) return digest;
  }
  return kMarker;
}

std::string getOriginalUniqueId() { return Device::Current().GetId(Device::Id::Machine); }
std::string getIMEI() { return Info().imei; }
std::string getAndroidID() { return getEngineID().substr(0, 16); }
std::string getSerial() { return Info().serial; }
std::string getMacAddress() { return Unicode::ToUpper(Info().macAddress); }
std::string getICCID() { return Info().simSerial; }
std::string getOpenUDID() { return kPlaceholderId; }
std::string getVendorID() { return kPlaceholderId; }
std::string getInstallationUUID() { return Device::Current().GetId(Device::Id::Installation); }
void deleteInstallationUUID() { Device::Current().DeleteId(Device::Id::Installation); }

std::string getDataPath() { return Device::Current().DataPath(); }
std::string getTempPath() { return Device::Current().TempPath(); }

std::string getResourceDLPath(const std::string& folderName) {
  const std::string dataPath = getDataPath();
  return dataPath + (dataPath.ends_with('/') ? "" : "/") + folderName + "/";
}

bool IsInternetReachable() { return Device::Current().Network() != Reachability::NotReachable; }
int GetInternetReachability() { return static_cast<int>(Device::Current().Network()); }

void setClipboardText(const std::string& text) { Device::Current().SetClipboard(text); }
std::string getClipboardText() { return Device::Current().Clipboard(); }

void scheduleLocalNotification(const std::string& message, const std::string& title, int afterSeconds) {
  scheduleLocalNotification(LOCAL_NOTIFICATION_DEFAULT, message, title, afterSeconds);
}

void scheduleLocalNotification(int id, const std::string& message, const std::string& title, int afterSeconds) {
  Device::Current().Schedule({id, title, message, afterSeconds});
}

void cancelLocalNotification(int id) { Device::Current().CancelNotification(id); }
void cancelAllLocalNotification() { Device::Current().CancelAllNotifications(); }
bool isEnableRemoteNotification() { return Device::Current().AllowsNotifications(); }

bool invokeAndroidShareMessage(const std::string& /*chooserTitle*/, const std::string& title,
                               const std::string& message, const std::string& imageUrl,
                               const std::string& /*fileProviderName*/) {
  return ShareThrough("", title, message, imageUrl);
}

bool invokeLINEWithMessage(const std::string& title, const std::string& message, const std::string& imageUrl) {
  return ShareThrough("LINE", title, message, imageUrl);
}

bool invokeLINEWithImage(const std::string& title, const std::string& message, const std::string& imageUrl) {
  return ShareThrough("LINE", title, message, imageUrl);
}

bool invokeTwitterWithMessage(const std::string& title, const std::string& message, const std::string& imageUrl) {
  return ShareThrough("Twitter", title, message, imageUrl);
}

bool invokeSMSWithMessage(const std::string& title, const std::string& message, const std::string& imageUrl) {
  return ShareThrough("SMS", title, message, imageUrl);
}

bool invokeMailWithMessageAndImage(const std::string& title, const std::string& message, const std::string& imageUrl) {
  return ShareThrough("Mail", title, message, imageUrl);
}

bool checkInstalledPackage(const std::string& packageName) { return packageName == getBundleName(); }

bool runInstalledPackage(const std::string& packageName, const std::string& className) {
  if (!checkInstalledPackage(packageName)) return false;
  Device::Current().Request("run " + className);
  return true;
}

bool invokeStore(const std::string& /*packageName*/) {
  const Settings& settings = Settings::Current();
  OpenURL(settings.Resolve(settings.links.store));
  return true;
}

bool OpenURL(const std::string& url) { return Device::Current().OpenUrl(url); }

bool checkPermission() { return IsGranted(Permission::General); }
bool checkPermission_READ_PHONE_STATE() { return IsGranted(Permission::PhoneState); }
bool checkPermission_GET_ACCOUNTS() { return IsGranted(Permission::Accounts); }
bool checkPermission_WRITE_EXTERNAL_STORAGE() { return IsGranted(Permission::Storage); }
bool checkPermission_CAMERA() { return IsGranted(Permission::Camera); }

// A permission refused that the system would still ask for is one whose explanation is advised.
bool shouldShowRequestPermissionRationale() { return WouldAsk(Permission::General); }
bool shouldShowRequestPermissionRationale_READ_PHONE_STATE() { return WouldAsk(Permission::PhoneState); }
bool shouldShowRequestPermissionRationale_GET_ACCOUNTS() { return WouldAsk(Permission::Accounts); }
bool shouldShowRequestPermissionRationale_WRITE_EXTERNAL_STORAGE() { return WouldAsk(Permission::Storage); }
bool shouldShowRequestPermissionRationale_CAMERA() { return WouldAsk(Permission::Camera); }

void OpenApplicationDetailsSettings() { Device::Current().Request("open application settings"); }
void QTXNative_OpenApplicationNotificationSettings() { Device::Current().Request("open notification settings"); }

void NativeGC() { Device::Current().ReleaseMemory(); }
void vibrate(int64_t milliseconds) { Device::Current().Request(fmt::format("vibrate {}", milliseconds)); }
void showMemoryStats() { Log::Info("Memory in use: {:.1f} MB", getUsedMemory()); }
void registerMemoryStats(int time) { Device::Current().Request(fmt::format("start memory statistics {}", time)); }
void unregisterMemoryStats() { Device::Current().Request("stop memory statistics"); }
void registerDiagnostic(int time) { Device::Current().Request(fmt::format("start diagnostics {}", time)); }
void unregisterDiagnostic() { Device::Current().Request("stop diagnostics"); }

void crash(int level) {
  if (level == 0) std::abort();
  for (const int call : {1, 2, 3}) Log::Info("QTXNative_crash call {}", call);
  throw std::runtime_error("crash test");
}

}  // namespace QTXNative

namespace QTXNativePlugin::Android::API {

std::string getAdvertisingID() { return kPlaceholderId; }
std::string getIMSI() { return Info().imsi; }
std::string getAndroidID() { return QTXNative::getAndroidID(); }

int64_t time() {
  using namespace std::chrono;
  constexpr sys_days kBaseTime = 2014y / January / 1;
  return floor<milliseconds>(system_clock::now() - kBaseTime + 500us).count();
}

}  // namespace QTXNativePlugin::Android::API
}  // namespace jorvel
