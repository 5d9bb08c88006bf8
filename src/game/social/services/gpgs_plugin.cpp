/*
 * Carries calls to the platform's `GameServices` and brings outcomes back as events. `GPGSAndroid`
 * does the work and sends its answer, by method name, as a message to its own scene object; the
 * `_PluginCB_` handlers of its base class turn that message into an emission on the shared
 * `Events`, decoding JSON where the event carries a `Value`. `GPGSPlugin` sets up the object that
 * holds the bridge. Sign-out and the unlock, increment and reset calls go straight through and
 * send no message.
 */
#include "game/social/services/gpgs_plugin.h"

#include "engine/codec/json.h"
#include "engine/prefab/fields.h"
#include "engine/scene/scene.h"
#include "game/native/qtx_mini_json.h"
#include "game/social/services/achievements_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/device/device.h"
#include "platform/game_services/game_services.h"

namespace jorvel {
namespace {

// Text that does not parse ends in the failed event, with the parser's message, so the request
// still gets an answer. With no listener for success the text is not even parsed, and then bad
// text raises no failure either.
void EmitDecoded(const std::string& json, const Event<const Value&>& succeeded,
                 const Event<const std::string&>& failed) {
  if (!succeeded.HasHandlers()) return;
  try {
    succeeded.Emit(QTXMiniJson::Deserialize(json));
  } catch (const ValueError& error) {
    failed.Emit(error.what());
  }
}

}  // namespace

REGISTER_COMPONENT(GPGSAndroid);
REGISTER_COMPONENT(GPGSPlugin);

// These names are what `Tell` passes to `SendMessage`, so they must match the strings used there
// letter for letter, the spelling `Achievemtns` included. A name changed on one side alone would
// leave a request without its answer.
void GooglePlayGameServiceIF::Describe(ComponentFields<GooglePlayGameServiceIF>& f) {
  using Self = GooglePlayGameServiceIF;
  f.Handler("_PluginCB_onSignInSucceeded", &Self::_PluginCB_onSignInSucceeded);
  f.Handler("_PluginCB_onSignInFailed", &Self::_PluginCB_onSignInFailed);
  f.Handler("_PluginCB_onLoadPlayerSucceeded", &Self::_PluginCB_onLoadPlayerSucceeded);
  f.Handler("_PluginCB_onLoadPlayerFailed", &Self::_PluginCB_onLoadPlayerFailed);
  f.Handler("_PluginCB_onAchievemtnsSucceeded", &Self::_PluginCB_onAchievemtnsSucceeded);
  f.Handler("_PluginCB_onAchievemtnsFailed", &Self::_PluginCB_onAchievemtnsFailed);
}

void GooglePlayGameServiceIF::_PluginCB_onSignInSucceeded(std::string result) {
  events().authenticationSucceededEvent.Emit(result);
}

void GooglePlayGameServiceIF::_PluginCB_onSignInFailed(std::string error) {
  events().authenticationFailedEvent.Emit(error);
}

void GooglePlayGameServiceIF::_PluginCB_onLoadPlayerSucceeded(std::string json) {
  EmitDecoded(json, events().loadPlayerSucceededEvent, events().loadPlayerFailedEvent);
}

void GooglePlayGameServiceIF::_PluginCB_onLoadPlayerFailed(std::string error) {
  events().loadPlayerFailedEvent.Emit(error);
}

void GooglePlayGameServiceIF::_PluginCB_onAchievemtnsSucceeded(std::string json) {
  EmitDecoded(json, events().showAchievementsSucceededEvent, events().showAchievementsFailedEvent);
}

void GooglePlayGameServiceIF::_PluginCB_onAchievemtnsFailed(std::string error) {
  events().showAchievementsFailedEvent.Emit(error);
}

void GPGSAndroid::Describe(ComponentFields<GPGSAndroid>& f) { f.Base<GooglePlayGameServiceIF>(); }

// Created on the first call and kept from then on; `setup` calls this just for that effect.
GameServices& GPGSAndroid::Services() {
  if (!mServices) mServices = std::make_shared<GameServices>(Device::Current().DataPath() / "Device/game_services.txt");
  return *mServices;
}

// The texts are taken by value because the task outlives the call that starts it: references to a
// caller's temporaries would be gone after the wait.
Task<> GPGSAndroid::Answer(std::string method, std::string text) {
  co_await NextFrame(Phase::Completions);
  Tell(method, text);
}

void GPGSAndroid::Tell(const std::string& method, const std::string& text) {
  if (mLogsAnswers) Log::Debug("The game services answer {}", method);
  SendMessage(sceneObject(), method, text);
}

// The local profile belongs to no project, so the ids have no use. It is read here, as the game starts, also when
// nobody signs in, so that damage to it is found as every other file's is.
void GPGSAndroid::setup(const std::string&, bool autoConnect, const std::string&, const std::string&) {
  Services();
  if (autoConnect) authenticate();
}

bool GPGSAndroid::isSignedIn() { return Services().IsSignedIn(); }
bool GPGSAndroid::isSigningIn() { return Services().IsSigningIn(); }
void GPGSAndroid::signOut() { Services().SignOut(); }

void GPGSAndroid::authenticate() { StartTask(SignIn()); }

// The first sign-in, and any that comes while its profile is on its way, is answered once that profile has been stored
// behind the frame, which takes the frame that any other answer waits.
Task<> GPGSAndroid::SignIn() {
  // Read before the wait, since a successful sign-in leaves a player id behind and the test would
  // then come out false for a first sign-in too.
  const bool first = Services().PlayerId().empty();
  const bool signedIn = co_await Services().SignIn();
  if (!first) co_await NextFrame(Phase::Completions);
  if (signedIn) {
    Tell("_PluginCB_onSignInSucceeded", Services().PlayerId());
  } else {
    Tell("_PluginCB_onSignInFailed", "The local profile cannot be stored");
  }
}

// False means that nothing was started and no event will come, so the caller must answer for
// itself. True promises an event, not success: if the player's id is "p1", then "" and "p1" lead
// to the succeeded event, while "p2" also returns true but leads to the failed one.
bool GPGSAndroid::loadPlayer(const std::string& id) {
  if (!isSignedIn()) return false;
  if (id.empty() || id == Services().PlayerId()) {
    // Written as JSON because a message carries text; `EmitDecoded` turns it back into a `Value`.
    // There is no "gender" entry.
    const Value player = Value::Map{{"id", Services().PlayerId()}, {"name", GameServices::kPlayerName}};
    StartTask(Answer("_PluginCB_onLoadPlayerSucceeded", WriteJson(player)));
  } else {
    StartTask(Answer("_PluginCB_onLoadPlayerFailed", "There is no such player"));
  }
  return true;
}

bool GPGSAndroid::showAchievements() {
  if (!isSignedIn()) return false;
  StartTask(ShowAchievementsScreen());
  return true;
}

// The answer waits for the popup to close and then one more frame inside `Answer`. Any result but
// `Failed` counts as success, and the fixed `logout` value says that this screen does not sign the
// player out.
Task<> GPGSAndroid::ShowAchievementsScreen() {
  const PopupResult result = co_await PopupManager::Instance().ShowAndWait<AchievementsPopup>(
      AchievementsPopup::kAddress, PopupManager::CloseType::Back,
      Bind(this, [this](AchievementsPopup& popup) { popup.InitPopup(Services()); }));
  if (result == PopupResult::Failed) {
    co_await Answer("_PluginCB_onAchievemtnsFailed", "The achievements cannot be shown");
  } else {
    co_await Answer("_PluginCB_onAchievemtnsSucceeded", R"({"logout":false})");
  }
}

bool GPGSAndroid::unlockAchievement(const std::string& id) { return Services().Unlock(id); }
bool GPGSAndroid::incrementAchievement(const std::string& id, int step) { return Services().Increment(id, step); }
bool GPGSAndroid::resetAchievement(const std::string& id) { return Services().Reset(id); }
bool GPGSAndroid::resetAchievementAll() { return Services().ResetAll(); }

// The object moves to the persistent scene so that a scene change does not take the bridge, and
// answers under way, with it. `PluginIF` dereferences `mPluginIF`, so it has to be set here.
void GPGSPlugin::LateAwake() {
  sceneObject().SetName("GooglePlayGameServices");
  sceneObject().MoveToScene(Scene::Persistent());
  mPluginIF = sceneObject().AddComponent<GPGSAndroid>();
}

}  // namespace jorvel
