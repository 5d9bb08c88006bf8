// The states that introduce something to the player: the picture pages of the due tutorials, the city's name curtain
// on a first visit, and the unlock of the photograph button; and the two camera inspections of a stage.
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/master/collection/country_datas.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/story/tutorial/tutorial_image_popup.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;
using MapMode = CityObject::StateMode;

Data::User::CitySaves& Cities() { return *TheSave().mCitys; }

bool InSpecialCity() { return ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL; }

// The special mode's start dialog is still to come.
bool SpecialModeAwaitsItsStart() {
  // A mode that is open with an OpenTime of 0 still awaits its start; once OpenTime holds another
  // value the answer is false.
  const Data::User::JorvelModeSaves& special = *TheSave().mJorvelModeSaves;
  return special.IsOpen && special.OpenTime == 0;
}

}  // namespace

// Shows the pages of the due tutorials in one popup, then hands the remembered stage to the player
// and moves on. With no tutorial due it skips the popup but still does the rest, so the scene does
// not get stuck here.
Task<> CitySceneController::OnTutorial_Enter() {
  const auto [key, token] = GetCancellationToken();
  if (!mTutorialRequests.empty()) {
    std::vector<TutorialImagePopup::Page> pages;
    // Pages are joined in the order of the requests: two tutorials of 2 and 3 pages make one popup
    // of 5.
    for (const Define::TutorialFlag::Id request : mTutorialRequests) {
      for (const auto& page : Define::TutorialFlag::TutorialDataTbl.at(request).pagelist) {
        pages.push_back(TutorialImagePopup::Page::From(page));
      }
    }
    // Only OK marks them seen; a popup closed another way leaves them due for the next pass of the hub, and one that
    // could not be shown for the next visit of the city, rather than asked for again at once.
    const PopupResult shown =
        co_await WithCancellation(token, PopupManager::Instance().ShowAndWait<TutorialImagePopup>(
                                             AddressableKeyEnum::TutorialImagePopup, PopupManager::CloseType::Back,
                                             Bind(this, [this, pages](TutorialImagePopup& popup) {
                                               popup.InitPopup(pages, false);
                                               m_StateDisp += popup.OnOK.Add(this, [this] {
                                                 // MarkAsSeen reads the request list, so it has to
                                                 // run before the list is cleared.
                                                 TutorialImagePopup::MarkAsSeen(mTutorialRequests);
                                                 mTutorialRequests.clear();
                                               });
                                             })));
    if (shown == PopupResult::Failed) m_TutorialsNotShown = true;
  }
  // A stage order id of 0 or less means that no stage was remembered, and the player's current
  // stage is then left alone.
  if (Cities().CanAutoStageSelect && m_CacheStageOrderId > 0) {
    ThePlayer().SetCurrentStageOrderID(m_CacheStageOrderId);
    m_AutoShowLayoutInCityMode = false;
    if (m_CityLayout) PutAwayStageButton();
  }
  // Reset whether or not the stage was used, so a remembered stage is handed over at most once.
  m_CacheStageOrderId = -1;
  if (m_CityCtrl) m_CityCtrl->CanAutoSnapNearStageInCityMode = false;
  CancelAsync(key);
  const std::shared_ptr<Data::User::CitySave> save = Cities().GetCitySaveData(ThePlayer().mCurrentCityID);
  // Without a map the progress counts as 0, and the city's save decides from it between the
  // take-off and the hub.
  const int progress = m_CityCtrl ? static_cast<int>(m_CityCtrl->CurrentMaxProgressStageOrderID) : 0;
  PassTo(save->CanWatchTakeOffEffect(progress) ? StateMode::ZephlinOut : StateMode::City);
}

// Shows the curtain if it can, and records the visit in either case. The special city, a missing
// layout or table, or an unknown city or country skips the curtain but not the flags, so the
// introduction is not held up by missing data.
Task<> CitySceneController::OnShowCityNameCurtain_Enter() {
  const auto [key, token] = GetCancellationToken();
  const int cityId = ThePlayer().mCurrentCityID;
  if (!InSpecialCity() && m_CityLayout && Masters().mCityDatas && Masters().mCountryDatas) {
    const CityData* city = Masters().mCityDatas->datas.Find(cityId);
    const auto* country = city ? Masters().mCountryDatas->GetCountryData(city->countryid) : nullptr;
    if (city && country) {
      co_await m_CityLayout->ShowCityNameCurtainAsync(country->LocalizedName(), city->LocalizedName(), token);
    }
  }
  // The save is fetched after the curtain has ended, so a cancelled curtain leaves the city
  // unmarked. The changes are handed back with SetCitySave before SaveCityData is called.
  const std::shared_ptr<Data::User::CitySave> save = Cities().GetCitySaveData(cityId);
  save->IsWatchCityNameCurtain = true;
  save->StepShowStageButton();
  Cities().SetCitySave(cityId, save);
  TheSave().SaveCityData();
  // Neither the special city nor the first one leads to a share offer.
  if (!InSpecialCity() && cityId != Define::City::CITY_ID_FIRST) m_ShareOfferRequest = true;

  CancelAsync(key);
  // The avatar may now walk to the stage that the map has planned.
  if (m_CityCtrl) m_CityCtrl->CanAutoStalkStagePlan = true;
  // An ordinary city goes on to the inspection that brings in the stage button; the special city
  // goes straight to the hub.
  PassTo(InSpecialCity() ? StateMode::City : StateMode::InspectionShowStageButtonStep);
}

Task<> CitySceneController::OnOpenPhotoMode_Enter() {
  const Data::User::Player& player = ThePlayer();
  // Runs once the unlock flag is on and while the mode has not been opened yet. The test comes
  // before a token is taken, so the early return has nothing to cancel.
  if (!player.OtherFlag.IsOn(Define::OtherFlag::Id::OpenPhotoMode) || Cities().OpenedPhotoMode) {
    co_return EndState("", StateMode::City);
  }
  const auto [key, token] = GetCancellationToken();
  SetChildrenControl(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
  if (m_CityLayout) {
    // The circle and the button's animation play one after the other; the suggestion is started
    // last and not waited for, so it can stay up while the scene rests.
    co_await m_CityLayout->ShowPhotoIconTutorialCircle(token);
    co_await m_CityLayout->PlayOpenPhotographAnimationAsync(token);
    m_CityLayout->ShowPhotoIconTutorialSuggestion();
  }
  CancelAsync(key);
  if (m_CityCtrl) m_CityCtrl->ChangeMode(MapMode::OpenPhotoMode, true);
  // Automatic stage selection is turned on again if the stage cleared last is the one that unlocks
  // the photograph mode.
  if (player.mLatestClearStageID == Define::City::STAGE_ID_OPEN_PHOTOMODE) Cities().CanAutoStageSelect = true;
  // The scene rests here until the photograph button is tapped.
  ClearMapAutoMoves();
  // No PassTo follows on this path, so the mode has to be released here for a later tap to lead
  // on.
  m_CanChangeMode = true;
  SetStability();
}

// The part that both inspections share: it takes control away, puts the map into the given mode
// and waits until the map has finished. It does not choose the next state; each caller does that
// afterwards.
Task<> CitySceneController::InspectStage(MapMode mode) {
  const auto [key, token] = GetCancellationToken();
  SetChildrenControl(false, false, false, false, std::nullopt);
  if (m_CityCtrl) {
    m_CityCtrl->ChangeMode(mode, false);
    // The map is tested again at each poll, because it can go away during the wait; a map that is
    // gone ends the wait.
    co_await WithCancellation(token, WaitWhile([this] { return m_CityCtrl && m_CityCtrl->IsBusy(); }));
  }
  CancelAsync(key);
}

Task<> CitySceneController::OnInspectionReward_Enter() {
  co_await InspectStage(MapMode::InspectionReward);
  if (!InSpecialCity()) {
    // The map is put back into its city mode before the scene leaves for the puzzle.
    if (m_CityCtrl) m_CityCtrl->ChangeMode(MapMode::City, false);
    co_return PassTo(StateMode::GotoPuzzle);
  }
  PassTo(SpecialModeAwaitsItsStart() ? StateMode::ShowDialogStartJorvelMode : StateMode::City);
}

Task<> CitySceneController::OnInspectionShowStageButtonStep_Enter() {
  co_await InspectStage(MapMode::InspectionShowStageButtonStep);
  // Unlike the tutorial state, this one hands over the remembered stage without asking
  // CanAutoStageSelect.
  if (m_CacheStageOrderId > 0) ThePlayer().SetCurrentStageOrderID(m_CacheStageOrderId);
  m_CacheStageOrderId = -1;
  // A plan that names this very state has just been fulfilled; left standing, it would ask for the
  // same inspection again.
  if (m_AfterTheNextModePlan == StateMode::InspectionShowStageButtonStep) m_AfterTheNextModePlan = StateMode::None;
  // This return comes before the automatic walk is allowed, so the start dialog is entered without
  // that permission being given here.
  if (InSpecialCity() && SpecialModeAwaitsItsStart()) co_return PassTo(StateMode::ShowDialogStartJorvelMode);
  if (m_CityCtrl) m_CityCtrl->CanAutoStalkStagePlan = true;
  if (!InSpecialCity()) Cities().CanAutoStageSelect = true;
  PassTo(StateMode::City);
}

}  // namespace jorvel
