// The mails of unlimited hearts that support sends: the city takes them unasked, with a gift that bursts over the
// screen, and then tells the player that unlimited hearts have begun or run longer. Stages that such a mail grants are
// cleared on the way, and the map then moves to them.
#include "engine/animation/animator.h"
#include "engine/prefab/prefab.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/assets/res_manager.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/flow/game_main.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/item_get_popups.h"
#include "game/social/mail/mail_data_manager.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using StateMode = CitySceneController::StateMode;

const Vector3 kEffectPosition{100, 50, 0};
constexpr float kWinPoseSeconds = 1;

void PlaySe(Key key) { SoundManager::Instance().Play(key); }

// The minutes of unlimited hearts among what the mails held.
int UnlimitedMinutes(const MailDataManager::ItemCounts& received) {
  int minutes = 0;
  for (const auto& [id, count] : received) minutes += ItemHelper::InfinityHeartSecond(id) * count;
  return minutes;
}

}  // namespace

Task<> CitySceneController::OnForceInfinityHeartEffect_Enter() {
  const auto [key, token] = GetCancellationToken();
  co_await WaitInitAsync(token);
  co_await PlayForcedHeartsGift(token);

  const bool alreadyMode = Data::UserData::Instance().mItem->IsInfinityLifeEnable();
  MailDataManager& mail = MailDataManager::Instance();
  // These mails may grant stages as well, and are received here rather than in the mail box.
  auto reload = std::make_shared<std::optional<GrantedStage>>();
  m_StateDisp += ListenForStageGrants(reload);
  const MailDataManager::ItemCounts received =
      co_await WithCancellation(token, mail.ReceiveMailDataAsync(mail.ForceInfiniteHeartMailIDs));
  // Whatever the mails held, their coins and hearts fly to the header next.
  if (UnlimitedMinutes(received) < 1) {
    if (*reload) co_await WithCancellation(token, JumpToGrantedStage(**reload));
    EndState(key, StateMode::GiveCoinHeart);
    co_return;
  }
  co_await WithCancellation(token,
                            PopupManager::Instance().ShowAndWait<BeginInfinityHeartPopup>(
                                Key::BeginInfinityHeartPopup, PopupManager::CloseType::Back,
                                [alreadyMode](BeginInfinityHeartPopup& popup) { popup.InitPopup(alreadyMode); }));
  if (*reload) co_await WithCancellation(token, JumpToGrantedStage(**reload));
  EndState(key, StateMode::GiveCoinHeart);
}

// The gift bursts over the overlay, and the partner cheers. A tap skips to the gift's end.
Task<> CitySceneController::PlayForcedHeartsGift(CancellationToken token) {
  const std::shared_ptr<Prefab> asset = co_await WithCancellation(
      token, ResManager::Instance().Load<Prefab>(Key::Ef_LoginBonusBox, CachePriority::Scene));
  Ref<SceneObject> effect;
  auto effecting = std::make_shared<bool>(true);
  if (asset && m_CityLayout) {
    PlaySe(Key::JV_SE_075);
    effect = asset->Instantiate(m_CityLayout->transform());
    effect->transform().SetLocalPosition(kEffectPosition);
    if (const Ref<AnimationEvents> relay = effect->GetComponent<AnimationEvents>()) {
      relay->mOnAnimationEvent1 = Bind(this, [this](SceneObject&) {
        PlaySe(Key::JV_SE_046);
        if (m_CityCtrl) m_CityCtrl->SetPartnerAnimeDirect(Define::Anime::PATNER_ANIMIDX::WIN);
      });
      relay->mOnAnimationFinish = [effecting](SceneObject&) { *effecting = false; };
    } else {
      *effecting = false;
    }
  } else {
    // Without the gift the mails are still taken.
    Log::Warning("The gift of unlimited hearts could not be shown");
    *effecting = false;
  }
  while (*effecting && effect) {
    const Ref<Animator> animator = effect->GetComponent<Animator>();
    if (GameMain::Instance().mTouchDownTrg && animator) {
      animator->Play(animator->GetCurrentStateInfo(0).fullPathHash, 0, 1);
    }
    co_await WithCancellation(token, NextFrame());
  }
  if (effect) effect->Destroy();

  if (m_CityCtrl) m_CityCtrl->SetPartnerAnimeDirect(Define::Anime::PATNER_ANIMIDX::WIN);
  co_await WaitSeconds(kWinPoseSeconds);
  if (m_CityCtrl) m_CityCtrl->ResetPartnerAnimeDirect();
}

}  // namespace jorvel
