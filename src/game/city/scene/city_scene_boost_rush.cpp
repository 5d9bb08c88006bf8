// The boost rush's states: the pass of the hub that an event's start asks for, the start dialog that the hub shows
// once per event, and the info popup behind the banner. Both popups offer to play the player's next stage, moving the
// map there first when the player stands elsewhere.
#include "game/city/city_constants.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/values/stage_id_helper.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/puzzle/screen/popups/boost_rush_popups.h"
#include "game/save/events/event_save.h"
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

// What the player chose in the info popup.
struct RushChoice {
  // Stays false when the popup is closed without an answer, which leads back to the hub.
  bool pushplay = false;
  // Set only together with `pushplay`, after the player has agreed to be moved.
  bool changestage = false;
  // -1: none outside the special mode.
  int nextchallengestageid = -1;
  Zone nextchallengetz = Zone::Day;
};

}  // namespace

// A state with no work of its own: it drops the map's pending automatic moves and hands straight
// over to the hub.
Task<> CitySceneController::OnEventStartTransition_Enter() {
  ClearMapAutoMoves();
  PassTo(StateMode::City);
  co_return;
}

Task<> CitySceneController::OnShowDialogBeginBoostRush_Enter() {
  // Marked as watched before the popup opens, but saved only once it has closed. Without a current
  // rush save the popup is shown all the same.
  if (const auto rush = ScheduleManager::Instance().mCurrentSave_BoostRush()) rush->SetWatchedStartPopup(true);
  return RunBoostRushInfo(false);
}

Task<> CitySceneController::OnBoostRush_Enter() { return RunBoostRushInfo(true); }

// Shared by the start dialog and the banner. The popup's callbacks write into `choice`, and the
// code after the wait reads it to pick the next mode; it is held by shared pointer because the
// callbacks are kept by popups.
Task<> CitySceneController::RunBoostRushInfo(bool fromBanner) {
  const auto [key, token] = GetCancellationToken();
  const auto choice = std::make_shared<RushChoice>();
  const auto play = [this, choice](BoostRushInfoPopup& popup) {
    const Data::User::Player& player = ThePlayer();
    // Day comes first, and night is asked only when day has nothing left. When both give -1 the
    // zone stays Day, and the special city is meant.
    choice->nextchallengestageid = player.GetLatestNextChallengeStageID(Zone::Day);
    choice->nextchallengetz = Zone::Day;
    if (choice->nextchallengestageid == -1) {
      choice->nextchallengestageid = player.GetLatestNextChallengeStageID(Zone::Night);
      if (choice->nextchallengestageid != -1) choice->nextchallengetz = Zone::Night;
    }
    // The zone must match as well as the stage. Otherwise the player has to be moved, and is asked
    // first.
    const bool here =
        choice->nextchallengestageid == player.mCurrentStageID && choice->nextchallengetz == player.mCurrentTimeZone;
    const bool special = choice->nextchallengestageid == -1 && player.mCurrentCityID == Define::City::CITY_ID_JORVEL;
    if (here || special) {
      choice->pushplay = true;
      return popup.Close();
    }
    // The question opens on top of the info popup, which may be gone by the time it is answered,
    // hence the Ref and its check. Cancelling writes nothing to `choice` and leaves the info popup
    // open.
    const Ref<BoostRushInfoPopup> info(&popup);
    PopupManager::Instance().Show<CommonPopup>(AddressableKeyEnum::CommonPopupS, PopupManager::CloseType::Back,
                                               Bind(this, [this, choice, info](auto& ask) {
                                                 ask.InitPopup(CommonPopup::ButtonType::OkAndCancel, "",
                                                               LocalizeManager::GetWording("COMMON_MOVE_STAGE_DIRECT"));
                                                 ask.OnOK.Add(this, [choice, info] {
                                                   // Both flags are set before the info popup closes,
                                                   // since closing it ends the wait that goes on to
                                                   // read them.
                                                   choice->changestage = true;
                                                   choice->pushplay = true;
                                                   if (info) info->Close();
                                                 });
                                               }));
  };
  // However the popup goes, the back key or another's close included, the wait ends with it.
  co_await WithCancellation(token, PopupManager::Instance().ShowAndWait<BoostRushInfoPopup>(
                                       AddressableKeyEnum::BoostRushInfoPopup, PopupManager::CloseType::Back,
                                       Bind(this, [this, play](BoostRushInfoPopup& popup) {
                                         const Ref<BoostRushInfoPopup> info(&popup);
                                         popup.InitPopup(Bind(this,
                                                              [info, play] {
                                                                if (info) play(*info);
                                                              }),
                                                         [] {});
                                       })));
  // The start's popup has been answered: a relaunch does not open it again.
  if (!fromBanner) TheSave().SaveEventData();

  ClearMapAutoMoves();
  // Set ahead of the branches because each of them ends in ChangeMode.
  m_CanChangeMode = true;
  SetStability();
  if (!choice->pushplay) {
    ChangeMode(StateMode::City);
  } else if (!choice->changestage) {
    ChangeMode(StateMode::GotoPuzzle);
  } else {
    co_await MoveToRushStage(fromBanner, choice->nextchallengestageid, choice->nextchallengetz, token);
  }
  // Comes last, as the move above still runs on this token. Only the banner's run cancels it.
  if (fromBanner) CancelAsync(key);
}

// Moves the map to the chosen stage and then picks the mode: straight on to the puzzle, or the hub
// when the surroundings have changed.
Task<> CitySceneController::MoveToRushStage(bool fromBanner, int stageId, Zone zone, CancellationToken token) {
  Data::User::Player& player = ThePlayer();
  // Remembered before the jump, because the comparisons after it need the place that was left.
  const int leftCity = player.mCurrentCityID;
  const Zone leftZone = player.mCurrentTimeZone;
  StateMode next = StateMode::GotoPuzzle;
  // No ordinary stage is left, so the way leads to the special city. Whoever already stood there
  // has normally been sent to the puzzle by RunBoostRushInfo without coming here.
  if (stageId == -1) {
    co_await JumpToJorvelStageAsync(token);
    if (leftCity != Define::City::CITY_ID_JORVEL) next = StateMode::City;
    co_return ChangeMode(next);
  }
  if (fromBanner && leftCity != Define::City::CITY_ID_JORVEL) player.SetCurrentStageID(stageId);
  const int city = StageIDHelper::ExtractionCityIDFromStageID(stageId);
  const int order = StageIDHelper::StageIDToOrderID(stageId);
  Data::User::CitySaves& cities = *TheSave().mCitys;
  const std::shared_ptr<Data::User::CitySave> save = cities.GetCitySaveData(city);
  // While this city's landing effect is still to be seen, the hub must come next so that it can
  // play; otherwise the stay is set to the chosen stage directly.
  if (save->CanWatchLandingEffect()) {
    // The landing plays first, and the stage is chosen after it.
    save->SetStayOrderStage(zone, 0);
    next = StateMode::City;
    cities.CanAutoStageSelect = true;
  } else {
    save->SetStayOrderStage(zone, order);
  }
  // Stored and saved before the jump, so the stay is already in place when the map moves.
  cities.SetCitySave(city, save);
  TheSave().SaveCityData(false, true);
  co_await JumpToCityStageAsync(city, order, zone, token);
  // From day in city 2 to day in city 3 the puzzle follows at once, but from night to day the hub
  // comes first, as it does after leaving the special city. A landing chosen above keeps the hub
  // in either case.
  if (leftCity == Define::City::CITY_ID_JORVEL || leftZone != zone) next = StateMode::City;
  ChangeMode(next);
}

}  // namespace jorvel
