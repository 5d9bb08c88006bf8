// Moving the scene to another city, zone or stage without leaving it, and the offers of such a move.
#include "engine/ui/image.h"
#include "game/city/city_banner_address.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_journey.h"
#include "game/core/define/jorvel.h"
#include "game/core/variables/variables.h"
#include "game/events/link_banner_manager.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/net/popups/server_state_popups.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/story/tutorial/tutorial_image_popup.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Zone = Define::City::TimeZone;
using FadeType = GameStateManager::FadeType;
using StateMode = CitySceneController::StateMode;

// A banner that does not come within this long is not waited for: the offer is made without its picture.
constexpr float kBannerPatienceSeconds = 10;

// Picks the fade by the first case that fits: the special city as target, then a flight, then a
// change of zone in either direction, and otherwise the tips. It compares the player's present
// zone with the target, so it has to run before the load. Day to Night within one city gives
// DAYTONIGHT; Day to Day keeps TIPS.
void SetJumpFade(int target_city, Zone target_zone, bool toAnotherCity) {
  const Data::User::Player& player = ThePlayer();
  FadeType type = FadeType::TIPS;
  Color color = Define::Jorvel::FADE_COLOR_TIPS00;
  if (target_city == Define::City::CITY_ID_JORVEL) {
    type = FadeType::JORVEL;
  } else if (toAnotherCity) {
    type = FadeType::NORMAL;
    color = Color::Black();
  } else if (player.mCurrentTimeZone == Zone::Day && target_zone == Zone::Night) {
    type = FadeType::DAYTONIGHT;
  } else if (player.mCurrentTimeZone == Zone::Night && target_zone == Zone::Day) {
    type = FadeType::NIGHTTODAY;
  }
  GameStateManager::Instance().SetFadeParam(color, GameStateManager::kFadeSeconds, GameStateManager::Mask::NONE, type,
                                            GameStateManager::TipsDisplay::PuzzleOther);
}

// While the city table is missing no city counts as known, so no offer is made.
bool IsKnownCity(int city) {
  const auto& cities = Masters().mCityDatas;
  return cities && cities->datas.contains(city);
}

}  // namespace

// Covers the screen, loads the target map, shows the flight meanwhile if there is one, and
// uncovers the screen unless a landing is to do so. When the load falls back on the former city,
// the jump ends early and the caller gets no sign of it.
Task<> CitySceneController::JumpToCityStageAsync(int city_id, int stage_order_id, Zone timezone, CancellationToken ct) {
  SetChildrenControl(false, false, false, false, false);
  Data::User::Player& player = ThePlayer();
  // Between two ordinary cities the airship flies while the map loads.
  const bool flies = player.mCurrentCityID != Define::City::CITY_ID_JORVEL && city_id != player.mCurrentCityID;
  SetJumpFade(city_id, timezone, flies);
  co_await CityJourney::FadeOutAndWait(ct);
  if (flies) {
    // The flight is set up while the screen is covered, and the fade-in then reveals it in place
    // of the map.
    co_await CityJourney::BeginFlight(*this, ct);
    co_await CityJourney::FadeInAndWait(ct);
    // BeginFlight has already shown the text, but the fade-in just above hides it again.
    CityJourney::ShowLoadingText(true);
  }

  player.LastSelectStageOrderID = stage_order_id;
  std::optional<CityJourney::FlightProgress> flight;
  // Subscribed before the load begins, so the first progress values already find a listener.
  if (flies) flight = CityJourney::FollowFlight(*this, false);
  const CityJourney::MapLoad loaded = co_await CityJourney::LoadCityMapOrGoBack(
      *this, city_id, timezone, false, flight ? std::optional(flight->values) : std::nullopt, true, false, ct);
  // The fallback has already ended the flight, uncovered the screen and told the player, so
  // nothing is left to do here.
  if (loaded == CityJourney::MapLoad::WentBack) co_return;

  if (flight) {
    if (m_CityCtrl) m_CityCtrl->ChangeMode(CityObject::StateMode::City, false);
    // Both have to be ready: the load can be done while the airship is still on its way, and the
    // map may still be busy when the airship arrives. If the map controller is gone, the arrival
    // alone decides.
    co_await WithCancellation(ct, WaitUntil([this, arrived = flight->arrived] {
                                return (!m_CityCtrl || m_CityCtrl->CanChangeMode()) && *arrived;
                              }));
  }
  if (m_CityLayout) {
    // Hidden in every case and set anew for an ordinary city only, so no arrow of the former map
    // stays behind in the special city.
    m_CityLayout->HideArrow();
    if (city_id != Define::City::CITY_ID_JORVEL) m_CityLayout->UpdateArrow(player.LastSelectStageOrderID);
  }
  // The flight was shown on an uncovered screen, so the screen is covered again before the flight
  // is taken away. A jump without a flight is still covered from its first fade.
  if (flight) {
    co_await CityJourney::FadeOutAndWait(ct);
    CityJourney::EndFlight(*this);
  }

  const std::shared_ptr<Data::User::CitySave> target = TheSave().mCitys->GetCitySaveData(city_id);
  // A city whose landing has not been watched is left covered by Day, but the same city by Night
  // skips this branch and is uncovered below.
  if (!target->IsWatchLandingEffect && timezone != Zone::Night) {
    // The landing that the hub runs next uncovers the screen.
    m_CanWaitFadeInCityMode = false;
    co_return;
  }
  co_await CityJourney::FadeInAndWait(ct);
}

Task<> CitySceneController::JumpToJorvelStageAsync(CancellationToken ct) {
  // The count of clears serves as the stage order, so after 4 clears the jump aims at order 4.
  // With Night as the zone, a jump that succeeds ends with its own fade-in and not with a landing.
  return JumpToCityStageAsync(Define::City::CITY_ID_JORVEL, TheSave().mJorvelModeSaves->mClearCount, Zone::Night, ct);
}

// Shows the guide once per tutorial flag, then jumps if the game is online or warns if it is
// offline. The result is true only when the offline warning was answered with OK; a completed
// online jump also returns false, so false does not mean that the player declined.
Task<bool> CitySceneController::ShowJorvelGuidanceDialogToJumpIfNeedsAsync(std::string body_txt,
                                                                           Define::TutorialFlag::Id tut_id,
                                                                           CancellationToken ct) {
  Data::User::Player& player = ThePlayer();
  if (!player.TutorialFlag.IsOn(tut_id)) {
    // Set before the guide opens, so closing it without OK also counts as seen. The next call with
    // this id skips the guide and goes straight to the jump or the warning.
    player.TutorialFlag.On(tut_id);
    const PopupResult answer = co_await WithCancellation(
        ct, PopupManager::Instance().ShowAndWait<GuideImagePopup>(
                AddressableKeyEnum::TutorialGuideImagePopup, PopupManager::CloseType::Back,
                [body_txt](GuideImagePopup& popup) {
                  popup.InitPopup(AddressableKeyEnum::TutorialMapJorvelMode1Atlas, "TutorialMapJorvelMode1", body_txt,
                                  LocalizeManager::GetWording("CITY_GUIDE_GOTO_JORVEL_BUTTON_TXT"));
                }));
    // Answered, the guide is not shown again after a relaunch, nor the special mode's start that it may follow.
    TheSave().SavePlayerData();
    TheSave().SaveJorvelModeData();
    if (answer != PopupResult::OK) co_return false;
  }

  if (!GameMain::Instance().OfflineMode) {
    co_await JumpToJorvelStageAsync(ct);
    // The jump leaves the scene's state as it is, so the hub is entered here, also after a load
    // that fell back.
    PassTo(StateMode::City);
    co_return false;
  }
  const PopupResult answer = co_await WithCancellation(
      ct, PopupManager::Instance().ShowAndWait<OfflineWarningPopup>(
              AddressableKeyEnum::OfflineWarningJorvelPopup, PopupManager::CloseType::Back,
              [](OfflineWarningPopup& popup) { popup.InitPopup({}, OfflineWarningPopup::MODE::NORMAL); }));
  co_return answer == PopupResult::OK;
}

// Returns true as soon as the offer has been started; the answer comes later through one of the
// two callbacks. On false neither callback is called.
bool CitySceneController::ShowNextNewCityPopup(Zone timezone, Callback<int> on_ok, Callback<> on_cancel) {
  const int id = m_PossibleNewCityId[timezone];
  // The new city must be in the table and have a higher id than the present one: in city 3 an
  // offer of 4 is made, while in city 4 or 5 it is not.
  if (id == Define::City::CITY_ID_JORVEL || !IsKnownCity(id) || id <= 0 || ThePlayer().mCurrentCityID >= id) {
    return false;
  }
  StartTask([this, timezone, id, on_ok, on_cancel]() -> Task<> {
    // A banner that never comes must not hold the offer back for ever.
    std::shared_ptr<Texture> banner;
    if (const std::string address = Define::City::GenerateCityBannerURL(id, timezone); !address.empty()) {
      // The outer optional tells whether an answer has come, the pointer inside whether it holds a
      // picture. A null texture therefore ends the wait at once. The shared pointer keeps the slot
      // alive for a texture that comes after the wait was given up.
      const auto arrived = std::make_shared<std::optional<std::shared_ptr<Texture>>>();
      m_StateDisp += LinkBannerManager::Instance().GetTexture(address).Subscribe(
          this, [arrived](const std::shared_ptr<Texture>& texture) { *arrived = texture; });
      // Whichever comes first ends the wait: the texture, or 10 seconds of real time.
      co_await WhenAny(WaitUntil([arrived] { return arrived->has_value(); }), WaitRealSeconds(kBannerPatienceSeconds));
      if (arrived->has_value()) banner = **arrived;
    }
    if (!banner) Log::Warning("The banner of city {} did not come; it is offered without it", id);

    const PopupResult answer = co_await PopupManager::Instance().ShowAndWait<CommonPopup>(
        AddressableKeyEnum::NewCityOpenPopup, PopupManager::CloseType::Back,
        Bind(this, [this, banner](CommonPopup& popup) {
          popup.InitPopup(CommonPopup::ButtonType::OkAndClose, LocalizeManager::GetWording("CITY_NEW_CITY_TITLE"));
          if (const Ref<Variables> variables = popup.GetComponent<Variables>()) {
            if (const Ref<RawImage> target = variables->Get<RawImage>("BannerTarget")) {
              target->SetTexture(banner);
              // Without a banner the image is switched off, so the popup does not show an empty
              // frame.
              target->sceneObject().SetActive(banner != nullptr);
            }
          }
          // The popup is held by a Ref and tested when the event comes, as it may be gone by then.
          m_StateDisp += popup.OnCancel.Add(this, [popup = Ref<CommonPopup>(&popup)] {
            if (popup) popup->TweenType = PopupManager::TweenType::Slide;
          });
        }));
    // Its picture goes with it.
    PopupManager::Instance().DeletePopups(AddressableKeyEnum::NewCityOpenPopup);
    // The id is looked up again, so on_ok gets the one that holds when the player answers. Any
    // result other than OK, a popup that failed to show included, counts as a refusal.
    if (answer == PopupResult::OK) {
      on_ok(m_PossibleNewCityId[timezone]);
    } else {
      on_cancel();
    }
  });
  return true;
}

}  // namespace jorvel
