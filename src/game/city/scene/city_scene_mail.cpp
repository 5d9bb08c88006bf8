// The mail box over the city. The city carries out the stage grants of the mails received there, and once the box has
// closed jumps to the granted stage when the city on screen has changed. A mail that changes the player's country
// sends the game back to the title.
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/net/popups/server_state_popups.h"
#include "game/social/friends/scene/friend_scene_controller.h"
#include "game/social/mail/box/mail_box_popup.h"
#include "game/social/mail/mail_data_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

constexpr float kMailOpenDelaySeconds = 0.1f;

}  // namespace

// To the friends screen's search, which comes back to the city. The box closes unseen once the screen has faded out.
void CitySceneController::SearchFriendsFromMail(Ref<MailBoxPopup> box) {
  if (OfflineWarningPopup::ShowIfOffline()) return;
  if (std::exchange(mSearchingFriends, true)) return;
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_003, {.port = Define::Jorvel::Port::SE1});
  m_StateDisp +=
      GameStateManager::Instance()
          .OnFadeFinish()
          .Where([](GameStateManager::FadeExecType fade) { return fade == GameStateManager::FadeExecType::FadeOut; })
          .First()
          .Subscribe(this, [box] {
            if (!box) return;
            box->TweenType = PopupManager::TweenType::Immediate;
            box->Close();
          });
  FriendSceneController::SetAwakeMode(FriendSceneController::Mode::SearchList, GameStateManager::GameStateType::City);
  TransitionOtherGameState(GameStateManager::GameStateType::Friend, GameStateManager::FadeType::TIPS,
                           GameStateManager::TipsDisplay::PuzzleOther);
}

// What the box led to is carried out once it has gone, however it went.
void CitySceneController::OnMail_Enter() {
  mSearchingFriends = false;
  const auto goToTitle = std::make_shared<bool>(false);
  const auto reload = std::make_shared<std::optional<GrantedStage>>();
  m_StateDisp += ListenForStageGrants(reload);
  m_StateDisp += MailDataManager::Instance().OnGrantCountry().Subscribe(this, [goToTitle] { *goToTitle = true; });
  PopupManager::Instance().ShowThen<MailBoxPopup>(
      AddressableKeyEnum::MailBoxPopup, PopupManager::CloseType::Back,
      Bind(this,
           [this](MailBoxPopup& popup) {
             // The box is kept between openings, so whatever listens to it lasts only as long as this state.
             popup.InitPopup(static_cast<MailBoxPopup::Mode>(m_OpenMailMode));
             m_StateDisp += popup.OnClosing.Add(this, [this] {
               if (m_CityCtrl) m_CityCtrl->RestoreShowStageRoot();
             });
             m_StateDisp += popup.OnOpend.Add(this, [this] {
               if (m_CityCtrl) m_CityCtrl->HideStageRoot();
             });
             popup.SetOpenDelay(kMailOpenDelaySeconds);
             m_StateDisp += popup.OnPartnerChanged.Add(this, [this] { SwapPartnerOnMap(); });
             m_StateDisp += popup.OnSearchFriends.Add(
                 this, [this, box = Ref<MailBoxPopup>(&popup)] { SearchFriendsFromMail(box); });
           }),
      Bind(this, [this, goToTitle, reload](PopupResult) {
        // The city is being left for the friends screen: its hub must not come back in the meantime.
        if (mSearchingFriends) return;
        if (*goToTitle) {
          m_CanChangeMode = true;
          ChangeMode(StateMode::NeedUpdateGoToTitle);
        } else if (*reload) {
          StartRoutine([this, stage = **reload]() -> Task<> {
            co_await JumpToGrantedStage(stage);
            ReturnToCityFromMenu();
          });
        } else {
          ReturnToCityFromMenu();
        }
      }));
  SetStability();
}

}  // namespace jorvel
