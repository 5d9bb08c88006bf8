// Has the game's reminders scheduled when it goes into the background or ends, and cancels them when it is back. What
// they say is up to the builders that the game flow registers. It also keeps the push token.
#pragma once

#include "engine/scene/component.h"
#include "game/core/lifetime/game_static.h"

namespace jorvel {

class NotificationManager : public Component {
 public:
  static constexpr int DAY_SECONDS = 86400;
  static constexpr int HOUR_SECONDS = 3600;

  // That of the object "Network"; empty when there is none.
  static Ref<NotificationManager> Instance();

  // The builders, which call `scheduleNotification`.
  static Event<>& OnLoginSchedule() { return statics().OnLoginSchedule; }
  static Event<>& OnStatusSchedule() { return statics().OnStatusSchedule; }

  // The device has the last word.
  static bool IsNotificationEnabled();
  static void SetIsNotificationEnabled(bool enabled);
  static void scheduleNotification(const std::string& message, const std::string& title, int afterSeconds);
  static void scheduleNotification(int id, const std::string& message, const std::string& title, int afterSeconds);

  // Push messaging has been set up, or never will be. Start-up waits for this.
  static bool IsInitFCM() { return statics().IsInitFCM; }
  static void InitPushNitificationFCM();
  static const std::string& NotificationToken();
  static void SetNotificationToken(const std::string& token);
  // A token has gone to the attribution service, in this run or an earlier one. It cannot be unset.
  static bool AppFlyerSendToken();
  static void SetAppFlyerSendToken(bool sent);

  void startGame();
  void pause();
  void resume();
  void quitGame();
  void scheduleLogin();
  void scheduleNotifications();

 private:
  struct Statics {
    Event<> OnLoginSchedule;
    Event<> OnStatusSchedule;
    bool mInitNotificationToken = false;
    std::string mNotificationToken;
    bool IsInitFCM = false;
  };
  static Statics& statics() { return GameStatic<Statics>(); }

  static void InitPushNitification();
  static void OnFcmTokenReceived(const std::string& token);
  static void HandOverToken(const std::string& token);

  void Start() override { startGame(); }
  void OnApplicationPause(bool paused) override { paused ? pause() : resume(); }
  void OnApplicationQuit() override { Terminate(); }
  void OnDestroy() override { Terminate(); }
  void Terminate();

  bool mIsPaused = false;
  bool isTerminating = false;
};

// Starts push messaging once the device has what that needs.
class CrashlyticsInit : public Component {
 private:
  void Start() override;
};

}  // namespace jorvel
