/*
 * Runs the settings popup: the sound and notification switches, the game services, the legal
 * pages, the cache and the full download. The switch pictures are drawn by ShowSwitches from the
 * option object, so a handler changes the option first and lets the picture follow. Two flags
 * guard the routines that wait: `IsBusyWait` turns away a second tap on the notification switch,
 * while `snsconnecting` also holds back CloseWith until the game services are done. An accepted
 * full download is the one choice that reaches the caller as something other than NONE.
 */
#include "game/flow/menus/menu_option_popup.h"

#include "engine/audio/audio_system.h"
#include "engine/prefab/fields.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/core/define/jorvel_settings.h"
#include "game/flow/consent/agreement_popups.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/menus/menu_clear_cache_popup.h"
#include "game/flow/states/game_state_transition.h"
#include "game/flow/web/web_view.h"
#include "game/net/popups/server_state_popups.h"
#include "game/save/player/option.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/social/services/social_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Setting = Define::LocalSettingFlag::Id;

// Time for the system's settings to come up before the switch is read again.
constexpr float kSettingsWaitSeconds = 1;

// A failure is told to the player, but not waited for.
Task<> SignInToGameServices() {
  // Nothing is tried where login is not offered or the player is already signed in. The caller
  // goes on to the achievements in either case.
  QTXSNS& service = SocialManager::Instance().Item(SNS::GooglePlayGameServices);
  if (!service.IsOpEnabled(QTXSNS::OP_TYPE::LOGIN) || service.IsLogined()) co_return;
  // Login answers through a callback. The completion carries that result back into this routine,
  // which stays suspended until it comes.
  const Completion<int> result;
  service.Login([result](const QTXSNS::Response& response, const std::any&) { result.Set(response.result); });
  if (co_await result == QTXSNS::RESULT_SUCCESS) co_return;
  TheSave().UpdateSNS(SNS::GooglePlayGameServices, "", "");
  Detach(CommonPopup::Tell(Key::CommonPopupSS, "SYSTEM_ERROR_SNS_CONNECT_TITLE", "SYSTEM_ERROR_SNS_CONNECT_BODY"));
}

}  // namespace

REGISTER_COMPONENT(MenuOptionPopup);

void MenuOptionPopup::Describe(ComponentFields<MenuOptionPopup>& f) {
  f.Base<PopupBase>();
  f("mBGMOn", &MenuOptionPopup::mBGMOn);
  f("mSEOn", &MenuOptionPopup::mSEOn);
  f("mNotificationOn", &MenuOptionPopup::mNotificationOn);
  f.Handler("OnClick_Close", &MenuOptionPopup::OnClick_Close);
  f.Handler("OnClick_BGMOnOff", &MenuOptionPopup::OnClick_BGMOnOff);
  f.Handler("OnClick_SEOnOff", &MenuOptionPopup::OnClick_SEOnOff);
  f.Handler("OnClick_Notification", &MenuOptionPopup::OnClick_Notification);
  f.Handler("OnClick_GPGS", &MenuOptionPopup::OnClick_GPGS);
  f.Handler("OnClick_Kiyaku", &MenuOptionPopup::OnClick_Kiyaku);
  f.Handler("OnClick_PrivacyPolicy", &MenuOptionPopup::OnClick_PrivacyPolicy);
  f.Handler("OnClick_Tokusyou", &MenuOptionPopup::OnClick_Tokusyou);
  f.Handler("OnClick_PrivacyOption", &MenuOptionPopup::OnClick_PrivacyOption);
  f.Handler("OnClick_CacheClear", &MenuOptionPopup::OnClick_CacheClear);
  f.Handler("OnClick_DataDL", &MenuOptionPopup::OnClick_DataDL);
}

void MenuOptionPopup::Show(Callback<SelectedItem> closed) {
  PopupManager::Instance().ShowForAnswer<MenuOptionPopup>(
      Key::MenuOptionPopup, PopupManager::CloseType::Back, SelectedItem::NONE,
      [](MenuOptionPopup& popup, Callback<SelectedItem> answer) { popup.Init(std::move(answer)); }, std::move(closed));
}

void MenuOptionPopup::Init(Callback<SelectedItem> closed) {
  mCloseCallBack = std::move(closed);
  // Left true, this would make CloseWith drop every choice and OnClick_GPGS turn away each tap.
  snsconnecting = false;
  // Closing during the wait stops the routine that would have cleared it.
  IsBusyWait = false;
  ShowSwitches();
}

void MenuOptionPopup::ShowSwitches() {
  Data::User::Option& option = *TheSave().mOption;
  mBGMOn->SetActive(option.SettingFlag.IsOn(Setting::UseBGM));
  mSEOn->SetActive(option.SettingFlag.IsOn(Setting::UseSE));
  // Unlike the sound switches, this one has no flag that this class sets. The option object is
  // asked for its value, and OnClick_Notification merely has it asked again.
  mNotificationOn->SetActive(option.UseNotifcation());
}

void MenuOptionPopup::CloseWith(SelectedItem item) {
  // A choice made while the game services routine runs is dropped, not kept for later, so the
  // popup stays until that routine has ended.
  if (snsconnecting) return;
  mCloseCallBack(item);
  Close();
}

// Turns one sound setting over and brings the picture, the save and the mixer into line with it.
// The flag has to be written before ShowSwitches and SaveOptions, which both work from the option
// object.
void MenuOptionPopup::FlipSound(Setting setting, Define::Jorvel::MixerGroups group) {
  const bool on = !TheSave().mOption->SettingFlag.IsOn(setting);
  TheSave().mOption->SettingFlag.Set(setting, on);
  ShowSwitches();
  TheSave().SaveOptions();
  // The volume is in decibels, so 0 is the full level and not silence. A tap while UseBGM is on
  // makes `on` false and sends kSilentDecibels to the BGM group; the next tap sends 0.
  SoundManager::Instance().SetMixerGroupVolume(group, on ? 0 : AudioSystem::kSilentDecibels);
}

Task<> MenuOptionPopup::OnClick_Notification() {
  // The exchange returns the old value: the first tap gets false and goes on with the flag set,
  // and a second tap during the wait gets true and leaves.
  if (std::exchange(IsBusyWait, true)) co_return;
  GameMain::ApplicationNotificationSetting();
  co_await WaitSeconds(kSettingsWaitSeconds);
  IsBusyWait = false;
  // The handler changes no option itself. It only draws the switch again from what the option
  // object now says.
  ShowSwitches();
}

Task<> MenuOptionPopup::OnClick_GPGS() {
  if (std::exchange(snsconnecting, true)) co_return;
  co_await SignInToGameServices();
  const Completion<> shown;
  // ShowAchievements returns false when it has not passed the handler on. Waiting for `shown` in
  // that case would never end, and `snsconnecting` would stay set and keep the popup from closing.
  if (GameMain::ShowAchievements(SocialManager::Instance().Item(SNS::GooglePlayGameServices), shown)) co_await shown;
  snsconnecting = false;
}

void MenuOptionPopup::OnClick_Kiyaku() { Consent::ShowPage(Consent::Page::Terms); }

void MenuOptionPopup::OnClick_PrivacyPolicy() { Consent::ShowPage(Consent::Page::Privacy); }

void MenuOptionPopup::OnClick_Tokusyou() { WebViewDialog::Show(Define::Jorvel::SCT_URL_JP()); }

void MenuOptionPopup::OnClick_PrivacyOption() {
  if (OfflineWarningPopup::ShowIfOffline()) return;
  PopupManager::Instance().Show<AgreementGDPRChangePopup>(Key::AgreementGDPRChangePopup, PopupManager::CloseType::Back,
                                                          [](auto& popup) { popup.InitPopup({}); });
}

void MenuOptionPopup::OnClick_CacheClear() {
  // Captures nothing of this popup, because it runs later, from the confirmation, and begins by
  // closing the popups. No file is deleted in this handler; it only starts the transition that
  // leads back to the title.
  const auto restart = [] {
    PopupManager::Instance().CloseAll();
    GameStateTransition::ReturnToTitle(GameStateTransition::State::ReturnTitleFromAnywhereDeleteDLFiles);
  };
  PopupManager::Instance().Show<MenuClearCachePopup>(Key::MenuClearCachePopup, PopupManager::CloseType::Back,
                                                     [restart](MenuClearCachePopup& popup) { popup.Init(restart); });
}

Task<> MenuOptionPopup::OnClick_DataDL() {
  if (OfflineWarningPopup::ShowIfOffline()) co_return;
  const Completion<int64_t> size;
  ResManager::Instance().GetDownloadSizeAsync(AddressablePseudo::Instance().GetAllLabels(), size);
  // A size of 0 or less ends in a message instead of a question, and the settings stay open.
  if (co_await size <= 0) co_return co_await CommonPopup::Tell(Key::CommonPopupSS, "", "RESOURCEDL_OPTION_01");

  // Over the title the download starts where the player already is, so the question is only whether to get it.
  const bool overTitle = GameStateManager::Instance().CurrentState == GameStateManager::GameStateType::Title;
  const std::string question = LocalizeManager::GetWording(overTitle ? "RESOURCEDL_ALL_CONFIRM" : "RESOURCEDL_RETURNE");
  // The lambda can hold `question` by reference because this routine's frame keeps it alive until
  // the popup has been answered.
  const PopupResult answer = co_await PopupManager::Instance().ShowAndWait<CommonPopup>(
      Key::GotoTitleConfirmPopup, PopupManager::CloseType::Back,
      [&question](CommonPopup& popup) { popup.InitPopup(CommonPopup::ButtonType::OkAndCancel, "", question); });
  // Without an OK the settings stay open. The download itself is left to whoever called Show.
  if (answer == PopupResult::OK) CloseWith(SelectedItem::ALL_RESOURCE_DL);
}

}  // namespace jorvel
