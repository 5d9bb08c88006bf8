// The states that greet the player at a new login: the bonus of each group granted just now, each with a present box
// over the city before its popup; the popups again from a notice's link, opened at once; and the welcome back of a
// player who has been away long.
#include "engine/animation/animator.h"
#include "engine/async/timeless_wait.h"
#include "engine/async/wait.h"
#include "engine/prefab/prefab.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/res_manager.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/events/app_return_effect_popup.h"
#include "game/events/continuous_login_popup.h"
#include "game/flow/game_main.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data_manager.h"
#include "game/social/mail/mail_data_manager.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Anime = Define::Anime::PATNER_ANIMIDX;
using StateMode = CitySceneController::StateMode;
using Groups = std::vector<std::pair<int, std::shared_ptr<LoginBonusInfo>>>;

constexpr Vector3 kBoxAt{100, 50, 0};
constexpr float kBetweenGroupsSeconds = 1;
constexpr int kFirstLoginBonusStep = 1120;

// The table, rebuilt from the response that is held, in the order of display.
Groups RebuildTable() {
  const LoginBonuses::StaticData& statics = LoginBonuses::Statics();
  if (const auto& response = GameMain::Statics().mGetLoginBonusResponse) {
    LoginBonuses::SetServerSetting(response->LoginBonus);
  } else {
    LoginBonuses::ClearServerSetting();
  }
  Groups groups;
  for (const auto& [groupId, info] : statics.mServerSetting) groups.emplace_back(groupId, info);
  return groups;
}

// A request for a group that the table no longer has could never be shown, and would bring the hub back for ever.
void DropUnknownRequests() {
  LoginBonuses::StaticData& statics = LoginBonuses::Statics();
  std::erase_if(statics.mLoginBonusDisplayRequest,
                [&statics](int groupId) { return !statics.mServerSetting.contains(groupId); });
}

// Ends when the popup has been closed, or could not be opened.
Task<> ShowGroup(std::shared_ptr<LoginBonusInfo> info, bool immediate, CancellationToken ct) {
  LoginBonuses::PreloadLinkBanner(*info);
  const auto open = std::make_shared<bool>(true);
  ContinuousLoginPopup::Show(info, immediate, [open] { *open = false; });
  // Only its going ends the wait, which asks for no frame while the popup shows.
  co_await WithCancellation(ct, WaitUntilTimeless([open] { return !*open; }));
}

// The first login bonus that a player is ever shown is a step of the first session.
void RecordFirstLoginBonus() {
  BitFlag& flags = ThePlayer().RenounceFlag;
  if (flags.IsOn(Define::RenounceFlag::Id::Installs_IsFirst_LoginBonus)) return;
  ActionLogManager::Send_installs({.step = kFirstLoginBonusStep}, false);
  ActionLogManager::Send_step_new({.step = kFirstLoginBonusStep, .place = ActionLog::FunnelPlace::City}, true);
  flags.On(Define::RenounceFlag::Id::Installs_IsFirst_LoginBonus);
}

}  // namespace

Task<> CitySceneController::OnShowDialogLoginBonus_Enter() {
  const auto [key, ct] = GetCancellationToken();
  const Groups groups = RebuildTable();
  DropUnknownRequests();
  for (const auto& [groupId, info] : groups) {
    if (!LoginBonuses::Statics().mLoginBonusDisplayRequest.contains(groupId)) continue;
    const Ref<SceneObject> box = co_await PlayLoginBonusBox(ct);
    co_await ShowGroup(info, false, ct);
    LoginBonuses::SetShowedGroupId(groupId);
    LoginBonuses::Statics().mLoginBonusDisplayRequest.erase(groupId);
    if (box) box->Destroy();
    if (m_CityCtrl) m_CityCtrl->SetPartnerAnimeDirect(Anime::WIN);
    co_await WaitSeconds(kBetweenGroupsSeconds);
    if (m_CityCtrl) m_CityCtrl->ResetPartnerAnimeDirect();
  }
  RecordFirstLoginBonus();
  EndState(key, StateMode::City);
}

// A present box drops onto the city and bursts open; a tap sends it to its end. None when it cannot be loaded.
Task<Ref<SceneObject>> CitySceneController::PlayLoginBonusBox(CancellationToken ct) {
  const auto prefab = co_await WithCancellation(ct, ResManager::Instance().Load<Prefab>(Key::Ef_LoginBonusBox));
  if (!prefab || !m_CityLayout) {
    if (!prefab) Log::Warning("The login bonus box could not be loaded");
    co_return nullptr;
  }
  SoundManager::Instance().Play(Key::JV_SE_075);
  const Ref<SceneObject> box = ResManager::InstantiateGameObject(prefab, Ref<Transform>(&m_CityLayout->transform()));
  box->transform().SetLocalPosition(kBoxAt);
  const auto playing = std::make_shared<bool>(true);
  if (const Ref<AnimationEvents> events = box->GetComponent<AnimationEvents>()) {
    events->mOnAnimationEvent1 = Bind(this, [this](SceneObject&) {
      SoundManager::Instance().Play(Key::JV_SE_046);
      if (m_CityCtrl) m_CityCtrl->SetPartnerAnimeDirect(Anime::WIN);
    });
    events->mOnAnimationFinish = [playing](SceneObject&) { *playing = false; };
  } else {
    *playing = false;
  }
  const Ref<Animator> animator = box->GetComponent<Animator>();
  while (*playing && box && animator) {
    if (GameMain::Instance().mTouchDownTrg) {
      animator->Play(animator->GetCurrentStateInfo(0).fullPathHash, 0, 1);
    }
    co_await NextFrame();
  }
  co_return box;
}

Task<> CitySceneController::OnShowDialogLoginBonusDirect_Enter() {
  const auto [key, ct] = GetCancellationToken();
  const int target = LoginBonuses::Statics().mLoginBonusDisplayDirectTargetID;
  for (const auto& [groupId, info] : RebuildTable()) {
    if (target == 0 || target == groupId) co_await ShowGroup(info, true, ct);
  }
  RecordFirstLoginBonus();
  EndState(key, StateMode::City);
}

Task<> CitySceneController::OnShowWelcomeBackPopup_Enter() {
  const auto [key, ct] = GetCancellationToken();
  const auto open = std::make_shared<bool>(true);
  AppReturnEffectPopup::Show([open] {
    *open = false;
    UserDataManager::Instance().Save(false);
  });
  co_await WithCancellation(ct, WaitUntilTimeless([open] { return !*open; }));
  // The gifts came by mail; the list is only what the popup shows, and a popup that could not show it leaves it behind.
  MailDataManager::Instance().WelcomeBackItems.clear();
  EndState(key, StateMode::City);
}

}  // namespace jorvel
