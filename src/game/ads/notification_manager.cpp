/*
 * Ties the reminders to the life of the app: they are cancelled at the start and on return, and on
 * a pause or quit the registered builders are asked to schedule new ones through
 * scheduleNotification. Separately, CrashlyticsInit sets up push messaging, whose tokens are
 * stored in Preferences and handed to AppsFlyerManager. The token and the events sit in statics
 * shared by all instances, while the pause and termination flags belong to one component.
 */
#include "game/ads/notification_manager.h"

#include "engine/base/log.h"
#include "engine/prefab/fields.h"
#include "engine/scene/preferences.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/native/qtx_native.h"
#include "platform/services/push_messaging.h"

namespace jorvel {
namespace {

constexpr std::string_view kTokenKey = "NotificationToken";
constexpr std::string_view kTokenSentKey = "AppFlyerSendToken";

}  // namespace

REGISTER_COMPONENT(NotificationManager);
REGISTER_COMPONENT(CrashlyticsInit);

Ref<NotificationManager> NotificationManager::Instance() {
  for (const auto& manager : SceneObject::FindAllOfType<NotificationManager>(false)) {
    if (manager->name() == "Network") return manager;
  }
  return nullptr;
}

bool NotificationManager::IsNotificationEnabled() { return QTXNative::isEnableRemoteNotification(); }
void NotificationManager::SetIsNotificationEnabled(bool enabled) { QTXNative::enableRemoteNotification(enabled); }

void NotificationManager::scheduleNotification(const std::string& message, const std::string& title, int afterSeconds) {
  // With notifications off the request is dropped, not kept for later.
  if (IsNotificationEnabled()) QTXNative::scheduleLocalNotification(message, title, afterSeconds);
}

void NotificationManager::scheduleNotification(int id, const std::string& message, const std::string& title,
                                               int afterSeconds) {
  if (IsNotificationEnabled()) QTXNative::scheduleLocalNotification(id, message, title, afterSeconds);
}

void NotificationManager::startGame() {
  // Reminders left from the previous run are of no use once the player is here.
  QTXNative::cancelAllLocalNotification();
  InitPushNitification();
}

void NotificationManager::pause() {
  mIsPaused = true;
  scheduleLogin();
  scheduleNotifications();
}

void NotificationManager::resume() {
  mIsPaused = false;
  QTXNative::cancelAllLocalNotification();
}

void NotificationManager::quitGame() {
  // A pause has already scheduled the reminders. Quitting from the background would otherwise run
  // the builders a second time.
  if (mIsPaused) return;
  scheduleLogin();
  scheduleNotifications();
}

void NotificationManager::scheduleLogin() {
  if (IsNotificationEnabled()) OnLoginSchedule().Emit();
}

void NotificationManager::scheduleNotifications() {
  if (IsNotificationEnabled()) OnStatusSchedule().Emit();
}

void NotificationManager::Terminate() {
  // Both the quit and the destruction of the component lead here, and the first one does the work.
  if (!std::exchange(isTerminating, true)) quitGame();
}

const std::string& NotificationManager::NotificationToken() {
  Statics& state = statics();
  // A flag marks the first read, and not an empty token, because empty is also what a device
  // without a stored token gives. Later calls do not go back to Preferences.
  if (!std::exchange(state.mInitNotificationToken, true)) state.mNotificationToken = Preferences::GetString(kTokenKey);
  return state.mNotificationToken;
}

void NotificationManager::SetNotificationToken(const std::string& token) {
  // The exchange returns the former token, so receiving the same one again writes nothing to
  // Preferences.
  if (std::exchange(statics().mNotificationToken, token) == token) return;
  Preferences::SetString(kTokenKey, token);
  Preferences::Flush();
}

bool NotificationManager::AppFlyerSendToken() { return Preferences::GetInt(kTokenSentKey) != 0; }

void NotificationManager::SetAppFlyerSendToken(bool sent) {
  if (!sent) return;
  Preferences::SetInt(kTokenSentKey, 1);
  Preferences::Flush();
}

void NotificationManager::InitPushNitification() {
  // Catches up on a token that an earlier run stored without marking it as handed over. With no
  // token, or after a handover, nothing happens.
  if (!NotificationToken().empty() && !AppFlyerSendToken()) HandOverToken(NotificationToken());
}

// The game does nothing with the messages themselves.
void NotificationManager::InitPushNitificationFCM() {
  NotificationToken();  // A new token is compared with the stored one.
  PushMessaging::Current().tokenReceived.Add(OnFcmTokenReceived);
  // Set once the listener is in place, since start-up waits for this and may go on as soon as it
  // is true.
  statics().IsInitFCM = true;
}

void NotificationManager::OnFcmTokenReceived(const std::string& token) {
  SetNotificationToken(token);
  HandOverToken(token);
}

void NotificationManager::HandOverToken(const std::string& token) {
  AppsFlyerManager::Instance().DeviceTokenReceived(token);
  SetAppFlyerSendToken(true);
}

void CrashlyticsInit::Start() {
  // Starting a second component after the set-up would add the token listener again, and each
  // token would be handled twice.
  if (NotificationManager::IsInitFCM()) return;
  PushMessaging::Current().CheckDependencies([](const std::string& missing) {
    // The device's lack, not ours. Even so: listening to a silent service does no harm, and start-up waits for this.
    if (!missing.empty()) Log::Warning("Push messaging is not available: {}", missing);
    NotificationManager::InitPushNitificationFCM();
  });
}

}  // namespace jorvel
