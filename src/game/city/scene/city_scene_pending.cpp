// The states that are still to come, and the operations that they share. Each handler here notes that it is missing and
// goes back to the hub, which leaves out the rows that lead to these states; each moves to a file of its own once it
// is built, and leaves this list.
#include "game/city/scene/city_scene_controller.h"

#include "game/core/not_built_yet.h"

namespace jorvel {

bool CitySceneController::IsPendingState(StateMode mode) {
  using enum StateMode;
  static constexpr StateMode kPending[] = {
      ChangeTimeZone,
      ZephlinIn,
      ZephlinOut,
      LoadNextCity,
      Photogram,
      StoryDemo,
      GiveSouvenirBox,
      OpenNightMode,
      ShowRemainRewards,
      ShowLostItems,
      GiveCoinHeart,
      ShowDialogGuidanceNightMode,
      ShowDialogGuidanceDayMode,
      ShowAppUpdate,
      ShowDialogGuidanceMigrateID,
      NoticeSomethingPossibleEffect,
      VerifyResourceDownload,
      ShowDialogAugmentedRealityResource,
      Tutorial,
      ShowCityNameCurtain,
      OpenPhotoMode,
      InspectionReward,
      InspectionShowStageButtonStep,
      HeartShop,
      Shop,
      ToDo,
      Menu,
      SouvenirBox,
      Map,
      Mail,
      MyRoom,
      BuyHeart,
      BuyCoin,
      StarTrunk,
      ShowDialogOpenNewCity,
      ShowDialogOpenNewNightMode,
      GotoTitle,
      NeedUpdateGoToTitle,
      MaintenanceGoToTitle,
      ShowDialogMigrate,
      Notice,
      ShowDialogAchieveReward,
  };
  return std::ranges::find(kPending, mode) != std::end(kPending);
}

Task<> CitySceneController::OnChangeTimeZone_Enter() { return PassBackToCity("the change of time zone"); }
Task<> CitySceneController::OnZephlinIn_Enter() { return PassBackToCity("the landing"); }
Task<> CitySceneController::OnZephlinOut_Enter() { return PassBackToCity("the take-off"); }
Task<> CitySceneController::OnLoadNextCity_Enter() { return PassBackToCity("the load of the next city"); }
Task<> CitySceneController::OnPhotogram_Enter() { return PassBackToCity("photo mode"); }
Task<> CitySceneController::OnStoryDemo_Enter() { return PassBackToCity("the story scene"); }
Task<> CitySceneController::OnGiveSouvenirBox_Enter() {
  return PassBackToCity("the city-clear popup and souvenir box");
}
Task<> CitySceneController::OnOpenNightMode_Enter() { return PassBackToCity("the opening of the night zone"); }
Task<> CitySceneController::OnShowRemainRewards_Enter() { return PassBackToCity("the pending rewards list"); }
Task<> CitySceneController::OnShowLostItems_Enter() { return PassBackToCity("the expired-items report"); }
Task<> CitySceneController::OnGiveCoinHeart_Enter() { return PassBackToCity("the coin and heart flight"); }
Task<> CitySceneController::OnShowDialogGuidanceNightMode_Enter() {
  return PassBackToCity("the guidance to the night cities");
}
Task<> CitySceneController::OnShowDialogGuidanceDayMode_Enter() {
  return PassBackToCity("the guidance to the day cities");
}
Task<> CitySceneController::OnShowAppUpdate_Enter() { return PassBackToCity("the app update dialog"); }
Task<> CitySceneController::OnShowDialogGuidanceMigrateID_Enter() {
  return PassBackToCity("the transfer-code guidance");
}
Task<> CitySceneController::OnNoticeSomethingPossibleEffect_Enter() {
  return PassBackToCity("the header and footer notice effects");
}
Task<> CitySceneController::OnVerifyResourceDownload_Enter() {
  return PassBackToCity("the check of missing resources");
}
Task<> CitySceneController::OnShowDialogAugmentedRealityResource_Enter() {
  return PassBackToCity("the AR resource check");
}
Task<> CitySceneController::OnTutorial_Enter() { return PassBackToCity("the queued tutorials"); }
Task<> CitySceneController::OnShowCityNameCurtain_Enter() { return PassBackToCity("the city-name curtain"); }
Task<> CitySceneController::OnOpenPhotoMode_Enter() { return PassBackToCity("the unlock of photo mode"); }
Task<> CitySceneController::OnInspectionReward_Enter() { return PassBackToCity("the inspection of a reward stage"); }
Task<> CitySceneController::OnInspectionShowStageButtonStep_Enter() {
  return PassBackToCity("the reveal of the next stage-button step");
}
void CitySceneController::OnHeartShop_Enter() { StartTask(PassBackToCity("the heart shop")); }
void CitySceneController::OnShop_Enter() { StartTask(PassBackToCity("the shop")); }
void CitySceneController::OnToDo_Enter() { StartTask(PassBackToCity("the missions")); }
void CitySceneController::OnMenu_Enter() { StartTask(PassBackToCity("the menu")); }
void CitySceneController::OnSouvenirBox_Enter() { StartTask(PassBackToCity("the souvenir box")); }
void CitySceneController::OnMap_Enter() { StartTask(PassBackToCity("the city list")); }
void CitySceneController::OnMail_Enter() { StartTask(PassBackToCity("the mail box")); }
void CitySceneController::OnMyRoom_Enter() { StartTask(PassBackToCity("my room")); }
void CitySceneController::OnBuyHeart_Enter() { StartTask(PassBackToCity("buying hearts")); }
void CitySceneController::OnBuyCoin_Enter() { StartTask(PassBackToCity("buying coins")); }
void CitySceneController::OnStarTrunk_Enter() { StartTask(PassBackToCity("the star chest")); }
void CitySceneController::OnShowDialogOpenNewCity_Enter() { StartTask(PassBackToCity("the offer of a new day city")); }
void CitySceneController::OnShowDialogOpenNewNightMode_Enter() {
  StartTask(PassBackToCity("the offer of a new night city"));
}
void CitySceneController::OnGotoTitle_Enter() { StartTask(PassBackToCity("the go-to-title confirmation")); }
void CitySceneController::OnNeedUpdateGoToTitle_Enter() { StartTask(PassBackToCity("the data update, to the title")); }
void CitySceneController::OnMaintenanceGoToTitle_Enter() {
  StartTask(PassBackToCity("the maintenance notice, to the title"));
}
void CitySceneController::OnShowDialogMigrate_Enter() { StartTask(PassBackToCity("the account transfer")); }
void CitySceneController::OnNotice_Enter() { StartTask(PassBackToCity("the notices")); }

Task<> CitySceneController::OnShowDialogAchieveReward_Enter(CancellationToken /*ct*/) {
  return PassBackToCity("the partner reward of a stage");
}

Task<> CitySceneController::OnPhotogram_Exit(StateMode /*next*/) { co_return; }

void CitySceneController::OnStoryDemo_Exit(StateMode /*next*/) { m_CanEnterState = true; }

void CitySceneController::SetStoryDemoMode(bool exec_story) {
  NotBuiltYet(exec_story ? "CitySceneController::SetStoryDemoMode(true)"
                         : "CitySceneController::SetStoryDemoMode(false)");
}

void CitySceneController::ScrollStage(float /*stage*/, float /*duration*/) {
  NotBuiltYet("CitySceneController::ScrollStage");
}

Task<> CitySceneController::JumpToCityStageAsync(int /*city_id*/, int /*stage_order_id*/,
                                                 Define::City::TimeZone /*timezone*/, CancellationToken /*ct*/) {
  NotBuiltYet("CitySceneController::JumpToCityStageAsync");
  co_return;
}

Task<> CitySceneController::JumpToJorvelStageAsync(CancellationToken /*ct*/) {
  NotBuiltYet("CitySceneController::JumpToJorvelStageAsync");
  co_return;
}

Task<bool> CitySceneController::ShowJorvelGuidanceDialogToJumpIfNeedsAsync(std::string /*body_txt*/,
                                                                           Define::TutorialFlag::Id /*tut_id*/,
                                                                           CancellationToken /*ct*/) {
  NotBuiltYet("CitySceneController::ShowJorvelGuidanceDialogToJumpIfNeedsAsync");
  co_return false;
}

bool CitySceneController::ShowNextNewCityPopup(Define::City::TimeZone /*timezone*/, Callback<int> /*on_ok*/,
                                               Callback<> /*on_cancel*/) {
  NotBuiltYet("CitySceneController::ShowNextNewCityPopup");
  return false;
}

void CitySceneController::UpdateSouvenirBoxDisplay() { NotBuiltYet("CitySceneController::UpdateSouvenirBoxDisplay"); }

void CitySceneController::UpdateEventIconDictData(int /*city_id*/, Define::City::TimeZone /*timezone*/) {
  NotBuiltYet("CitySceneController::UpdateEventIconDictData");
}

CityEventIcon CitySceneController::GetStageButtonEventIcon() {
  NotBuiltYet("CitySceneController::GetStageButtonEventIcon");
  return {};
}

std::map<int, CityController::EventIcon> CitySceneController::GetConvertedEventIcon() {
  NotBuiltYet("CitySceneController::GetConvertedEventIcon");
  return {};
}

void CitySceneController::UpdateJRRankingBanner(int /*city_id*/, CancellationToken /*ct*/) {
  NotBuiltYet("CitySceneController::UpdateJRRankingBanner");
}

Task<> CitySceneController::UpdateJorvelRanking(int /*cityid*/) {
  NotBuiltYet("CitySceneController::UpdateJorvelRanking");
  co_return;
}

Task<> CitySceneController::CoinHeartEffect() {
  NotBuiltYet("CitySceneController::CoinHeartEffect");
  co_return;
}

Task<> CitySceneController::EffectAsync(Ref<Animator> /*anim*/, int /*hash*/, int /*layer*/, int /*start_frame*/,
                                        int /*end_frame*/, float /*speed*/, Callback<float> /*on_update*/,
                                        CancellationToken /*ct*/) {
  NotBuiltYet("CitySceneController::EffectAsync");
  co_return;
}

Task<Ref<SceneObject>> CitySceneController::PlayShutterEffect(Ref<SceneObject> effect,
                                                              std::optional<Vector3> /*screen_pos*/, bool /*auto_kill*/,
                                                              int /*start_frame*/, int /*end_frame*/, float /*speed*/,
                                                              CancellationToken /*ct*/) {
  NotBuiltYet("CitySceneController::PlayShutterEffect");
  co_return effect;
}

}  // namespace jorvel
