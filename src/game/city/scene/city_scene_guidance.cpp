// The states that move the player along from day to night and from city to city: the opening of the night, the offers
// of a city that has just come within reach, and the guides to the cities still to clear.
#include "engine/text/format.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/values/stage_id_helper.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/story/tutorial/tutorial_image_popup.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Zone = Define::City::TimeZone;
using StateMode = CitySceneController::StateMode;
using Tutorial = Define::TutorialFlag::Id;

Data::User::CitySaves& Cities() { return *TheSave().mCitys; }

bool AddTutorialOnce(std::vector<Tutorial>& requests, Tutorial tutorial) {
  if (std::ranges::find(requests, tutorial) != requests.end()) return false;
  requests.push_back(tutorial);
  return true;
}

// Where a guide points: the first city whose zone is still to clear, at its furthest stage there.
struct GuideTarget {
  int city = 0;
  int stage = 0;
};

std::optional<GuideTarget> FirstNightToClear() {
  const int furthest = StageIDHelper::ExtractionCityIDFromStageID(ThePlayer().mLatestClearStageID);
  for (int city = 1; city <= furthest; ++city) {
    const std::shared_ptr<Data::User::CitySave> save = Cities().GetCitySaveDataIfExists(city);
    if (save && save->IsCleared(Zone::Day) && !save->IsCleared(Zone::Night)) {
      return GuideTarget{city, save->GetLastUnlockStageOrderId(Zone::Night)};
    }
  }
  return std::nullopt;
}

// A city without a save has not been cleared either; it starts at its first stage.
std::optional<GuideTarget> FirstDayToClear() {
  for (int city = 1; city <= ThePlayer().mMaxCityID; ++city) {
    const std::shared_ptr<Data::User::CitySave> save = Cities().GetCitySaveDataIfExists(city);
    if (!save) return GuideTarget{city, 1};
    if (!save->IsCleared(Zone::Day)) return GuideTarget{city, save->GetLastUnlockStageOrderId(Zone::Day)};
  }
  return std::nullopt;
}

std::string CityName(int city) { return LocalizeManager::GetWording(fmt::format("CITYNAME_{}", city)); }

}  // namespace

Task<> CitySceneController::OnOpenNightMode_Enter() {
  Data::User::Player& player = ThePlayer();
  const std::shared_ptr<Data::User::CitySave> save = Cities().GetCitySaveData(player.mCurrentCityID);
  StateMode next = StateMode::None;

  if (player.OtherFlag.IsOn(Define::OtherFlag::Id::OpenNightMode) &&
      player.mCurrentCityID == Define::City::CITY_ID_SECOND && !Cities().OpenedNightMode) {
    const auto [key, token] = GetCancellationToken();
    if (m_CityLayout) co_await m_CityLayout->PlayOpenTimeZoneAnimationAsync(token);
    CancelAsync(key);
    if (!player.TutorialFlag.IsOn(Tutorial::MAP_NIGHTMODE1)) {
      AddTutorialOnce(mTutorialRequests, Tutorial::MAP_NIGHTMODE1);
      next = StateMode::Tutorial;
    }
    Cities().OpenedNightMode = true;
    TheSave().SaveCityData();
  }
  if (!player.TutorialFlag.IsOn(Tutorial::MAP_SOUVENIR) && TheSave().mItem->HasSouvenirBox() &&
      save->IsGiveSouvenirBoxInCurrentTimeZone() && AddTutorialOnce(mTutorialRequests, Tutorial::MAP_SOUVENIR)) {
    next = StateMode::Tutorial;
  }

  if (next == StateMode::None) {
    if (player.mCurrentCityID >= player.mMaxCityID) {
      save->IsWatchTakeOffEffect = true;
      Cities().SetCitySave(player.mCurrentCityID, save);
      TheSave().SaveCityData();
    }
    next = StateMode::ZephlinOut;
  }
  EndState("", next);
}

void CitySceneController::OnShowDialogOpenNewCity_Enter() { OfferNewCity(Zone::Day); }

void CitySceneController::OnShowDialogOpenNewNightMode_Enter() { OfferNewCity(Zone::Night); }

// Each offer is made once: whatever the answer, its entry is spent.
void CitySceneController::OfferNewCity(Zone zone) {
  const auto backToCity = [this, zone] {
    m_PossibleNewCityId[zone] = -1;
    PassTo(StateMode::City);
  };
  const auto jump = [this, zone](int city) {
    m_PossibleNewCityId[zone] = -1;
    StartTask([this, city, zone]() -> Task<> {
      co_await JumpToCityStageAsync(city, 1, zone, {});
      PassTo(StateMode::City);
    });
  };
  const auto accept = [this, zone, jump, backToCity](int city) {
    const std::shared_ptr<Data::User::CitySave> save = Cities().GetCitySaveDataIfExists(city);
    if (zone == Zone::Day || (save && save->IsCleared(Zone::Day))) return jump(city);
    // A night whose day is still to clear cannot be played: say so, and return.
    PopupManager::Instance().ShowThen<CommonPopup>(
        AddressableKeyEnum::CommonPopupSS, PopupManager::CloseType::Back,
        [city](CommonPopup& popup) {
          popup.InitPopup(CommonPopup::ButtonType::Ok, LocalizeManager::GetWording("CITY_CANT_PLAY_STAGE_TITLE"),
                          Format(LocalizeManager::GetWording("CITY_ENTER_NIGHTMODE2"), CityName(city)));
        },
        Bind(this, [backToCity](PopupResult) { backToCity(); }));
  };
  // No to a city by day is saved as it is given: a relaunch does not fly the player there against the answer, and the
  // sign or the world map takes them when they choose.
  const auto decline = [this, zone, backToCity] {
    if (const auto save = Cities().GetCitySaveDataIfExists(m_PossibleNewCityId[zone]); save && zone == Zone::Day) {
      save->IsNewCityOfferDeclined = true;
      TheSave().SaveCityData();
    }
    backToCity();
  };
  if (!ShowNextNewCityPopup(zone, Bind(this, accept), Bind(this, decline))) backToCity();
}

Task<> CitySceneController::OnShowDialogGuidanceNightMode_Enter() { co_await GuideToZone(Zone::Night); }

Task<> CitySceneController::OnShowDialogGuidanceDayMode_Enter() { co_await GuideToZone(Zone::Day); }

Task<> CitySceneController::GuideToZone(Zone zone) {
  const std::optional<GuideTarget> target = zone == Zone::Night ? FirstNightToClear() : FirstDayToClear();
  if (!target) co_return EndState("", StateMode::City);

  const auto [key, token] = GetCancellationToken();
  const bool night = zone == Zone::Night;
  PopupManager& popups = PopupManager::Instance();
  const PopupResult answer = co_await WithCancellation(
      token, popups.ShowAndWait<GuideImagePopup>(
                 AddressableKeyEnum::TutorialGuideImagePopup, PopupManager::CloseType::Back,
                 Bind(this, [this, night](GuideImagePopup& popup) {
                   PopupManager::Instance().ChangeCanvas(kFrontCanvas, PopupManager::kFrontmost);
                   popup.InitPopup(
                       night ? AddressableKeyEnum::TutorialMapJorvelMode4Atlas
                             : AddressableKeyEnum::TutorialMapJorvelMode1Atlas,
                       night ? "TutorialMapJorvelMode4" : "TutorialMapJorvelMode1",
                       LocalizeManager::GetWording(night ? "CITY_NEXT_BODY5" : "TUTORIAL_MAP_JORVELMODE1_BODY"),
                       LocalizeManager::GetWording(night ? "CITY_GOTO_NIGHT_MODE" : "CITY_GOTO_DAY_MODE"));
                   m_StateDisp += popup.OnClose.Add(this, [] { PopupManager::Instance().ChangeLastCanvas(); });
                 })));
  if (answer == PopupResult::OK) co_await JumpToCityStageAsync(target->city, target->stage, zone, token);
  EndState(key, StateMode::City);
}

}  // namespace jorvel
