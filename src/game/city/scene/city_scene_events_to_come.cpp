// The states of events that the game does not have yet. Nothing in the hub leads to them; a button or a link that
// does finds the city as it was.
#include "game/city/scene/city_scene_controller.h"

namespace jorvel {

Task<> CitySceneController::OnShowDialogBeginBoostRush_Enter() { return PassBackToCity("the boost-rush start dialog"); }
Task<> CitySceneController::OnBoostRush_Enter() { return PassBackToCity("the boost-rush banner"); }
Task<> CitySceneController::OnShowDialogBeginPresentCarnival_Enter() {
  return PassBackToCity("the gift-event start dialog");
}
Task<> CitySceneController::OnPresentCarnival_Enter() { return PassBackToCity("the gift-event banner"); }
Task<> CitySceneController::OnBecomeHollinFriend_Enter() { return PassBackToCity("the new cast friends"); }
Task<> CitySceneController::OnShowDialogStartJorvelMode_Enter() {
  return PassBackToCity("the special mode start guidance");
}
Task<> CitySceneController::OnOfferCheckMode_Enter() { return PassBackToCity("the offer popup"); }
Task<> CitySceneController::OnShowRankingChangeEffect_Enter() {
  return PassBackToCity("the rank change on the ranking banner");
}
Task<> CitySceneController::OnShowDialogGoOvertimeRanking_Enter() {
  return PassBackToCity("the end of the ranking reward period");
}
Task<> CitySceneController::OnShowDialogBeginRanking_Enter() { return PassBackToCity("the ranking start dialog"); }
Task<> CitySceneController::OnShowDialogEndOfRanking_Enter() { return PassBackToCity("the ranking result"); }
Task<> CitySceneController::OnJorvelRanking_Enter() { return PassBackToCity("the ranking banner"); }
Task<> CitySceneController::OnShowWelcomeBackPopup_Enter() { return PassBackToCity("the returning-player reward"); }
Task<> CitySceneController::OnShowCampaignPopup_Enter() { return PassBackToCity("the campaign popup"); }
Task<> CitySceneController::OnShowDialogLoginBonus_Enter() { return PassBackToCity("the login bonuses"); }
Task<> CitySceneController::OnShowDialogLoginBonusDirect_Enter() { return PassBackToCity("the login bonus of a link"); }
Task<> CitySceneController::OnEventStartTransition_Enter() { return PassBackToCity("the start of an event"); }
Task<> CitySceneController::OnForceInfinityHeartEffect_Enter() {
  return PassBackToCity("the infinite-heart mail effect");
}
Task<> CitySceneController::OnDailySale_Enter() { return PassBackToCity("the daily-sale banner tutorial"); }
void CitySceneController::OnBeginAftermathOfJorvelMode_Enter() {
  StartTask(PassBackToCity("the closing of the special mode"));
}
void CitySceneController::OnShowDialogEndOfJorvelMode_Enter() {
  StartTask(PassBackToCity("the end of the special mode"));
}
void CitySceneController::OnShowReviewOfferPopup_Enter() { StartTask(PassBackToCity("the store review request")); }
void CitySceneController::OnShowShareOfferPopup_Enter() { StartTask(PassBackToCity("the share request")); }

}  // namespace jorvel
