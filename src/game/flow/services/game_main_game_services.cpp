// Signing in to the game services, and their achievements.
#include "game/core/define/flags.h"
#include "game/flow/game_main.h"
#include "game/save/player/option.h"
#include "game/save/user_data.h"
#include "game/social/services/gpgs_plugin.h"
#include "game/social/services/social_manager.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

// The operation has to be enabled as well as the service itself, and nothing is offered before the
// game is loaded.
bool Offers(const QTXSNS& service, QTXSNS::OP_TYPE operation) {
  return GameMain::Statics().IsLoaded && service.IsEnabled() && service.IsOpEnabled(operation);
}

}  // namespace

void GameMain::InitSocialPlugin() {
  // Sets the flag and tests its old value in one step, so later calls leave here.
  if (std::exchange(Statics().SocialPluginInitialized, true)) return;
  constexpr auto kSetUpBefore = Define::LocalSettingFlag::Id::GPGS_Checked;
  Data::User::Option& option = *Data::UserData::Instance().mOption;
  // True on the first set-up, or when an id is stored. With the flag already on and Gpgsid missing
  // or empty it is false.
  const bool autoConnect = !option.SettingFlag.IsOn(kSetUpBefore) || !option.Gpgsid.value_or("").empty();
  const ServiceSettings& services = Settings::Current().services;
  GPGSPlugin::PluginIF().enableLogging(true, true);
  GPGSPlugin::PluginIF().setup(services.gameServicesClientId, autoConnect, services.gameServicesServerClientId);
  // Must come after `autoConnect` is worked out, which would otherwise never see a first set-up.
  option.SettingFlag.On(kSetUpBefore);
}

bool GameMain::GPGSUnlockAchievement(std::string_view id) {
  return UnlockAchievement(SocialManager::Instance().Item(SNS::GooglePlayGameServices), id);
}

// True means that the request was passed to the service, not that the achievement is unlocked.
bool GameMain::UnlockAchievement(QTXSNS& service, std::string_view id) {
  if (!Offers(service, QTXSNS::OP_TYPE::UNLOCKACHIEVEMENT)) return false;
  service.UnlockAchievement(std::string(id));
  return true;
}

bool GameMain::IncrementAchievement(QTXSNS& service, std::string_view id, int step) {
  if (!Offers(service, QTXSNS::OP_TYPE::INCREMENTACHIEVEMENT)) return false;
  service.IncrementAchievement(std::string(id), step);
  return true;
}

// On false the handler is dropped without being called, so a caller that waits for it must check
// the result first.
bool GameMain::ShowAchievements(QTXSNS& service, QTXSNS::Handler handler, std::any userdata) {
  if (!Offers(service, QTXSNS::OP_TYPE::SHOWACHIEVEMENTS)) return false;
  service.ShowAchievements(std::move(handler), std::move(userdata));
  return true;
}

}  // namespace jorvel
