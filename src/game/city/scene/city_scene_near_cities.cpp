// The way on from a city: the signs of the previous and the next city at the two ends of its stages, and the offer of
// another city when the way on is closed (from a sign, or from the time-zone button while this city's night is).
#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "game/city/city_constants.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/variables/variables.h"
#include "game/flow/game_state_manager.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/story/tutorial/tutorial_image_popup.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Zone = Define::City::TimeZone;
using Direction2 = Define::Jorvel::Direction2;
using StateMode = CitySceneController::StateMode;
using Place = Data::User::CitySaves::Place;

Data::User::CitySaves& Cities() { return *TheSave().mCitys; }

std::string CityName(int city) { return LocalizeManager::GetWording(fmt::format("CITYNAME_{}", city)); }

void PlayMoveSound() {
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_030, {.port = Define::Jorvel::Port::AUTO_SE1});
}

// The first city still to clear in `first`, else in `second`; `skipped` is left out of the night's search.
std::optional<std::pair<Place, Zone>> FirstToClear(Zone first, Zone second, int skipped) {
  for (const Zone zone : {first, second}) {
    const std::vector<int> ignored = zone == Zone::Night ? std::vector<int>{skipped} : std::vector<int>{};
    if (const Place place = Cities().GetNonClearedFirstCityAndStageOrderID(zone, ignored); place.cityId > 0) {
      return std::pair{place, zone};
    }
  }
  return std::nullopt;
}

}  // namespace

// The first answer counts; a popup that goes without one, by the back key, another's close or never opening, is
// declined.
void CitySceneController::ShowAnotherCityPopup(AnotherCityOffer offer) {
  const auto answered = std::make_shared<bool>(false);
  PopupManager::Instance().ShowThen<PopupBase>(
      AddressableKeyEnum::AnotherCityPopup, PopupManager::CloseType::Back,
      Bind(this,
           [this, offer, answered](PopupBase& popup) {
             const Ref<Variables> parts = popup.GetComponent<Variables>();
             if (!parts) return;
             if (const Ref<Text> heading = parts->Get<Text>("HopeTargetCityText")) {
               heading->SetText(Format(LocalizeManager::GetWording("CITY_GOTO_NIGHT_MODE_VEC"), CityName(offer.city)));
             }
             if (const Ref<Text> body = parts->Get<Text>("Body"))
               body->SetText(LocalizeManager::GetWording(offer.body));
             if (const Ref<Text> label = parts->Get<Text>("ButtonText")) {
               label->SetText(LocalizeManager::GetWording(offer.button));
             }
             if (const Ref<SceneObject> day = parts->Get<SceneObject>("IconDay")) {
               day->SetActive(offer.zone == Zone::Day);
             }
             if (const Ref<SceneObject> night = parts->Get<SceneObject>("IconNight")) {
               night->SetActive(offer.zone == Zone::Night);
             }
             if (const Ref<JORVEL::Button> ok = parts->Get<JORVEL::Button>("ButtonOK")) {
               m_StateDisp += ok->onClick.Add(this, [answered, accepted = offer.accepted] {
                 if (!std::exchange(*answered, true) && accepted) accepted();
               });
             }
           }),
      [answered, declined = offer.declined](PopupResult) {
        if (!std::exchange(*answered, true) && declined) declined();
      });
}

void CitySceneController::OfferNightOfAnotherCity(int city) {
  const Data::User::Player& player = ThePlayer();
  m_JumpToChangeNightModeCityID = 0;
  ShowAnotherCityPopup({
      .city = city,
      .zone = Zone::Night,
      .body =
          player.mMaxCityIDNight < player.mCurrentCityID ? "CITY_GOTO_NIGHT_MODE_BODY2" : "CITY_GOTO_NIGHT_MODE_BODY",
      .button = "CITY_GOTO_NIGHT_MODE",
      .accepted =
          [this, city] {
            m_JumpToChangeNightModeCityID = city;
            const std::shared_ptr<Data::User::CitySave> save = Cities().GetCitySaveData(city);
            save->SetStayOrderStage(Zone::Night, save->GetLastUnlockStageOrderId(Zone::Night));
            ChangeMode(StateMode::ChangeTimeZone);
          },
  });
}

void CitySceneController::SetRaycast(bool on) {
  SetChildrenControl(std::nullopt, std::nullopt, std::nullopt, on, std::nullopt);
}

// The flight runs in the city's own mode, so nothing may start a state under it: a click already on its way (the
// video bird's comes at the end of its animation) or a story balloon's left the screen covered for good.
void CitySceneController::JumpFromSign(int city, int stage, Zone zone) {
  m_CanChangeMode = false;
  StartTask([this, city, stage, zone]() -> Task<> {
    co_await JumpToCityStageAsync(city, stage, zone, {});
    // The new map starts still; it takes taps once it is in its city mode.
    if (m_CityCtrl) m_CityCtrl->ChangeMode(CityObject::StateMode::City, true);
    m_CanChangeMode = true;
    ChangeMode(StateMode::City);
  });
}

void CitySceneController::OfferCityToClear(int city, int stage, Zone zone) {
  ShowAnotherCityPopup({
      .city = city,
      .zone = zone,
      .body = zone == Zone::Night ? "CITY_NEXT_BODY3" : "CITY_NEXT_BODY4",
      .button = "COMMON_MOVE",
      .accepted =
          [this, city, stage, zone] {
            SetRaycast(true);
            JumpFromSign(city, stage, zone);
          },
      .declined = [this] { SetRaycast(true); },
  });
}

// The city takes no taps while the sign's words show, and takes them again however they went.
void CitySceneController::ShowSignDialog(std::string body) {
  SetRaycast(false);
  PopupManager::Instance().ShowThen<CommonPopup>(
      AddressableKeyEnum::CommonPopupSS, PopupManager::CloseType::Back,
      [body](CommonPopup& popup) { popup.InitPopup(CommonPopup::ButtonType::Ok, "", body); },
      Bind(this, [this](PopupResult) { SetRaycast(true); }));
}

void CitySceneController::OnSelectNearCity(Direction2 direction) {
  const Data::User::Player& player = ThePlayer();
  const int current = player.mCurrentCityID;
  const Zone zone = player.mCurrentTimeZone;
  if (current == Define::City::CITY_ID_JORVEL) return;
  if (direction == Direction2::Prev) {
    const int before = Data::User::CitySaves::CityBefore(current);
    if (before == 0) return;
    PlayMoveSound();
    const std::shared_ptr<Data::User::CitySave> previous = Cities().GetCitySaveData(before);
    const int stage = previous->GetLastUnlockStageOrderId(zone);
    previous->SetStayOrderStage(zone, stage);
    return JumpFromSign(before, stage, zone);
  }

  // The sign's look says the same (CityStagePointController::ShowNextCitySprite).
  const int target = Data::User::CitySaves::NextCityAfter(current);
  const std::shared_ptr<Data::User::CitySave> here = Cities().GetCitySaveData(current);
  if (Cities().LeadsOn(current, zone)) {
    const std::shared_ptr<Data::User::CitySave> next = Cities().GetCitySaveData(target);
    // A next city that is not open is made and opened by the journey that the take-off begins, whether the take-off
    // is still to come, could not reach the next city, or was cut short.
    if (zone == Zone::Day && !next->IsOpened(Zone::Day)) {
      m_JourneyWentBack = false;
      return ChangeMode(StateMode::ZephlinOut);
    }
    PlayMoveSound();
    next->SetStayOrderStage(zone, 1);
    return JumpFromSign(target, 1, zone);
  }
  // No city lies beyond the last of the table, nor beyond the last that the zone reaches.
  const bool beyond = target == 0 || target > (zone == Zone::Night ? player.mMaxCityIDNight : player.mMaxCityID);
  if (beyond && (zone == Zone::Night || here->IsCleared(Zone::Day))) return OnLockedNextCity(zone);
  if (zone == Zone::Day) return ShowSignDialog(LocalizeManager::GetWording("CITY_NEXT_BODY1"));
  if (here->IsCleared(Zone::Night)) {
    if (const auto found = FirstToClear(Zone::Day, Zone::Night, current))
      OfferCityToClear(found->first.cityId, found->first.stageOrderId, found->second);
    return;
  }
  ShowSignDialog(Format(LocalizeManager::GetWording("CITY_NEXT_BODY2"), CityName(target)));
}

// No city lies beyond in this zone: the special mode when it can be entered, else a city still to clear.
void CitySceneController::OnLockedNextCity(Zone zone) {
  SetRaycast(false);
  if (Cities().CanGotoJorvelMode()) {
    StartTask([this]() -> Task<> {
      co_await ShowJorvelGuidanceDialogToJumpIfNeedsAsync(LocalizeManager::GetWording("CITY_GUIDE_GOTO_JORVEL_BODY2"),
                                                          Define::TutorialFlag::Id::MAP_JORVELMODE2, {});
      SetRaycast(true);
    });
    return;
  }
  if (zone == Zone::Night) {
    if (const auto found = FirstToClear(Zone::Night, Zone::Day, ThePlayer().mCurrentCityID)) {
      return OfferCityToClear(found->first.cityId, found->first.stageOrderId, found->second);
    }
    return ShowSignDialog(LocalizeManager::GetWording("CITY_ENTER_NIGHTMODE3"));
  }
  PopupManager::Instance().ShowThen<GuideImagePopup>(
      AddressableKeyEnum::TutorialGuideImagePopup, PopupManager::CloseType::Back,
      Bind(this,
           [this](GuideImagePopup& popup) {
             PopupManager::Instance().ChangeCanvas(kFrontCanvas, PopupManager::kFrontmost);
             popup.InitPopup(AddressableKeyEnum::TutorialMapJorvelMode4Atlas, "TutorialMapJorvelMode4",
                             LocalizeManager::GetWording("CITY_NEXT_BODY5"),
                             LocalizeManager::GetWording("CITY_GOTO_NIGHT_MODE"));
             m_StateDisp += popup.OnClose.Add(this, [] { PopupManager::Instance().ChangeLastCanvas(); });
           }),
      Bind(this, [this](PopupResult answer) {
        SetRaycast(true);
        if (answer != PopupResult::OK) return;
        const Place place = Cities().GetNonClearedFirstCityAndStageOrderID(Zone::Night);
        if (place.cityId > 0) JumpFromSign(place.cityId, place.stageOrderId, Zone::Night);
      }));
}

}  // namespace jorvel
