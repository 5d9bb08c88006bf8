// The two ends of the special mode: the start dialog that stamps its opening and guides the player to the special
// city, and the end dialog that takes the player from there back to the last ordinary city, by day.
#include "game/city/city_constants.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/city/scene/city_scene_journey.h"
#include "game/core/time/date_time_util.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Zone = Define::City::TimeZone;
using StateMode = CitySceneController::StateMode;
using TutorialId = Define::TutorialFlag::Id;

}  // namespace

Task<> CitySceneController::OnShowDialogStartJorvelMode_Enter() {
  const auto [key, token] = GetCancellationToken();
  // Saved with the guidance's answer, so that a close while it shows gives the start again at the next launch.
  TheSave().mJorvelModeSaves->OpenTime = DateTimeUtil::NowSeconds();
  // Cleared so that the guidance shows each time the mode opens anew.
  TheSave().mPlayer->TutorialFlag.Off(TutorialId::MAP_JORVELMODE1);
  co_await ShowJorvelGuidanceDialogToJumpIfNeedsAsync(LocalizeManager::GetWording("CITY_GUIDE_GOTO_JORVEL_BODY"),
                                                      TutorialId::MAP_JORVELMODE1, token);
  // The jump to the special city hands over to the hub by itself.
  if (mMode != StateMode::ShowDialogStartJorvelMode) co_return CancelAsync(key);
  EndState(key, StateMode::City);
}

// The way back leaves the special city however the notice went, whether or not it could be shown.
void CitySceneController::OnShowDialogEndOfJorvelMode_Enter() {
  PopupManager::Instance().ShowThen<CommonPopup>(
      AddressableKeyEnum::CommonPopupSS, PopupManager::CloseType::Back,
      [](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::Ok, LocalizeManager::GetWording("COMMON_CONFIRM"),
                        LocalizeManager::GetWording("CITY_CLOSE_JORVEL_MODE"));
      },
      Bind(this, [this](PopupResult) { StartTask(ReturnFromSpecialCity()); }));
  ClearMapAutoMoves();
  m_IsStability = true;
}

Task<> CitySceneController::ReturnFromSpecialCity() {
  const auto [key, token] = GetCancellationToken();
  co_await CityJourney::FadeOutAndWait(token);
  const int city = std::max(TheSave().mCitys->LastStayCityIDWithoutJorvelMode, Define::City::CITY_ID_FIRST);
  const CityJourney::MapLoad loaded =
      co_await CityJourney::LoadCityMapOrGoBack(*this, city, Zone::Day, false, std::nullopt, true, true, token);
  if (loaded == CityJourney::MapLoad::Loaded && m_CityCtrl) m_CityCtrl->ChangeMode(CityObject::StateMode::City, false);
  m_CanChangeMode = true;
  m_HasEndOfJorvelMode = false;
  ChangeMode(StateMode::City);
  CancelAsync(key);
}

void CitySceneController::OnBeginAftermathOfJorvelMode_Enter() {
  m_HasAftermathOfJorvelMode = false;
  TheSave().SavePlayerData(false, true);
  ClearMapAutoMoves();
  m_IsStability = true;
  m_CanChangeMode = true;
  ChangeMode(StateMode::City);
}

}  // namespace jorvel
