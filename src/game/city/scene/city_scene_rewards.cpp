// The states that hand the player what a play or an event left behind: the souvenir box of a cleared city, the
// partner won on a stage, the rewards of ended events, the clean-up of expired items, and the flight of coins and
// hearts into the header.
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/async/timeless_wait.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/scene/view_extensions.h"
#include "game/core/util/util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/core/variables/variables.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/get_item_list_popup.h"
#include "game/story/partner/partner_popups.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Zone = Define::City::TimeZone;
using StateMode = CitySceneController::StateMode;

constexpr auto kCityClearState = AnimatorStateNameEnum::CityClearpopup_BaseLayer_CityClearPopup;
// Frames of the city-clear clip: the lid springs open, and the prize sparkles.
constexpr float kLidOpensFrame = 239;
constexpr float kPrizeSparklesFrame = 395;

// CitySaves is reached through TheSave() on each call, so the helpers below hold no reference of
// their own between frames.
Data::User::CitySaves& Cities() { return *TheSave().mCitys; }

std::shared_ptr<Data::User::CitySave> CurrentCitySave() { return Cities().GetCitySaveData(ThePlayer().mCurrentCityID); }

// Files the save under the city that is current at the time of the call, in memory only. The
// callers follow it with SaveCityData to have it written.
void StoreCurrentCitySave(const std::shared_ptr<Data::User::CitySave>& save) {
  Cities().SetCitySave(ThePlayer().mCurrentCityID, save);
}

// Plays the city-clear clip and sounds its two frames; ends when the clip has played through.
Task<> CelebrateCityClear(Ref<Animator> animator) {
  Extensions::Resume(animator, 1);
  animator->Play(AnimatorStateNameHelper::GetStateHash(kCityClearState),
                 AnimatorStateNameHelper::GetStateLayer(kCityClearState), 0);
  // The clip and its time are read only a frame after Play, so that they belong to the state just
  // started and not to the one before it.
  co_await NextFrame();
  const std::shared_ptr<AnimationClip> clip = animator ? animator->GetCurrentClip(0) : nullptr;
  // Without a clip the length is -1 and both sounds stay silent, as each test asks for the clip
  // first. The loop still follows the state's time to its end.
  const float frames = clip ? Util::GetAnimationClipMaxFrame(*clip) : -1;
  bool lid = false;
  bool sparkle = false;
  // The animator is tested again on every frame, so the loop also ends if it goes away with its
  // popup.
  while (animator) {
    const float time = animator->GetCurrentStateInfo(0).normalizedTime;
    // normalizedTime runs from 0 to 1 over the clip, so the product is the current frame: in a
    // clip of 478 frames the lid opens at time 0.5. The test is "at or past" because a slow frame
    // can jump over 239 itself, and the flag keeps the sound to one playing.
    if (clip && !lid && frames * time >= kLidOpensFrame) {
      lid = true;
      SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_017);
    }
    if (clip && !sparkle && frames * time >= kPrizeSparklesFrame) {
      sparkle = true;
      SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_008);
    }
    // Tested after both sounds, so that a frame which jumps straight to the end still plays them.
    if (time >= 1) co_return;
    co_await NextFrame();
  }
}

// The city where the night is still to be cleared, below the furthest one reached; 0 when there is none.
bool HasUnclearedNightBelowTop() {
  const Data::User::Player& player = ThePlayer();
  // With a day maximum of 5 and a night maximum of 3 the loop runs over cities 1 to 4, skips 4 as
  // beyond the night's reach, and tests 1 to 3. The top city itself is not looked at, and with
  // both maxima at 1 the answer is false.
  const int top = std::max(player.mMaxCityID, player.mMaxCityIDNight);
  for (int city = 1; city < top; ++city) {
    if (city > player.mMaxCityIDNight) continue;
    const std::shared_ptr<Data::User::CitySave> save = Cities().GetCitySaveDataIfExists(city);
    // A city within the night's reach that has no save yet counts as uncleared.
    if (!save || !save->IsCleared(Zone::Night)) return true;
  }
  return false;
}

}  // namespace

// Shows the celebration for the current time of day, marks the box as given, and picks the next
// state from that time of day and the progress made. The zone is read once, before the wait, so
// that the popup and the choice of the next state agree.
Task<> CitySceneController::OnGiveSouvenirBox_Enter() {
  const auto [key, token] = GetCancellationToken();
  const Zone zone = ThePlayer().mCurrentTimeZone;
  const AddressableKeyEnum popupKey =
      zone == Zone::Day ? AddressableKeyEnum::CityClearPopupD : AddressableKeyEnum::CityClearPopupN;
  co_await WithCancellation(
      token, PopupManager::Instance().ShowAndWait<PopupBase>(
                 popupKey, PopupManager::CloseType::Back, Bind(this, [](PopupBase& popup) {
                   const Ref<Variables> variables = popup.GetComponent<Variables>();
                   const Ref<Animator> animator = variables ? variables->Get<Animator>("Mecanim") : nullptr;
                   // Closing at once lets ShowAndWait finish, so a popup without its animator does
                   // not hold up the hub.
                   if (!animator) return popup.Close();
                   SoundManager::Instance().PlayJingle(AddressableKeyEnum::JV_SE_034, Define::Jorvel::Port::SE2);
                   // The routine keeps a Ref to the popup and tests it after the clip, since the
                   // popup may have been closed before the clip ends.
                   popup.StartRoutine([animator, popup = Ref<PopupBase>(&popup)]() -> Task<> {
                     co_await CelebrateCityClear(animator);
                     if (popup) popup->Close();
                   });
                 })));

  // Given, even when the celebration could not be shown.
  const std::shared_ptr<Data::User::CitySave> save = CurrentCitySave();
  save->SetWatchGiveSouvenirBoxInCurrentTimeZone(true);
  StoreCurrentCitySave(save);
  TheSave().SaveCityData();
  UpdateSouvenirBoxDisplay();

  StateMode next = StateMode::ShowDialogGuidanceDayMode;
  // By day the night opens next. By night the special mode comes first, then a return to the city
  // if an earlier night is left to clear, and only when neither holds the guidance towards the
  // day.
  if (zone == Zone::Day) {
    next = StateMode::OpenNightMode;
  } else if (Cities().CanGotoJorvelMode()) {
    // Saved with the next save of the special mode; the hub then stamps its opening with the start dialog.
    Data::User::JorvelModeSaves& special = *TheSave().mJorvelModeSaves;
    special.IsOpen = true;
    special.OpenTime = 0;
    next = StateMode::City;
  } else if (HasUnclearedNightBelowTop()) {
    next = StateMode::City;
  }
  EndState(key, next);
}

// Hands over the reward that SetEffectiveRewardItemID filed under the stage's order, then moves
// the player's stage on if no story is waiting. With nothing filed for that order it goes straight
// back to the city.
Task<> CitySceneController::OnShowDialogAchieveReward_Enter() {
  // This state's waits run to their end: no token cancels them.
  const CancellationToken ct;
  PutAwayStageButton();

  StateMode next = StateMode::City;
  Data::User::Player& player = ThePlayer();
  const std::shared_ptr<Data::User::CitySave> save = CurrentCitySave();
  const int order = player.CurrentStageOrderID();
  if (save->ReceivedEffectRewardItem.contains(order)) {
    const int reward = save->ReceivedEffectRewardItem.at(order);
    save->ReceivedEffectRewardItem.erase(order);
    if (m_CityCtrl) co_await m_CityCtrl->PlayInitialRewardIconCompleteAsync(order, reward, ct);
    // A reward of 0 or less has only the icon's animation, with no popup and no partner.
    if (reward > 0) {
      if (m_CityCtrl) m_CityCtrl->HideStageItemIcon(order, reward);
      // Shared between this coroutine, the popup's answer and the map's task, each of which may be
      // the last to hold it.
      const auto waiting = std::make_shared<bool>(true);
      GetPartnerPopup::Show(reward,
                            Bind(this,
                                 [this, waiting](GetPartnerPopup::SelectedItem chosen) {
                                   // Off the map, in the special city or without one, nothing more is to be waited for.
                                   if (chosen != GetPartnerPopup::SelectedItem::OK || !m_CityCtrl ||
                                       ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL) {
                                     *waiting = false;
                                     return;
                                   }
                                   const AddressableKeyEnum partner = AddressableKeyHelper::ConvertFromAddress(
                                       "Cha_" + std::to_string(ThePlayer().mUsePartnerID));
                                   // The flag falls only after SetPartnerAsync has finished, so
                                   // the state does not move on while the partner is still being
                                   // changed.
                                   m_CityCtrl->StartTask([ctrl = m_CityCtrl, partner, waiting]() -> Task<> {
                                     co_await ctrl->SetPartnerAsync(partner, true, false);
                                     *waiting = false;
                                   });
                                 }),
                            true);
      co_await WaitWhile([waiting] { return *waiting; });
      StoreCurrentCitySave(save);
      TheSave().SaveCityData();
    }

    // A reserved story keeps the current stage as it is, so that the steps below do not move the
    // player on before it has played.
    if (!TheSave().mStoryDemos->HasReserve() && order > 0) {
      const Zone zone = player.mCurrentTimeZone;
      const int last = save->GetLastUnlockStageOrderId(zone);
      const int nextStage = StageIDHelper::OrderIDToStageID(player.mCurrentCityID, last + 1);
      // The stage after the last unlocked one lies before the latest cleared stage: the player is
      // in an earlier part of the game. With 7 as the last unlocked order, order 8 becomes current
      // and the map may select it by itself.
      if (StageIDHelper::StageIDToDisplayID(nextStage) <
          StageIDHelper::StageIDToDisplayID(player.mLatestClearStageID)) {
        player.SetCurrentStageOrderID(last + 1);
        Cities().CanAutoStageSelect = true;
      }
      if (zone == Zone::Day && save->CanShowStageButtonStep()) {
        while (save->CanShowStageButtonStep()) save->StepShowStageButton();
        StoreCurrentCitySave(save);
        player.SetCurrentStageOrderID(player.CurrentStageOrderID() + 1);
        TheSave().SaveCityData();
        TheSave().SavePlayerData();
        next = StateMode::InspectionShowStageButtonStep;
      }
    }
  }
  // The automatic stage plan stays as the map made it.
  if (m_CityCtrl) m_CityCtrl->CanAutoSnapNearStageInCityMode = false;
  PassTo(next);
}

// Shows all the rewards in one list, then presents the unique items among them one after another's
// popup has closed. Without rewards it only returns to the city.
Task<> CitySceneController::OnShowRemainRewards_Enter() {
  const auto [key, token] = GetCancellationToken();
  if (!m_RemainRewards.empty()) {
    std::vector<int> unique;
    std::vector<GetItemListPopup::DataBase> rows;
    for (const ItemData& row : m_RemainRewards) {
      if (ItemHelper::IsUniqueItem(row.itemid)) unique.push_back(row.itemid);
      rows.emplace_back(row);
    }
    co_await WithCancellation(
        token, PopupManager::Instance().ShowAndWait<GetItemListPopup>(
                   AddressableKeyEnum::GetRemainItemListPopup, PopupManager::CloseType::Back,
                   [rows](GetItemListPopup& popup) { popup.InitPopup(rows, {}, "COMMON_FINISHED_EVENT"); }));
    const auto shown = std::make_shared<bool>(false);
    // Called even when no item is unique, and the wait below ends only through its callback.
    // Whoever skips the call must skip the wait too.
    PopupManager::Instance().StartShowUniqueItems(unique,
                                                  Bind(this,
                                                       [this, shown](bool partnerChanged) {
                                                         if (partnerChanged) SwapPartnerOnMap();
                                                         *shown = true;
                                                       }),
                                                  true, true, m_RemainRewardsHeartsRanBefore);
    co_await WithCancellation(token, WaitUntilTimeless([shown] { return *shown; }));
    // Cleared last, so that the rewards stay pending for as long as either popup is showing.
    m_RemainRewards.clear();
    m_RemainRewardsHeartsRanBefore = false;
  }
  EndState(key, StateMode::City);
}

// Shows nothing: the list is dropped, and the player's data is saved only if there was something
// in it.
Task<> CitySceneController::OnShowLostItems_Enter() {
  const auto [key, token] = GetCancellationToken();
  if (!m_LostItems.empty()) {
    m_LostItems.clear();
    UserDataManager::Instance().Save();
  }
  EndState(key, StateMode::City);
  co_return;
}

// Takes no token of its own; the effect is awaited to its end before the hub gets the city back.
Task<> CitySceneController::OnGiveCoinHeart_Enter() {
  co_await CoinHeartEffect();
  EndState("", StateMode::City);
}

}  // namespace jorvel
