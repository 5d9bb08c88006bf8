// The mail box over the city. The city carries out the stage grants of the mails received there, and once the box has
// closed jumps to the granted stage when the city on screen has changed. A mail that changes the player's country
// sends the game back to the title.
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/not_built_yet.h"
#include "game/flow/game_main.h"
#include "game/net/popups/server_state_popups.h"
#include "game/social/mail/box/mail_box_popup.h"
#include "game/social/mail/mail_data_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

constexpr float kMailOpenDelaySeconds = 0.1f;

}  // namespace

void CitySceneController::OnMail_Enter() {
  PopupManager::Instance().Show<MailBoxPopup>(
      AddressableKeyEnum::MailBoxPopup, PopupManager::CloseType::Back, Bind(this, [this](MailBoxPopup& popup) {
        // The box is kept between openings, so whatever listens to it lasts only as long as this state.
        auto goToTitle = std::make_shared<bool>(false);
        auto reload = std::make_shared<std::optional<GrantedStage>>();
        popup.InitPopup(static_cast<MailBoxPopup::Mode>(m_OpenMailMode));
        m_StateDisp += popup.OnClosing.Add(this, [this] {
          if (m_CityCtrl) m_CityCtrl->RestoreShowStageRoot();
        });
        m_StateDisp += popup.OnOpend.Add(this, [this] {
          if (m_CityCtrl) m_CityCtrl->HideStageRoot();
        });
        popup.SetOpenDelay(kMailOpenDelaySeconds);
        m_StateDisp += popup.OnPartnerChanged.Add(this, [this] { SwapPartnerOnMap(); });
        m_StateDisp += popup.OnSearchFriends.Add(this, [] {
          if (OfflineWarningPopup::ShowIfOffline()) return;
          SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_003, {.port = Define::Jorvel::Port::SE1});
          NotBuiltYet("FriendSceneController, the friend scene's search list");
        });
        m_StateDisp += ListenForStageGrants(reload);
        m_StateDisp += MailDataManager::Instance().OnGrantCountry().Subscribe(this, [goToTitle] { *goToTitle = true; });
        m_StateDisp += popup.OnClose.Add(this, [this, goToTitle, reload] {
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
        });
      }));
  SetStability();
}

}  // namespace jorvel
