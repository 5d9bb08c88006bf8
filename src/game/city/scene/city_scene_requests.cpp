// The one-off requests that the hub puts between plays: to review the game, to share it after a new city, and the
// campaigns of the server's schedules. Each shows its popup and returns to the hub whatever the player chose.
#include "game/city/scene/city_scene_controller.h"
#include "game/events/campaign/campaign_popup.h"
#include "game/events/review/review_offer_popup.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/social/sharing/share_offer_popup.h"

namespace jorvel {

// The flag reaches the save with the player's next save.
void CitySceneController::OnShowReviewOfferPopup_Enter() {
  PopupManager::Instance().Show<ReviewOfferPopup>(
      AddressableKeyEnum::ReviewOfferPopup, PopupManager::CloseType::Close, Bind(this, [this](ReviewOfferPopup& popup) {
        popup.InitPopup();
        m_StateDisp += popup.OnClose.Add(this, [this] {
          Data::UserData::Instance().mPlayer->OtherFlag.On(Define::OtherFlag::Id::IsWatchedReviewPopup);
          EndState("", StateMode::City);
        });
      }));
}

void CitySceneController::OnShowShareOfferPopup_Enter() {
  m_ShareOfferRequest = false;
  PopupManager::Instance().Show<ShareOfferPopup>(
      AddressableKeyEnum::ShareOfferPopup, PopupManager::CloseType::Close, Bind(this, [this](ShareOfferPopup& popup) {
        popup.InitPopup(Bind(this, [this] { EndState("", StateMode::City); }));
      }));
}

Task<> CitySceneController::OnShowCampaignPopup_Enter() {
  const auto [key, token] = GetCancellationToken();
  if (mCampaignManifest) {
    const auto closed = std::make_shared<bool>(false);
    CampaignPopup::Show(mCampaignManifest,
                        [closed](CampaignPopup::SelectedItem, CampaignPopup::ActionType) { *closed = true; });
    co_await WithCancellation(token, WaitUntil([closed] { return *closed; }));
  }
  EndState(key, StateMode::City);
}

}  // namespace jorvel
