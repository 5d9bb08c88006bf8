// The bridge between the game-services provider and the platform's `GameServices`. Start-up calls `setup` on it once;
// everything else goes through `SocialManager`. Answers come in a later frame, as messages to the bridge's object.
#pragma once

#include "engine/base/value.h"
#include "game/core/lifetime/singleton_component.h"

namespace jorvel {

class GameServices;

class GooglePlayGameServiceIF : public Component {
 public:
  struct Events {
    Event<const std::string&> authenticationSucceededEvent;
    Event<const std::string&> authenticationFailedEvent;
    Event<const Value&> loadPlayerSucceededEvent;
    Event<const std::string&> loadPlayerFailedEvent;
    Event<const Value&> showAchievementsSucceededEvent;
    Event<const std::string&> showAchievementsFailedEvent;
  };
  static Events& events() { return GameStatic<Events>(); }

  virtual void enableLogging(bool enable, bool verbose) = 0;
  // With `autoConnect` it signs in.
  virtual void setup(const std::string& clientId, bool autoConnect = false, const std::string& serverClientId = "",
                     const std::string& serverClientSecret = "") = 0;
  virtual bool isSignedIn() = 0;
  // While a first sign-in waits for its answer, which may yet sign out again.
  virtual bool isSigningIn() = 0;
  virtual void signOut() = 0;
  // Each of these three, once begun, ends in one of its two events. False when it could not begin.
  virtual void authenticate() = 0;
  virtual bool loadPlayer(const std::string& id) = 0;
  virtual bool showAchievements() = 0;

  virtual bool unlockAchievement(const std::string& id) = 0;
  virtual bool incrementAchievement(const std::string& id, int step) = 0;
  virtual bool resetAchievement(const std::string& id) = 0;
  virtual bool resetAchievementAll() = 0;

  static void Describe(ComponentFields<GooglePlayGameServiceIF>& f);

 private:
  void _PluginCB_onSignInSucceeded(std::string result);
  void _PluginCB_onSignInFailed(std::string error);
  void _PluginCB_onLoadPlayerSucceeded(std::string json);
  void _PluginCB_onLoadPlayerFailed(std::string error);
  void _PluginCB_onAchievemtnsSucceeded(std::string json);
  void _PluginCB_onAchievemtnsFailed(std::string error);
};

class GPGSAndroid : public GooglePlayGameServiceIF {
 public:
  void enableLogging(bool enable, bool verbose) override { mLogsAnswers = enable && verbose; }
  void setup(const std::string& clientId, bool autoConnect, const std::string& serverClientId,
             const std::string& serverClientSecret) override;
  bool isSignedIn() override;
  bool isSigningIn() override;
  void signOut() override;
  void authenticate() override;
  bool loadPlayer(const std::string& id) override;
  bool showAchievements() override;
  bool unlockAchievement(const std::string& id) override;
  bool incrementAchievement(const std::string& id, int step) override;
  bool resetAchievement(const std::string& id) override;
  bool resetAchievementAll() override;

  static void Describe(ComponentFields<GPGSAndroid>& f);

 private:
  GameServices& Services();
  Task<> SignIn();
  Task<> Answer(std::string method, std::string text);
  void Tell(const std::string& method, const std::string& text);
  Task<> ShowAchievementsScreen();

  std::shared_ptr<GameServices> mServices;
  bool mLogsAnswers = false;
};

// Owns the bridge, from its first use to the game's end.
class GPGSPlugin : public SingletonComponent<GPGSPlugin> {
 public:
  static GooglePlayGameServiceIF& PluginIF() { return *Instance().mPluginIF; }

 private:
  void LateAwake() override;

  Ref<GooglePlayGameServiceIF> mPluginIF;
};

}  // namespace jorvel
