// The camera button with a full album: the offer to extend the album, or, when it is as large as it gets, the way to
// the album to make room. And the way back from the album into photo mode.
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/collection/collection_screen.h"
#include "game/core/lifetime/game_static.h"
#include "game/photo/popups/expansion_album_popup.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/the_save.h"

namespace jorvel {
namespace {

struct PhotoModeLeftForTheRoom {
  std::optional<CityController::PhotogramFraming> framing;
};

}  // namespace

void CitySceneController::ShowFullAlbumPopup() {
  const Data::User::PhotographSave& album = *TheSave().mPhotograph;
  PopupManager& popups = PopupManager::Instance();
  if (album.MaxManualPhotographCount() < album.MaxStepManualPhotographCount()) {
    popups.Show<ExpansionAlbumPopup>(AddressableKeyEnum::ExpansionAlbumPopup, PopupManager::CloseType::Close,
                                     Bind(this, [this](ExpansionAlbumPopup& popup) {
                                       popup.InitPopup();
                                       // The popup is kept for the next time, its streams too.
                                       const Subscription toAlbum =
                                           popup.OnClickGotoAlbum().Subscribe(this, [this] { OpenManualAlbum(); });
                                       popup.OnHide.Add(this, [toAlbum] { toAlbum.Dispose(); });
                                     }));
    return;
  }
  popups.Show<ConfirmFullAlbumPopup>(AddressableKeyEnum::ConfirmFullAlbumPopup, PopupManager::CloseType::Close,
                                     Bind(this, [this](ConfirmFullAlbumPopup& popup) {
                                       popup.InitPopup();
                                       popup.OnOK.Add(this, [this] { OpenManualAlbum(); });
                                     }));
}

void CitySceneController::OpenManualAlbum() {
  CollectionScreen::SetStartMode(CollectionScreen::StartMode::ALBUM_MANUAL, true);
  TransitionOtherGameState(GameStateManager::GameStateType::Collection, GameStateManager::FadeType::TIPS,
                           GameStateManager::TipsDisplay::PuzzleOther);
}

void CitySceneController::KeepPhotoModeForTheRoom() {
  GameStatic<PhotoModeLeftForTheRoom>().framing = m_CityCtrl ? m_CityCtrl->CurrentPhotogramFraming() : std::nullopt;
}

// Only straight back from the room: a city reached any other way opens as it always does.
void CitySceneController::TakeUpPhotoModeFromTheRoom() {
  const auto framing = std::exchange(GameStatic<PhotoModeLeftForTheRoom>().framing, std::nullopt);
  if (!framing || !m_CityCtrl ||
      GameStateManager::Instance().PrevState != GameStateManager::GameStateType::Collection) {
    return;
  }
  m_CityCtrl->ResumePhotogramAt(*framing);
  m_AfterTheNextModePlan = StateMode::Photogram;
}

}  // namespace jorvel
